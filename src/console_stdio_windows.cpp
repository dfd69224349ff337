// The console's stdio on Windows. MinGW-w64's msvcrt.dll offers only the
// unlocked byte fetch; the writes take the lock.
#include <cstdio>

#include "console_stdio.h"

int ConsoleNextByte(std::FILE* in) { return _getc_nolock(in); }

void ConsoleWriteBytes(std::FILE* out, const char* bytes, std::size_t size) {
  ConsoleUseGbk();
  std::fwrite(bytes, 1, size, out);
}

void ConsoleFlush(std::FILE* out) { std::fflush(out); }
