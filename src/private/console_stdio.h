// The C library's stdio as the console layer uses it, private to the layer.
// Each platform spells it its own way (console_stdio_posix.cpp,
// console_stdio_windows.cpp; console_stdio_web.cpp, where the page stands in
// for stdio); what only one platform has is in a header of its own
// (console_codepage_windows.h, console_read_ahead_web.h). The program has
// one thread, so where the C library offers calls without the stream's
// lock, these use them; taking the lock on every byte and every message
// would cost more than the reading and writing themselves.
#ifndef SEQLIST_CONSOLE_STDIO_H
#define SEQLIST_CONSOLE_STDIO_H

#include <cstddef>
#include <cstdio>

// The next byte of `in` as an unsigned char, or EOF at the end of the input
// or on a read error.
int ConsoleNextByte(std::FILE* in);

// Writes the `size` bytes at `bytes` to `out`, all of them unless the
// stream fails for good. A side may keep them in the stream's buffer until
// ConsoleFlush, or write them at once (POSIX, where the output may be
// non-blocking: it waits for room rather than losing bytes).
void ConsoleWriteBytes(std::FILE* out, const char* bytes, std::size_t size);

// Writes out what the buffer of `out` holds, if anything.
void ConsoleFlush(std::FILE* out);

#endif
