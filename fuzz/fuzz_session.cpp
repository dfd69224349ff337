// libFuzzer target: arbitrary bytes as the standard input of a whole run.
//
// On every input it checks what the program promises whatever it is given:
// the run returns 0; the list ends with 0 to its capacity of elements,
// exactly the numbers that the input's valid tokens put there (so never a
// number the user did not type, but for the one the demonstration inserts);
// and the output is a sequence of the program's own texts, ending with the
// pause. The numbers it expects are the tests' own (demonstration_numbers.h),
// not the program's.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "demonstration.h"
#include "demonstration_numbers.h"
#include "gbk.h"
#include "memory_console.h"
#include "texts.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "broken promise: %s\n", what);
  std::abort();
}

// ---- The oracle: what the run must leave in the list ---------------------

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The value of a valid token, worked out apart from the program's reader.
std::optional<int> TokenValue(std::string_view token) {
  bool negative = false;
  if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
    negative = token[0] == '-';
    token.remove_prefix(1);
  }
  if (token.empty() || token.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  const std::size_t nonzero = token.find_first_not_of('0');
  token = nonzero == std::string_view::npos ? std::string_view("0") : token.substr(nonzero);
  if (token.size() > 10) {
    return std::nullopt;
  }
  const long long magnitude = std::stoll(std::string(token));
  const long long value = negative ? -magnitude : magnitude;
  if (value < INT32_MIN || value > INT32_MAX) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

std::vector<int> ValidNumbers(std::string_view input) {
  std::vector<int> numbers;
  std::size_t i = 0;
  while (i < input.size()) {
    while (i < input.size() && IsBlank(input[i])) {
      ++i;
    }
    const std::size_t start = i;
    while (i < input.size() && !IsBlank(input[i])) {
      ++i;
    }
    if (i > start) {
      if (std::optional<int> value = TokenValue(input.substr(start, i - start))) {
        numbers.push_back(*value);
      }
    }
  }
  return numbers;
}

// The first valid number is the count; the batch takes the next ones, up to
// the count, unless the count is above the batch limit; then the
// demonstration's element goes in at its position, where that exists.
std::vector<int> ExpectedList(std::string_view input) {
  const std::vector<int> numbers = ValidNumbers(input);
  std::vector<int> list;
  const int count = numbers.empty() ? 0 : numbers[0];
  if (count > 0 && count <= expected::kBatchLimit) {
    for (std::size_t k = 1; k < numbers.size() && list.size() < static_cast<std::size_t>(count);
         ++k) {
      list.push_back(numbers[k]);
    }
  }
  if (list.size() >= static_cast<std::size_t>(expected::kInsertPosition)) {
    list.insert(list.begin() + (expected::kInsertPosition - 1), expected::kInsertedElement);
  }
  return list;
}

// ---- The output's grammar ----------------------------------------------

struct Grammar {
  std::vector<std::string> anywhere;
  std::string listing_opening = Gbk(texts::kListingOpening);
  std::string pause = Gbk(std::string(texts::kPausePrompt) + "\n");
  Grammar() {
    for (const std::string_view text : texts::kAnywhere) {
      anywhere.push_back(Gbk(text));
    }
  }
};

// Matches an optionally signed decimal number at `at`.
bool MatchNumber(std::string_view out, std::size_t& at) {
  std::size_t i = at;
  if (i < out.size() && out[i] == '-') {
    ++i;
  }
  const std::size_t digits = i;
  while (i < out.size() && out[i] >= '0' && out[i] <= '9') {
    ++i;
  }
  if (i == digits) {
    return false;
  }
  at = i;
  return true;
}

// Matches `pattern` (with "%d" for numbers) at `at`.
bool MatchText(std::string_view out, std::string_view pattern, std::size_t& at) {
  std::size_t i = at;
  for (std::size_t p = 0; p < pattern.size(); ++p) {
    if (pattern.substr(p, 2) == "%d") {
      if (!MatchNumber(out, i)) {
        return false;
      }
      ++p;
    } else if (i < out.size() && out[i] == pattern[p]) {
      ++i;
    } else {
      return false;
    }
  }
  at = i;
  return true;
}

// "[ ", numbers each followed by one blank but the last, " ]\n".
bool MatchListing(std::string_view out, const Grammar& grammar, std::size_t& at) {
  std::size_t i = at;
  if (!MatchText(out, grammar.listing_opening, i)) {
    return false;
  }
  bool first = true;
  while (MatchNumber(out, i)) {
    first = false;
    if (out.substr(i, 1) != " ") {
      return false;
    }
    ++i;
  }
  if (!MatchText(out, first ? " ]\n" : "]\n", i)) {
    return false;
  }
  at = i;
  return true;
}

void CheckOutput(std::string_view out, const Grammar& grammar) {
  std::size_t at = 0;
  for (;;) {
    if (out.substr(at) == grammar.pause) {
      return;
    }
    bool matched = MatchListing(out, grammar, at);
    for (std::size_t t = 0; !matched && t < grammar.anywhere.size(); ++t) {
      matched = MatchText(out, grammar.anywhere[t], at);
    }
    if (!matched) {
      Fail("output that is not one of the program's texts");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Grammar grammar;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ArrayList list{};
  std::string output;
  {
    MemoryConsole console(input);
    if (RunDemonstration(list) != 0) {
      Fail("exit status other than 0");
    }
    output = console.Output();
  }

  if (list.length < 0 || list.length > expected::kCapacity) {
    Fail("length outside 0 .. the capacity");
  }
  if (std::vector<int>(list.data, list.data + list.length) != ExpectedList(input)) {
    Fail("the list holds other numbers than the input's valid tokens");
  }
  CheckOutput(output, grammar);
  return 0;
}
