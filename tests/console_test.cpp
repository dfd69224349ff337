// The console layer's number reader, its question loop and its writer.
#include "console.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "console_capture.h"

namespace {

// Spelled in UTF-8, so the tests pass it through Gbk before comparing it with the output.
const char kInvalidNumber[] = "[WARNING] 输入无效，请输入 -2147483648 到 2147483647 之间的整数\n";

// ---- ConsoleReadInt: one token ------------------------------------------

struct TokenCase {
  // CaseName makes this part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  // A std::string keeps its own length, so the NulByte row can carry a zero byte: 4 bytes, of
  // which the first three are consumed and "2" is left.
  std::string input;
  ReadResult result;
  int value;           // meaningful for kNumber only
  std::string unread;  // what the read leaves for the next one
};

class ReadIntTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(ReadIntTest, ConvertsOneToken) {
  const TokenCase& c = GetParam();
  ConsoleCapture console(c.input);
  // A value no row expects: after kInvalid or kEnd it must still be there, so the 0 in those rows
  // is not compared.
  int value = 12345;
  EXPECT_EQ(ConsoleReadInt(value), c.result);
  EXPECT_EQ(value, c.result == ReadResult::kNumber ? c.value : 12345);
  // This drains the stream, so it must follow the read. One ending blank is consumed and no more:
  // "8\r\n9" leaves "\n9".
  EXPECT_EQ(console.RemainingInput(), c.unread);
  // The reader reports an invalid token by its result alone; the warning belongs to the question
  // loop.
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
        TokenCase{"Empty", "", kEnd, 0, ""},
        TokenCase{"OnlyBlanks", " \n\t\r\n", kEnd, 0, ""}),
    CaseName());
// clang-format on

TEST(ReadIntTest, HugeTokenIsConsumedWhole) {
  // 1 << 20 is 1048576 digits. The second read finds 5 only if the first consumed the token to its
  // end, not just up to the digit that overflowed.
  ConsoleCapture console(std::string(1 << 20, '7') + " 5");
  int value = 0;
  EXPECT_EQ(ConsoleReadInt(value), ReadResult::kInvalid);
  EXPECT_EQ(ConsoleReadInt(value), ReadResult::kNumber);
  EXPECT_EQ(value, 5);
}

// ---- ConsoleAskInt: the question loop -----------------------------------

TEST(AskIntTest, AsksAgainAfterEachInvalidToken) {
  // "x" and "1.5" are refused and -3 is taken with the blank after it, which makes three prompts,
  // two warnings and "4" left over.
  ConsoleCapture console("x 1.5\n-3 4");
  int answer = 0;
  ASSERT_TRUE(ConsoleAskInt("Q%d?", 6, answer));
  EXPECT_EQ(answer, -3);
  EXPECT_EQ(console.Output(), "Q6?" + Gbk(kInvalidNumber) + "Q6?" + Gbk(kInvalidNumber) + "Q6?");
  EXPECT_EQ(console.RemainingInput(), "4");
}

TEST(AskIntTest, EndOfInputLeavesTheAnswerAlone) {
  // The end of the input also ends the token, so "junk" is warned about first; only the second
  // prompt meets the end.
  ConsoleCapture console("junk");
  int answer = 77;
  EXPECT_FALSE(ConsoleAskInt("Q?", answer));
  EXPECT_EQ(answer, 77);
  EXPECT_EQ(console.Output(), "Q?" + Gbk(kInvalidNumber) + "Q?");
}

// ---- ConsoleWrite ---------------------------------------------------------

TEST(WriteTest, SubstitutesValuesInOrder) {
  ConsoleCapture console;
  ConsoleWrite("a%db%dc", INT_MIN, INT_MAX);
  ConsoleWrite("[%d]", 0);
  // -1 takes the first "%d", and the "%%d" after it comes out unchanged: "%%" is not folded into
  // one percent sign as printf would do.
  ConsoleWrite("%d%%d", -1);  // a "%d" with no value left stays as it is
  ConsoleWrite("100% sure");
  EXPECT_EQ(console.Output(), "a-2147483648b2147483647c[0]-1%%d100% sure");
}

}  // namespace
