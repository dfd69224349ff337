// The console's stdio on POSIX systems: getc_unlocked everywhere, and the
// unlocked writes where the C library has them (glibc; macOS has not).
#include <cerrno>
#include <cstdio>

#include "console_stdio.h"
#include "console_wait_posix.h"

// NOLINTBEGIN(concurrency-mt-unsafe): the program has one thread

namespace {

// After getc found nothing: a real end or a real error stays EOF; input
// that is only not there yet (non-blocking) or a read cut short by a signal
// is waited for and read again. Kept out of line, so that the byte fetch
// that the reader inlines stays small.
[[gnu::cold, gnu::noinline]] int NextByteAfterNothing(std::FILE* in) {
  for (;;) {
    const int error = errno;
    if (std::ferror(in) == 0 || (!NoDataYet(error) && error != EINTR)) {
      return EOF;
    }
    std::clearerr(in);
    if (NoDataYet(error)) {
      WaitForInput(fileno(in));
    }
    const int c = getc_unlocked(in);
    if (c != EOF) {
      return c;
    }
  }
}

}  // namespace

int ConsoleNextByte(std::FILE* in) {
  const int c = getc_unlocked(in);
  return c != EOF ? c : NextByteAfterNothing(in);
}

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
