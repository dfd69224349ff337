// Writing texts: each message is put together in a small buffer on the
// stack and handed to the C library in one write.
#include <cstddef>
#include <cstring>
#include <limits>

#include "console.h"
#include "console_stdio.h"

namespace {

// Collects a message for one write. The program's longest message is far
// below the capacity; a longer one (only a test writes such) goes out in
// several writes rather than being cut.
class Message {
 public:
  // Only the first size_ bytes are ever read, so the rest is left as it is
  // rather than cleared for every message.
  // cppcheck-suppress uninitMemberVar
  explicit Message(std::FILE* out) : out_(out) {}  // NOLINT(cppcoreguidelines-pro-type-member-init)

  void Append(std::string_view text) {
    while (text.size() > kCapacity - size_) {
      const std::size_t part = kCapacity - size_;
      std::memcpy(bytes_ + size_, text.data(), part);
      size_ = kCapacity;
      text.remove_prefix(part);
      Write();
    }
    if (!text.empty()) {
      std::memcpy(bytes_ + size_, text.data(), text.size());
      size_ += text.size();
    }
  }

  // Appends `value` in signed decimal, straight into the message. The
  // magnitude is taken as unsigned so that INT_MIN needs no negation in int.
  void AppendDecimal(int value) {
    if (kCapacity - size_ < kLongestDecimal) {
      Write();
    }
    unsigned magnitude =
        value < 0 ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    if (value < 0) {
      bytes_[size_++] = '-';
    }
    std::size_t digits = 1;
    for (unsigned rest = magnitude; rest >= 10U; rest /= 10U) {
      ++digits;
    }
    size_ += digits;
    std::size_t at = size_;
    do {
      bytes_[--at] = static_cast<char>('0' + magnitude % 10U);
      magnitude /= 10U;
    } while (magnitude != 0U);
  }

  // Hands what has been collected to the C library.
  void Write() {
    ConsoleWriteBytes(out_, bytes_, size_);
    size_ = 0;
  }

 private:
  static constexpr std::size_t kCapacity = 256;
  // Every digit of the largest magnitude, and a minus sign.
  static constexpr std::size_t kLongestDecimal = std::numeric_limits<int>::digits10 + 2;
  std::FILE* out_;
  char bytes_[kCapacity];
  std::size_t size_ = 0;
};

}  // namespace

void ConsoleWrite(std::string_view text, std::initializer_list<int> numbers) {
  std::FILE* out = ConsoleOutput();
  if (numbers.size() == 0) {
    ConsoleWriteBytes(out, text.data(), text.size());
    return;
  }
  // One pass over the text: each "%d" is looked for from where the last
  // one ended, and the rest goes out once the numbers are used up.
  Message message(out);
  for (const int number : numbers) {
    const std::size_t mark = text.find("%d");
    if (mark == std::string_view::npos) {
      break;
    }
    message.Append(text.substr(0, mark));
    message.AppendDecimal(number);
    text.remove_prefix(mark + 2);
  }
  message.Append(text);
  message.Write();
}
