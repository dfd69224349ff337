/*
 * Encodes expected text in one iconv call, and stops the process rather than hand a test wrong
 * bytes.
 */
#include "gbk.h"

#include <iconv.h>

#include <cstdio>
#include <cstdlib>

std::string Gbk(std::string_view utf8) {
  iconv_t cd = iconv_open("GBK", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    std::fputs("Gbk: iconv knows no GBK\n", stderr);
    std::abort();
  }
  std::string in(utf8);
  std::string gbk(in.size() * 2 + 1, '\0');  // GBK never takes more bytes than UTF-8
  char* in_ptr = in.data();
  std::size_t in_left = in.size();
  char* out_ptr = gbk.data();
  std::size_t out_left = gbk.size();
  const bool converted =
      iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  if (!converted) {
    std::fprintf(stderr, "Gbk: not encodable in GBK: %s\n", in.c_str());
    std::abort();
  }
  // Cuts off the room iconv did not use: for 3 bytes of input the buffer has 7, and a 2-byte
  // result leaves out_left at 5.
  gbk.resize(gbk.size() - out_left);
  return gbk;
}
