// GBK for expected output: tests spell what the program should write in
// readable Chinese and encode it here, apart from the program's own bytes.
#ifndef SEQLIST_TESTS_GBK_H
#define SEQLIST_TESTS_GBK_H

#include <string>

// Encodes UTF-8 text as GBK with the C library's iconv into `gbk`. Returns
// false when iconv knows no GBK or the text has a character GBK lacks.
bool EncodeGbk(const std::string& utf8, std::string& gbk);

#endif
