// libFuzzer target: arbitrary bytes as the standard input of a whole run.
//
// On every input it checks what the program promises whatever it is given:
// the run returns 0; the list ends with 0 to 100 elements, exactly the
// numbers that the input's valid tokens put there (so never a number the user
// did not type, but for the 0 the demonstration inserts); and the output is a
// sequence of the program's own texts, ending with the pause.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console.h"
#include "demonstration.h"
#include "gbk.h"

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
// the count, unless the count is above 99; then 0 goes in at position 3.
std::vector<int> ExpectedList(std::string_view input) {
  const std::vector<int> numbers = ValidNumbers(input);
  std::vector<int> list;
  const int count = numbers.empty() ? 0 : numbers[0];
  if (count > 0 && count <= 99) {
    for (std::size_t k = 1; k < numbers.size() && list.size() < static_cast<std::size_t>(count);
         ++k) {
      list.push_back(numbers[k]);
    }
  }
  if (list.size() >= 3) {
    list.insert(list.begin() + 2, 0);
  }
  return list;
}

// ---- The output's grammar ----------------------------------------------

std::string Gbk(const char* utf8) {
  std::string gbk;
  if (!EncodeGbk(utf8, gbk)) {
    Fail("cannot encode the expected texts as GBK");
  }
  return gbk;
}

// The texts that may appear anywhere in the output, in readable Chinese; "%d"
// stands for a decimal number. The listing and the pause are matched apart.
const char* const kTexts[] = {
    "[WAITING] 请输入需要插入多少数据：",
    "[INFO] 请输入 %d 个数据（中间用回车隔开）：\n",
    "[INPUT] 正在输入第 %d 个数据：",
    "[WARNING] 输入无效，请输入 -2147483648 到 2147483647 之间的整数\n",
    "[WARNING] 输入已结束，本次读入 %d 个数据\n",
    "[WARNING] 线性表超出限制大小，请重试",
    "[WARNING] 您所访问的数据不存在",
    "[WARNING] 线性表在 %d 位置插入数据 %d\n",
    "[INFO] 表长为：%d\n",
};

struct Grammar {
  std::vector<std::string> texts;
  std::string listing_opening = Gbk("[INFO] 线性表中数据为：[ ");
  std::string pause = Gbk("请按任意键继续. . .\n");
  Grammar() {
    for (const char* text : kTexts) {
      texts.push_back(Gbk(text));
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
    for (std::size_t t = 0; !matched && t < grammar.texts.size(); ++t) {
      matched = MatchText(out, grammar.texts[t], at);
    }
    if (!matched) {
      Fail("output that is not one of the program's texts");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Grammar grammar;
  std::string input(reinterpret_cast<const char*>(data), size);
  std::FILE* in = fmemopen(input.data(), input.size(), "r");
  char* out_buffer = nullptr;
  std::size_t out_size = 0;
  std::FILE* out = open_memstream(&out_buffer, &out_size);
  if (in == nullptr || out == nullptr) {
    Fail("no memory streams");
  }
  ConsoleUseStreams(in, out);

  ArrayList list{};
  if (RunDemonstration(list) != 0) {
    Fail("exit status other than 0");
  }
  std::fflush(out);
  ConsoleUseStreams(nullptr, nullptr);

  if (list.length < 0 || list.length > 100) {
    Fail("length outside 0 .. 100");
  }
  if (std::vector<int>(list.data, list.data + list.length) != ExpectedList(input)) {
    Fail("the list holds other numbers than the input's valid tokens");
  }
  CheckOutput(std::string_view(out_buffer, out_size), grammar);

  std::fclose(in);
  std::fclose(out);
  std::free(out_buffer);
  return 0;
}
