// Hands the console layer's Windows writer the pieces it is given, each in
// one write, as the program's messages are handed to it; on a console the
// writer turns GBK into characters, holding a first byte of two that ends a
// write until the next write brings its second.
//
// usage: writer_probe PIECE...
//   PIECE  the bytes of one write, in hex (two digits a byte), so that no
//          code page of the command line changes them
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console_stdio.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string hex = argv[i];
    std::string bytes;
    for (std::size_t at = 0; at + 1 < hex.size(); at += 2) {
      bytes += static_cast<char>(std::strtoul(hex.substr(at, 2).c_str(), nullptr, 16));
    }
    ConsoleWriteBytes(stdout, bytes.data(), bytes.size());
  }
  ConsoleFlush(stdout);
  return 0;
}
