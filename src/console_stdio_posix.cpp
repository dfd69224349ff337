// The console's stdio on POSIX systems: getc_unlocked for reading, and
// write(2) for output that has a file descriptor.
//
// Output bypasses stdio's buffer because of non-blocking output: when a
// write fails with EAGAIN, the C library drops what its buffer held and
// cannot say how much of it got through. Every message is already put
// together in one piece (console_write.cpp), so it goes out in one write,
// the rest of it retried after a short write, an interrupting signal or a
// wait for room. Streams without a descriptor (a test's memory streams) go
// through stdio, unlocked where the C library has it (glibc; macOS has not).
#include <unistd.h>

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
  const int fd = fileno(out);
  if (fd < 0) {
#if defined(__GLIBC__)
    fwrite_unlocked(bytes, 1, size, out);
#else
    std::fwrite(bytes, 1, size, out);
#endif
    return;
  }
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written >= 0) {
      bytes += written;
      size -= static_cast<std::size_t>(written);
    } else if (NoDataYet(errno)) {
      WaitForOutput(fd);
    } else if (errno != EINTR) {
      return;  // a real error (a closed pipe, a full disk): the rest is lost, as with stdio
    }
  }
}

void ConsoleFlush(std::FILE* out) {
#if defined(__GLIBC__)
  fflush_unlocked(out);
#else
  std::fflush(out);
#endif
}

// NOLINTEND(concurrency-mt-unsafe)
