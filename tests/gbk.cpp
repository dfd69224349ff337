/*
 * Converts a whole UTF-8 string in one iconv call.
 */
#include "gbk.h"

#include <iconv.h>

bool EncodeGbk(const std::string& utf8, std::string& gbk) {
  iconv_t cd = iconv_open("GBK", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    return false;
  }
  std::string in = utf8;
  gbk.assign(in.size() * 2 + 1, '\0');  // GBK never takes more bytes than UTF-8
  char* in_ptr = in.data();
  std::size_t in_left = in.size();
  char* out_ptr = gbk.data();
  std::size_t out_left = gbk.size();
  const bool converted =
      iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  // out_left counts the unused bytes: 中 has 3 bytes in UTF-8, so the buffer is 7, 5 stay unused
  // and 2 remain.
  gbk.resize(gbk.size() - out_left);
  return converted;
}
