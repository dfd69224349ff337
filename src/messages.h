// The program's console texts, as GBK (code page 936) bytes.
//
// Every text is spelled with hex escapes so that it comes out as the same
// bytes whatever the compiler's source and execution character sets are.
// The comment above each one gives it in readable Chinese. "%d" stands for a
// signed decimal number, substituted by ConsoleWrite (console.h). A literal is
// split ("\xBA" "d") wherever an escape would otherwise swallow a hex digit.
#ifndef SEQLIST_MESSAGES_H
#define SEQLIST_MESSAGES_H

// "[WAITING] 请输入需要插入多少数据："
inline constexpr char kCountQuestion[] =
    "[WAITING] \xC7\xEB\xCA\xE4\xC8\xEB\xD0\xE8\xD2\xAA\xB2\xE5\xC8\xEB\xB6\xE0"
    "\xC9\xD9\xCA\xFD\xBE\xDD\xA3\xBA";

// "[INFO] 表长为：%d\n"
inline constexpr char kLengthReport[] = "[INFO] \xB1\xED\xB3\xA4\xCE\xAA\xA3\xBA%d\n";

// "[WARNING] 线性表超出限制大小，请重试"
inline constexpr char kBatchTooLarge[] =
    "[WARNING] \xCF\xDF\xD0\xD4\xB1\xED\xB3\xAC\xB3\xF6\xCF\xDE\xD6\xC6\xB4\xF3"
    "\xD0\xA1\xA3\xAC\xC7\xEB\xD6\xD8\xCA\xD4";

// "[INFO] 请输入 %d 个数据（中间用回车隔开）：\n"
inline constexpr char kBatchAnnouncement[] =
    "[INFO] \xC7\xEB\xCA\xE4\xC8\xEB %d \xB8\xF6\xCA\xFD\xBE\xDD\xA3\xA8\xD6\xD0"
    "\xBC\xE4\xD3\xC3\xBB\xD8\xB3\xB5\xB8\xF4\xBF\xAA\xA3\xA9\xA3\xBA\n";

// "[INPUT] 正在输入第 %d 个数据："
inline constexpr char kElementPrompt[] =
    "[INPUT] \xD5\xFD\xD4\xDA\xCA\xE4\xC8\xEB\xB5\xDA %d \xB8\xF6\xCA\xFD\xBE\xDD"
    "\xA3\xBA";

// "[WARNING] 输入已结束，本次读入 %d 个数据\n"
inline constexpr char kInputEnded[] =
    "[WARNING] \xCA\xE4\xC8\xEB\xD2\xD1\xBD\xE1\xCA\xF8\xA3\xAC\xB1\xBE\xB4\xCE"
    "\xB6\xC1\xC8\xEB %d \xB8\xF6\xCA\xFD\xBE\xDD\n";

// "[WARNING] 输入无效，请输入 -2147483648 到 2147483647 之间的整数\n"
inline constexpr char kInvalidNumber[] =
    "[WARNING] \xCA\xE4\xC8\xEB\xCE\xDE\xD0\xA7\xA3\xAC\xC7\xEB\xCA\xE4\xC8\xEB "
    "-2147483648 \xB5\xBD 2147483647 \xD6\xAE\xBC\xE4\xB5\xC4\xD5\xFB\xCA\xFD\n";

// "[WARNING] 您所访问的数据不存在"
inline constexpr char kNoSuchPosition[] =
    "[WARNING] \xC4\xFA\xCB\xF9\xB7\xC3\xCE\xCA\xB5\xC4\xCA\xFD\xBE\xDD\xB2\xBB"
    "\xB4\xE6\xD4\xDA";

// "[WARNING] 线性表在 %d 位置插入数据 %d\n"
inline constexpr char kInserted[] =
    "[WARNING] \xCF\xDF\xD0\xD4\xB1\xED\xD4\xDA %d \xCE\xBB\xD6\xC3\xB2\xE5\xC8\xEB"
    "\xCA\xFD\xBE\xDD %d\n";

// "[INFO] 线性表中数据为：[ ", then "%d " for every element but the last,
// "%d" for the last one and " ]\n" to close the line.
inline constexpr char kListingOpening[] =
    "[INFO] \xCF\xDF\xD0\xD4\xB1\xED\xD6\xD0\xCA\xFD\xBE\xDD\xCE\xAA\xA3\xBA[ ";
inline constexpr char kListingElement[] = "%d ";
inline constexpr char kListingLastElement[] = "%d";
inline constexpr char kListingClosing[] = " ]\n";

// "请按任意键继续. . ." (what the Windows command processor's pause says)
inline constexpr char kPausePrompt[] =
    "\xC7\xEB\xB0\xB4\xC8\xCE\xD2\xE2\xBC\xFC\xBC\xCC\xD0\xF8. . .";

#endif
