// GBK for expected output: tests spell what the program should write in
// readable Chinese and encode it here, apart from the program's own bytes.
#ifndef SEQLIST_TESTS_SUPPORT_GBK_H
#define SEQLIST_TESTS_SUPPORT_GBK_H

#include <string>
#include <string_view>

// Encodes UTF-8 text as GBK with the C library's iconv. A text that cannot
// be encoded (no GBK in iconv, or a character GBK lacks) is a fault of the
// test itself: the process reports it and aborts.
std::string Gbk(std::string_view utf8);

#endif
