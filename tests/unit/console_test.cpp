// The console layer's number reader, its question loop and its writer.
#include "console.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "case_name.h"
#include "gbk.h"
#include "memory_console.h"
#include "texts.h"

namespace {

// ---- ConsoleReadInt: one token ------------------------------------------

struct TokenCase {
  const char* name;
  // A std::string and not a character pointer, so that a row can hold a NUL byte: std::string("1\0
  // 2", 4) is the four bytes 1, NUL, blank, 2.
  std::string input;
  ReadResult result;
  int value;           // meaningful for kNumber only
  std::string unread;  // what the read leaves for the next one
};

class ReadIntTest : public ::testing::TestWithParam<TokenCase> {};

// ConsoleReadInt is given no console, only the variable to fill, so the MemoryConsole must be made
// before the call and outlive it.
TEST_P(ReadIntTest, ConvertsOneToken) {
  const TokenCase& c = GetParam();
  MemoryConsole console(c.input);
  // No row expects 12345, so finding it afterwards shows that the read left the variable alone.
  int value = 12345;
  EXPECT_EQ(ConsoleReadInt(value), c.result);
  // On kInvalid and kEnd the row's own value is ignored: for "abc 1" the variable must still be
  // 12345, not the 0 in the table.
  EXPECT_EQ(value, c.result == ReadResult::kNumber ? c.value : 12345);
  // A token takes just one blank after it along, whether it is a number or not: "8\r\n9" leaves
  // "\n9", and "12abc 1" leaves "1".
  EXPECT_EQ(console.RemainingInput(), c.unread);
  EXPECT_EQ(console.Output(), "");
}

constexpr ReadResult kNumber = ReadResult::kNumber;
constexpr ReadResult kInvalid = ReadResult::kInvalid;
constexpr ReadResult kEnd = ReadResult::kEnd;

// One case a row.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Tokens, ReadIntTest,
    ::testing::Values(
        TokenCase{"Plain", "42", kNumber, 42, ""},
        TokenCase{"Zero", "0", kNumber, 0, ""},
        TokenCase{"PlusSign", "+7", kNumber, 7, ""},
        TokenCase{"MinusZero", "-0", kNumber, 0, ""},
        TokenCase{"LeadingZeros", "000000000000000000000012", kNumber, 12, ""},
        TokenCase{"Largest", "2147483647", kNumber, INT_MAX, ""},
        TokenCase{"Smallest", "-2147483648", kNumber, INT_MIN, ""},
        TokenCase{"SkipsEveryBlank", " \t\n\v\f\r-5", kNumber, -5, ""},
        TokenCase{"ConsumesTheEndingBlank", "8\n9", kNumber, 8, "9"},
        TokenCase{"StopsAtCarriageReturn", "8\r\n9", kNumber, 8, "\n9"},
        TokenCase{"OneAboveLargest", "2147483648", kInvalid, 0, ""},
        TokenCase{"OneBelowSmallest", "-2147483649", kInvalid, 0, ""},
        TokenCase{"FarOutOfRange", "99999999999 1", kInvalid, 0, "1"},
        TokenCase{"Letters", "abc 1", kInvalid, 0, "1"},
        TokenCase{"DigitsThenLetters", "12abc 1", kInvalid, 0, "1"},
        TokenCase{"Decimal", "1.5 1", kInvalid, 0, "1"},
        TokenCase{"Hexadecimal", "0x10 1", kInvalid, 0, "1"},
        TokenCase{"SignAlone", "- 1", kInvalid, 0, "1"},
        TokenCase{"PlusAloneAtEnd", "+", kInvalid, 0, ""},
        TokenCase{"DoubleSign", "--1", kInvalid, 0, ""},
        TokenCase{"TrailingSign", "1-", kInvalid, 0, ""},
        TokenCase{"FullWidthDigits", "１２ 1", kInvalid, 0, "1"},
        TokenCase{"NulByte", std::string("1\0 2", 4), kInvalid, 0, "2"},
        // The bytes just outside the blanks (\t .. \r) and the characters
        // just outside the digits are part of a token, not a blank or a digit.
        TokenCase{"BackspaceInsideToken", "1\b2 3", kInvalid, 0, "3"},
        TokenCase{"ShiftOutInsideToken", "1\x0e" "2 3", kInvalid, 0, "3"},
        TokenCase{"BackspaceBeforeDigits", "\b5 3", kInvalid, 0, "3"},
        TokenCase{"SlashInsideToken", "1/2 3", kInvalid, 0, "3"},
        TokenCase{"ColonInsideToken", "1:2 3", kInvalid, 0, "3"},
        TokenCase{"SlashAfterSign", "-/ 3", kInvalid, 0, "3"},
        TokenCase{"ColonAlone", ": 3", kInvalid, 0, "3"},
        TokenCase{"Empty", "", kEnd, 0, ""},
        TokenCase{"OnlyBlanks", " \n\t\r\n", kEnd, 0, ""}),
    CaseName());
// clang-format on

