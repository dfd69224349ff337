// The number reader's byte source, private to the console layer.
//
// The reader takes its input one byte at a time, and getc's locking of the
// stream on every call would cost more than the reader itself. The program
// has one thread, so it asks the C library for the unlocked form, which each
// platform spells its own way.
#ifndef SEQLIST_CONSOLE_BYTE_H
#define SEQLIST_CONSOLE_BYTE_H

#include <cstdio>

// The next byte of `in` as an unsigned char, or EOF.
inline int ConsoleNextByte(std::FILE* in) {
#if defined(_WIN32)
  return _getc_nolock(in);
#else
  return getc_unlocked(in);  // NOLINT(concurrency-mt-unsafe): one thread
#endif
}

#endif
