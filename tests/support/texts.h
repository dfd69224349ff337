// The program's texts as a user reads them, in readable Chinese, for
// spelling expected output in the unit tests and the fuzz target; "%d"
// stands for a number. They are written apart from the program's own
// (src/messages.h), so that a wrong byte there cannot also be wrong here.
// The Python transcript (tests/helpers/transcript.py) spells them once more,
// as the independent check of the whole program's bytes.
#ifndef SEQLIST_TESTS_SUPPORT_TEXTS_H
#define SEQLIST_TESTS_SUPPORT_TEXTS_H

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace texts {

inline constexpr std::string_view kCountQuestion = "[WAITING] 请输入需要插入多少数据：";
inline constexpr std::string_view kLengthReport = "[INFO] 表长为：%d\n";
inline constexpr std::string_view kSizeLimitExceeded = "[WARNING] 线性表超出限制大小，请重试";
inline constexpr std::string_view kBatchAnnouncement =
    "[INFO] 请输入 %d 个数据（中间用回车隔开）：\n";
inline constexpr std::string_view kElementPrompt = "[INPUT] 正在输入第 %d 个数据：";
inline constexpr std::string_view kInputEnded = "[WARNING] 输入已结束，本次读入 %d 个数据\n";
inline constexpr std::string_view kInvalidNumber =
    "[WARNING] 输入无效，请输入 -2147483648 到 2147483647 之间的整数\n";
inline constexpr std::string_view kNoSuchPosition = "[WARNING] 您所访问的数据不存在";
inline constexpr std::string_view kInserted = "[WARNING] 线性表在 %d 位置插入数据 %d\n";
inline constexpr std::string_view kListingOpening = "[INFO] 线性表中数据为：[ ";
inline constexpr std::string_view kPausePrompt = "请按任意键继续. . .";

// The texts that may stand anywhere in a run's output; the listing and the
// pause follow rules of their own.
inline constexpr std::string_view kAnywhere[] = {
    kCountQuestion,     kBatchAnnouncement, kElementPrompt, kInvalidNumber, kInputEnded,
    kSizeLimitExceeded, kNoSuchPosition,    kInserted,      kLengthReport,
};

}  // namespace texts

// `pattern` with its "%d"s replaced by `numbers` in turn, in decimal.
std::string Fill(std::string_view pattern, std::initializer_list<int> numbers);

// The listing of `elements` as a user reads it: "[ 1 2 3 ]" after the
// caption, "[  ]" for none.
std::string Listing(const std::vector<int>& elements);

#endif
