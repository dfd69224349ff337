// Reading numbers: the token reader and the question loop around it.
#include <climits>
#include <cstdint>

#include "console.h"
#include "console_stdio.h"
#include "messages.h"

namespace {

// Space, or one of \t \n \v \f \r, which stand next to each other in ASCII.
bool IsBlank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

// One pass over the bytes with constant memory: the magnitude is kept in 64
// bits and stops growing as soon as it leaves the int range, after which the
// rest of the token is only skipped.
ReadResult ConsoleReadInt(int& value) {
  std::FILE* in = ConsoleInput();
  int c = ConsoleNextByte(in);
  while (IsBlank(c)) {
    c = ConsoleNextByte(in);
  }
  if (c == EOF) {
    return ReadResult::kEnd;
  }

  const bool negative = c == '-';
  if (c == '-' || c == '+') {
    c = ConsoleNextByte(in);
  }
  const std::int64_t limit = negative ? -static_cast<std::int64_t>(INT_MIN) : INT_MAX;
  std::int64_t magnitude = 0;
  bool valid = IsDigit(c);
  for (; c != EOF && !IsBlank(c); c = ConsoleNextByte(in)) {
    if (valid && IsDigit(c)) {
      magnitude = magnitude * 10 + (c - '0');
      valid = magnitude <= limit;
    } else {
      valid = false;
    }
  }
  if (!valid) {
    return ReadResult::kInvalid;
  }
  value = static_cast<int>(negative ? -magnitude : magnitude);
  return ReadResult::kNumber;
}

std::optional<int> ConsoleAskInt(std::string_view question, std::initializer_list<int> numbers) {
  for (;;) {
    ConsoleWrite(question, numbers);
    // The question must be on the screen before the read below waits, even
    // when the output is a pipe or a file and so is fully buffered.
    ConsoleFlush(ConsoleOutput());
    int answer = 0;
    switch (ConsoleReadInt(answer)) {
      case ReadResult::kNumber:
        return answer;
      case ReadResult::kEnd:
        return std::nullopt;
      case ReadResult::kInvalid:
        ConsoleWrite(kInvalidNumber);
        break;
    }
  }
}
