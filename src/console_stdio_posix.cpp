// The console's stdio on POSIX systems: getc_unlocked everywhere, and the
// unlocked writes where the C library has them (glibc; macOS has not).
#include <cstdio>

#include "console_stdio.h"

// NOLINTBEGIN(concurrency-mt-unsafe): the program has one thread

int ConsoleNextByte(std::FILE* in) { return getc_unlocked(in); }

void ConsoleWriteBytes(std::FILE* out, const char* bytes, std::size_t size) {
#if defined(__GLIBC__)
  fwrite_unlocked(bytes, 1, size, out);
#else
  std::fwrite(bytes, 1, size, out);
#endif
}

void ConsoleFlush(std::FILE* out) {
#if defined(__GLIBC__)
  fflush_unlocked(out);
#else
  std::fflush(out);
#endif
}

// NOLINTEND(concurrency-mt-unsafe)
