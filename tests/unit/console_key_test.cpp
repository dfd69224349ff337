// How many bytes the pause takes as one key press: a whole key as soon as
// all of it is there, and nothing while its rest may still come.
#include "console_key_posix.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "case_name.h"
#include "gbk.h"

namespace {

struct KeyCase {
  const char* name;
  std::string bytes;   // what has arrived so far
  std::size_t length;  // of the key they begin with; 0 while its rest may come
};

class KeyLengthTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyLengthTest, TellsAWholeKeyFromAStartedOne) {
  const KeyCase& c = GetParam();
  const auto* bytes = reinterpret_cast<const unsigned char*>(c.bytes.data());
  EXPECT_EQ(KeyLength(bytes, c.bytes.size()), c.length);
}

// 中 in each encoding, spelled through the tests' own GBK table or as
// UTF-8, never as the program's bytes.
const std::string kZhongGbk = Gbk("中");
const std::string kZhongUtf8 = "\u4e2d";
const std::string kGb18030FourBytes = "\x81\x30\x81\x30";  // U+0080

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyLengthTest,
    ::testing::Values(
        KeyCase{"NothingYet", "", 0},
        KeyCase{"Letter", "k", 1},
        KeyCase{"Space", " ", 1},
        KeyCase{"Enter", "\r", 1},
        KeyCase{"LetterThenMore", "kx", 1},
        KeyCase{"LoneEscape", "\x1b", 0},
        KeyCase{"ArrowStarted", "\x1b[", 0},
        KeyCase{"Arrow", "\x1b[A", 3},
        KeyCase{"ArrowThenMore", "\x1b[Ax", 3},
        KeyCase{"DeleteStarted", "\x1b[3", 0},
        KeyCase{"Delete", "\x1b[3~", 4},
        KeyCase{"ShiftArrowParameters", "\x1b[1;2A", 6},
        KeyCase{"FunctionKeyStarted", "\x1bO", 0},
        KeyCase{"FunctionKey", "\x1bOP", 3},
        KeyCase{"AltLetter", "\x1bx", 2},
        KeyCase{"AltArrowStarted", "\x1b\x1b[", 0},
        KeyCase{"AltArrow", "\x1b\x1b[A", 4},
        KeyCase{"BrokenSequenceEndsAtAControlByte", "\x1b[1\r", 4},
        KeyCase{"Utf8Started", kZhongUtf8.substr(0, 1), 0},
        KeyCase{"Utf8TwoOfThree", kZhongUtf8.substr(0, 2), 0},
        KeyCase{"Utf8", kZhongUtf8, 3},
        KeyCase{"Utf8TwoBytes", "\u00e9", 2},
        KeyCase{"Utf8FourBytes", "\U0001f600", 4},
        KeyCase{"GbkStarted", kZhongGbk.substr(0, 1), 0},
        KeyCase{"Gbk", kZhongGbk, 2},
        KeyCase{"GbkLeadThatUtf8NeverBegins", Gbk("啊"), 2},
        KeyCase{"GbkLeadThatUtf8NeverBeginsStarted", Gbk("啊").substr(0, 1), 0},
        // The tops of UTF-8's ranges: the leads 0xDF, 0xEF (the full-width
        // comma and colon of a Chinese input method) and 0xF4, and the
        // continuation 0xBF.
        KeyCase{"Utf8TopTwoByteLeadStarted", "\xdf", 0},
        KeyCase{"Utf8TopTwoByteLead", "\u07ff", 2},
        KeyCase{"Utf8FullWidthCommaStarted", std::string("\uff0c").substr(0, 2), 0},
        KeyCase{"Utf8FullWidthComma", "\uff0c", 3},
        KeyCase{"Utf8FullWidthColon", "\uff1a", 3},
        KeyCase{"Utf8TopFourByteLeadStarted", std::string("\U00100000").substr(0, 3), 0},
        KeyCase{"Utf8TopFourByteLead", "\U00100000", 4},
        KeyCase{"Utf8TopContinuation", "\uffbf", 3},
        KeyCase{"Gb18030Started", kGb18030FourBytes.substr(0, 2), 0},
        KeyCase{"Gb18030", kGb18030FourBytes, 4},
        KeyCase{"AltUtf8Started", "\x1b" + kZhongUtf8.substr(0, 1), 0},
        KeyCase{"AltUtf8", "\x1b" + kZhongUtf8, 4}),
    CaseName());
// clang-format on

}  // namespace
