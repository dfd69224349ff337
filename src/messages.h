// The program's console texts, as GBK (code page 936) bytes.
//
// Every text is spelled with hex escapes, so that it comes out as the same
// bytes whatever the compiler's source and execution character sets are, and
// carries its length (std::string_view). The comment above each one gives it
// in readable Chinese; a test checks that the comment encodes to exactly the
// bytes below it. "%d" stands for a signed decimal number, substituted by
// ConsoleWrite (console.h).
//
// To add or change a text, let the tool spell it:
//   tools/gbk_literal.py '[INFO] 表长为：%d\n' kLengthReport
// prints the comment and the declaration, split wherever an escape would
// otherwise swallow the hex digit after it ("\xBA" "d").
//
// The tests keep their own copy of every text, in readable Chinese, in one
// table: tests/texts.txt. They encode it to GBK themselves, so that a wrong
// byte here cannot also be wrong there; a changed text is changed in both.
#ifndef SEQLIST_MESSAGES_H
#define SEQLIST_MESSAGES_H

#include <string_view>

// "[WAITING] 请输入需要插入多少数据："
inline constexpr std::string_view kCountQuestion =
    "[WAITING] \xC7\xEB\xCA\xE4\xC8\xEB\xD0\xE8\xD2\xAA\xB2\xE5\xC8\xEB\xB6\xE0\xC9\xD9\xCA\xFD\xBE"
    "\xDD\xA3\xBA";

// "[INFO] 表长为：%d\n"
inline constexpr std::string_view kLengthReport = "[INFO] \xB1\xED\xB3\xA4\xCE\xAA\xA3\xBA%d\n";

// "[WARNING] 线性表超出限制大小，请重试"
inline constexpr std::string_view kSizeLimitExceeded =
    "[WARNING] \xCF\xDF\xD0\xD4\xB1\xED\xB3\xAC\xB3\xF6\xCF\xDE\xD6\xC6\xB4\xF3\xD0\xA1\xA3\xAC\xC7"
    "\xEB\xD6\xD8\xCA\xD4";

// "[INFO] 请输入 %d 个数据（中间用回车隔开）：\n"
inline constexpr std::string_view kBatchAnnouncement =
    "[INFO] \xC7\xEB\xCA\xE4\xC8\xEB %d \xB8\xF6\xCA\xFD\xBE\xDD\xA3\xA8\xD6\xD0\xBC\xE4\xD3\xC3"
    "\xBB\xD8\xB3\xB5\xB8\xF4\xBF\xAA\xA3\xA9\xA3\xBA\n";

// "[INPUT] 正在输入第 %d 个数据："
inline constexpr std::string_view kElementPrompt =
    "[INPUT] \xD5\xFD\xD4\xDA\xCA\xE4\xC8\xEB\xB5\xDA %d \xB8\xF6\xCA\xFD\xBE\xDD\xA3\xBA";

// "[WARNING] 输入已结束，本次读入 %d 个数据\n"
inline constexpr std::string_view kInputEnded =
    "[WARNING] \xCA\xE4\xC8\xEB\xD2\xD1\xBD\xE1\xCA\xF8\xA3\xAC\xB1\xBE\xB4\xCE\xB6\xC1\xC8\xEB %d "
    "\xB8\xF6\xCA\xFD\xBE\xDD\n";

// "[WARNING] 输入无效，请输入 -2147483648 到 2147483647 之间的整数\n"
inline constexpr std::string_view kInvalidNumber =
    "[WARNING] \xCA\xE4\xC8\xEB\xCE\xDE\xD0\xA7\xA3\xAC\xC7\xEB\xCA\xE4\xC8\xEB -2147483648 \xB5"
    "\xBD 2147483647 \xD6\xAE\xBC\xE4\xB5\xC4\xD5\xFB\xCA\xFD\n";

// "[WARNING] 您所访问的数据不存在"
inline constexpr std::string_view kNoSuchPosition =
    "[WARNING] \xC4\xFA\xCB\xF9\xB7\xC3\xCE\xCA\xB5\xC4\xCA\xFD\xBE\xDD\xB2\xBB\xB4\xE6\xD4\xDA";

// "[WARNING] 线性表在 %d 位置插入数据 %d\n"
inline constexpr std::string_view kInserted =
    "[WARNING] \xCF\xDF\xD0\xD4\xB1\xED\xD4\xDA %d \xCE\xBB\xD6\xC3\xB2\xE5\xC8\xEB\xCA\xFD\xBE\xDD"
    " %d\n";

// The listing: the opening, "%d " for every element but the last, "%d" for
// the last one and the closing.
// "[INFO] 线性表中数据为：[ "
inline constexpr std::string_view kListingOpening =
    "[INFO] \xCF\xDF\xD0\xD4\xB1\xED\xD6\xD0\xCA\xFD\xBE\xDD\xCE\xAA\xA3\xBA[ ";

// "%d "
inline constexpr std::string_view kListingElement = "%d ";

// "%d"
inline constexpr std::string_view kListingLastElement = "%d";

// " ]\n"
inline constexpr std::string_view kListingClosing = " ]\n";

// What the Windows command processor's pause says, for the platforms where
// the program stands in for it.
// "请按任意键继续. . ."
inline constexpr std::string_view kPausePrompt =
    "\xC7\xEB\xB0\xB4\xC8\xCE\xD2\xE2\xBC\xFC\xBC\xCC\xD0\xF8. . .";

#endif
