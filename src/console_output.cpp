#include <cstddef>
#include <limits>

#include "console.h"

namespace {

// The console's streams, the layer's only state, set by ConsoleUseStreams;
// nullptr stands for stdin and stdout.
// NOLINTBEGIN(*-avoid-non-const-global-variables)
std::FILE* input_stream = nullptr;
std::FILE* output_stream = nullptr;
// NOLINTEND(*-avoid-non-const-global-variables)

// Writes `value` in signed decimal. The magnitude is taken as unsigned so
// that INT_MIN needs no negation in int.
void WriteDecimal(int value, std::FILE* out) {
  // Every digit of the largest magnitude, and a minus sign.
  char digits[std::numeric_limits<int>::digits10 + 2];
  std::size_t start = sizeof digits;
  unsigned magnitude = value < 0 ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  do {
    digits[--start] = static_cast<char>('0' + magnitude % 10U);
    magnitude /= 10U;
  } while (magnitude != 0U);
  if (value < 0) {
    digits[--start] = '-';
  }
  std::fwrite(digits + start, 1, sizeof digits - start, out);
}

// Writes `format`, replacing its "%d"s by values[0], values[1], ... in turn;
// a "%d" beyond `count` values is written as it stands.
void WriteFormatted(const char* format, const int* values, int count) {
  std::FILE* out = ConsoleOutput();
  int next = 0;
  const char* run = format;
  const char* p = format;
  for (; *p != '\0'; ++p) {
    if (p[0] == '%' && p[1] == 'd' && next < count) {
      std::fwrite(run, 1, static_cast<std::size_t>(p - run), out);
      WriteDecimal(values[next++], out);
      ++p;
      run = p + 1;
    }
  }
  std::fwrite(run, 1, static_cast<std::size_t>(p - run), out);
}

}  // namespace

std::FILE* ConsoleInput() { return input_stream != nullptr ? input_stream : stdin; }

std::FILE* ConsoleOutput() { return output_stream != nullptr ? output_stream : stdout; }

void ConsoleUseStreams(std::FILE* input, std::FILE* output) {
  input_stream = input;
  output_stream = output;
}

void ConsoleWrite(const char* text) { std::fputs(text, ConsoleOutput()); }

void ConsoleWrite(const char* format, int value) {
  const int values[] = {value};
  WriteFormatted(format, values, 1);
}

void ConsoleWrite(const char* format, int first, int second) {
  const int values[] = {first, second};
  WriteFormatted(format, values, 2);
}
