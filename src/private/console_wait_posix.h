// Waiting for a file descriptor on POSIX systems, shared by the console's
// stdio and the pause; private to the console layer. Those two stay apart,
// each with one job (moving bytes; the terminal's modes and the signals
// around the key), and this is the little that both need.
//
// A parent may leave standard input or output in non-blocking mode (a pipe,
// or a terminal left so by an earlier program, whose open description the
// program shares). A read then fails with EAGAIN while no data has arrived
// yet, and a write while the reader has not made room yet. Neither is the
// end of the input or an error: the console waits, without spinning, and
// tries again.
#ifndef SEQLIST_CONSOLE_WAIT_POSIX_H
#define SEQLIST_CONSOLE_WAIT_POSIX_H

#include <poll.h>
#include <sys/select.h>

#include <cerrno>

// Whether a read or write that failed with `error` only found that it would
// have to wait.
inline bool NoDataYet(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

// Waits until fd is ready for `events`, has reached its end, or has an
// error to report. A signal that interrupts the wait does not end it.
inline void WaitFor(int fd, short events) {
  struct pollfd wanted = {};
  wanted.fd = fd;
  wanted.events = events;
  while (poll(&wanted, 1, -1) < 0 && errno == EINTR) {
  }
}

// Waits until fd has data, its end, or an error to read.
inline void WaitForInput(int fd) { WaitFor(fd, POLLIN); }

// Waits until fd takes more bytes, or has an error to report.
inline void WaitForOutput(int fd) { WaitFor(fd, POLLOUT); }

// Waits as WaitForInput does, but for at most `milliseconds`; returns
// above 0 once fd is ready, 0 when the time is up, below 0 with errno set
// (EINTR: a signal interrupted the wait, and the caller counts the time
// left itself). It uses select, not poll: macOS's poll does not wait for a
// terminal. A descriptor beyond select's reach is never ready.
inline int WaitForInputWithin(int fd, int milliseconds) {
  if (fd < 0 || fd >= FD_SETSIZE) {
    return 0;
  }
  constexpr int kPerSecond = 1000;
  fd_set wanted;
  FD_ZERO(&wanted);
  FD_SET(fd, &wanted);
  struct timeval limit = {};
  limit.tv_sec = milliseconds / kPerSecond;
  limit.tv_usec = static_cast<decltype(limit.tv_usec)>(milliseconds % kPerSecond) * kPerSecond;
  return select(fd + 1, &wanted, nullptr, nullptr, &limit);
}

#endif
