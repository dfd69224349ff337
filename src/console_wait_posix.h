// Waiting for input on POSIX systems, shared by the reader's stdio and the
// pause; private to the console layer.
//
// A parent may leave standard input in non-blocking mode (a pipe, or a
// terminal left so by an earlier program). A read then fails with EAGAIN
// while no data has arrived yet, which is neither the end of the input nor
// an error: the console waits for the data instead.
#ifndef SEQLIST_CONSOLE_WAIT_POSIX_H
#define SEQLIST_CONSOLE_WAIT_POSIX_H

#include <poll.h>

#include <cerrno>

// Whether a read that failed with `error` found only that no data has
// arrived yet.
inline bool NoDataYet(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

// Waits, without spinning, until fd has data, its end, or an error to read.
inline void WaitForInput(int fd) {
  struct pollfd wanted = {};
  wanted.fd = fd;
  wanted.events = POLLIN;
  while (poll(&wanted, 1, -1) < 0 && errno == EINTR) {
  }
}

#endif