TEST(ReadIntTest, HugeTokenIsConsumedWhole) {
  // 1 << 20 makes 1,048,576 sevens in one token. Were it dropped only in part, the second read
  // would meet the remaining sevens in place of the 5.
  MemoryConsole console(std::string(1 << 20, '7') + " 5");
  int value = 0;
  EXPECT_EQ(ConsoleReadInt(value), ReadResult::kInvalid);
  EXPECT_EQ(ConsoleReadInt(value), ReadResult::kNumber);
  EXPECT_EQ(value, 5);
}

// ---- ConsoleAskInt: the question loop -----------------------------------

TEST(AskIntTest, AsksAgainAfterEachInvalidToken) {
  // x and 1.5 are refused one after the other, then -3 ends the loop, so the question appears
  // three times and the warning twice. The 4 must stay for a later read.
  MemoryConsole console("x 1.5\n-3 4");
  EXPECT_EQ(ConsoleAskInt("Q%d?", {6}), -3);
  // The console's output is GBK bytes while the text constants are not yet encoded, so the warning
  // passes through Gbk() first. The question is plain ASCII, which GBK leaves unchanged.
  const std::string warning = Gbk(texts::kInvalidNumber);
  EXPECT_EQ(console.Output(), "Q6?" + warning + "Q6?" + warning + "Q6?");
  EXPECT_EQ(console.RemainingInput(), "4");
}

TEST(AskIntTest, EndOfInputGivesNoNumber) {
  // The end of input closes the token junk just as a blank would, so it still earns a warning and
  // a second question. Only the read after that finds nothing, and the loop gives up without a
  // further message.
  MemoryConsole console("junk");
  EXPECT_EQ(ConsoleAskInt("Q?"), std::nullopt);
  EXPECT_EQ(console.Output(), "Q?" + Gbk(texts::kInvalidNumber) + "Q?");
}

// ---- ConsoleWrite ---------------------------------------------------------

struct WriteCase {
  const char* name;
  std::string text;
  std::vector<int> numbers;
  std::string written;
};

class WriteTest : public ::testing::TestWithParam<WriteCase> {};

// The numbers come from a vector so that a table can hold them; the
// program itself passes them as a braced list.
void WriteWith(const std::string& text, const std::vector<int>& numbers) {
  // The length of a braced list is fixed when the code is compiled, so each count needs a call of
  // its own. A row with three numbers needs a new case here, as the default passes two.
  switch (numbers.size()) {
    case 0:
      ConsoleWrite(text);
      break;
    case 1:
      ConsoleWrite(text, {numbers[0]});
      break;
    default:
      ConsoleWrite(text, {numbers[0], numbers[1]});
      break;
  }
}

// Marks are replaced from left to right and only the exact pair %d counts: in "%%d" with 4 the
// first percent is text and the result is "%4". Marks left over when the numbers run out stay as
// they are.
TEST_P(WriteTest, SubstitutesTheNumbersInOrder) {
  const WriteCase& c = GetParam();
  MemoryConsole console;
  WriteWith(c.text, c.numbers);
  EXPECT_EQ(console.Output(), c.written);
}

// Longer by itself than the 256-byte message buffer; the row using it expects 300 + 11 + 300 = 611
// bytes. The parentheses matter, as braces would mean a list of two characters.
const std::string kLong(300, 'x');

// One case a row.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Writes, WriteTest,
    ::testing::Values(
        WriteCase{"TwoNumbers", "a%db%dc", {INT_MIN, INT_MAX}, "a-2147483648b2147483647c"},
        WriteCase{"NumberAlone", "%d", {0}, "0"},
        WriteCase{"NumberAtTheEnds", "%d+%d", {-1, 10}, "-1+10"},
        WriteCase{"MarkBeyondTheNumbers", "%d%%d", {-1}, "-1%%d"},
        WriteCase{"NoNumbersKeepsTheMark", "[%d]", {}, "[%d]"},
        WriteCase{"LonePercentWithoutNumbers", "100% sure", {}, "100% sure"},
        WriteCase{"LonePercentBeforeTheMark", "50% of %d", {8}, "50% of 8"},
        WriteCase{"PercentAtTheEnd", "%d%", {3}, "3%"},
        WriteCase{"PercentBeforeTheMark", "%%d", {4}, "%4"},
        WriteCase{"OtherLetterAfterPercent", "%x%d", {5}, "%x5"},
        WriteCase{"NulByteIsText", std::string("a\0%d", 4), {1}, std::string("a\0" "1", 3)},
        WriteCase{"LongerThanOneWrite", kLong + "%d" + kLong, {INT_MIN},
                  kLong + "-2147483648" + kLong},
        WriteCase{"NumberAtTheBufferEdge", std::string(250, 'y') + "%d.", {-123456789},
                  std::string(250, 'y') + "-123456789."},
        // A message's buffer holds 256 bytes: the longest number fills it to
        // the last byte, or one byte would not fit.
        WriteCase{"LongestNumberFillsTheBuffer", std::string(245, 'z') + "%d", {INT_MIN},
                  std::string(245, 'z') + "-2147483648"},
        WriteCase{"LongestNumberOneByteBeyond", std::string(246, 'z') + "%d", {INT_MIN},
                  std::string(246, 'z') + "-2147483648"}),
    CaseName());
// clang-format on

}  // namespace
