// How many bytes one key press sent (private/console_key_posix.h).
#include "console_key_posix.h"

#include <algorithm>
#include <iterator>

namespace {

// The bytes from `first` to `last`, both included.
struct ByteRange {
  unsigned char first;
  unsigned char last;
};

bool Holds(ByteRange range, unsigned char byte) {
  return byte >= range.first && byte <= range.last;
}

constexpr unsigned char kEscape = 0x1b;
constexpr unsigned char kFirstNonAscii = 0x80;
constexpr ByteRange kAsciiDigits = {'0', '9'};
// What stands between ESC [ and a sequence's final byte: its parameters
// and intermediate bytes.
constexpr ByteRange kSequenceMiddle = {0x20, 0x3f};

constexpr ByteRange kUtf8Continuation = {0x80, 0xbf};
// The lead bytes of UTF-8's characters of two, three and four bytes.
constexpr ByteRange kUtf8Leads[] = {{0xc2, 0xdf}, {0xe0, 0xef}, {0xf0, 0xf4}};
constexpr std::size_t kUtf8ShortestLength = 2;

constexpr std::size_t kDoubleByteLength = 2;
constexpr std::size_t kGb18030FourByteLength = 4;

// How long a UTF-8 character is that begins with `lead`; 0 for a byte that
// begins none.
std::size_t Utf8Length(unsigned char lead) {
  const auto* found = std::find_if(std::begin(kUtf8Leads), std::end(kUtf8Leads),
                                   [lead](ByteRange leads) { return Holds(leads, lead); });
  if (found == std::end(kUtf8Leads)) {
    return 0;
  }
  return kUtf8ShortestLength + static_cast<std::size_t>(found - std::begin(kUtf8Leads));
}

// The length of the character that begins with bytes[0], a byte from 0x80
// up; 0 while its rest may still come.
std::size_t CharacterLength(const unsigned char* bytes, std::size_t count) {
  const std::size_t utf8 = Utf8Length(bytes[0]);
  std::size_t continued = 1;
  while (continued < utf8 && continued < count && Holds(kUtf8Continuation, bytes[continued])) {
    ++continued;
  }
  if (utf8 != 0 && continued == utf8) {
    return utf8;
  }
  if (utf8 != 0 && continued == count) {
    return 0;  // UTF-8 so far
  }
  // Not UTF-8: a lead byte and its trail byte, or GB18030's four bytes.
  if (count < kDoubleByteLength) {
    return 0;
  }
  if (Holds(kAsciiDigits, bytes[1])) {
    return count < kGb18030FourByteLength ? 0 : kGb18030FourByteLength;
  }
  return kDoubleByteLength;
}

// The length of an escape sequence that begins at bytes[0], ESC; 0 while
// its rest may still come.
std::size_t EscapeLength(const unsigned char* bytes, std::size_t count) {
  // ESC ESC begins Alt with an arrow key on some terminals (ESC ESC [ A).
  std::size_t next = 1;
  while (next < count && bytes[next] == kEscape) {
    ++next;
  }
  if (next == count) {
    return 0;
  }
  const unsigned char introducer = bytes[next];
  if (introducer == '[') {
    for (std::size_t i = next + 1; i < count; ++i) {
      if (!Holds(kSequenceMiddle, bytes[i])) {
        return i + 1;  // the final byte
      }
    }
    return 0;
  }
  if (introducer == 'O') {
    return next + 2 <= count ? next + 2 : 0;  // ESC O and one byte
  }
  if (introducer < kFirstNonAscii) {
    return next + 1;  // Alt with a key
  }
  const std::size_t character = CharacterLength(bytes + next, count - next);
  return character == 0 ? 0 : next + character;
}

}  // namespace

std::size_t KeyLength(const unsigned char* bytes, std::size_t count) {
  if (count == 0) {
    return 0;
  }
  if (bytes[0] == kEscape) {
    return EscapeLength(bytes, count);
  }
  if (bytes[0] < kFirstNonAscii) {
    return 1;
  }
  return CharacterLength(bytes, count);
}
