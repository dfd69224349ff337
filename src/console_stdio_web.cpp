// The console's stdio in a browser (Emscripten): the page is the console,
// reached through its port (Module.port, web/port.js). The reader's bytes
// come from what the user types on the page, and the program's bytes go to
// the page as they are (GBK), which decodes them itself. The streams that
// the rest of the layer passes along are not used.
#include <emscripten.h>

#include <cstddef>
#include <cstdio>

#include "console_read_ahead_web.h"
#include "console_stdio.h"

namespace {

// Waits (Asyncify) until the page has input, then copies up to `capacity`
// of its bytes to `buffer`; returns how many, or 0 once the user has ended
// the input. Each wait unwinds and rewinds the program's stack, so the
// bytes come over as many at a time as the page holds: a pasted mebibyte
// takes a few hundred waits, not a million.
// The body is JavaScript, which clang-format would lay out as C++.
// clang-format off
EM_ASYNC_JS(int, PortRead, (unsigned char* buffer, int capacity), {
  const bytes = await Module.port.read(capacity);
  HEAPU8.set(bytes, buffer);
  return bytes.length;
});
// clang-format on

EM_JS(void, PortWrite, (const char* bytes, std::size_t size),
      { Module.port.write(HEAPU8.slice(bytes, bytes + size)); });

// What the page has handed over and the reader has not taken yet.
constexpr int kChunk = 4096;
// NOLINTBEGIN(*-avoid-non-const-global-variables,*-avoid-c-arrays)
unsigned char chunk[kChunk];
int chunk_size = 0;
int chunk_taken = 0;
// NOLINTEND(*-avoid-non-const-global-variables,*-avoid-c-arrays)

}  // namespace

int ConsoleNextByte(std::FILE* /*in*/) {
  if (chunk_taken == chunk_size) {
    chunk_size = PortRead(chunk, kChunk);
    chunk_taken = 0;
    if (chunk_size <= 0) {
      chunk_size = 0;
      return EOF;
    }
  }
  // NOLINTNEXTLINE(*-pro-bounds-constant-array-index): chunk_taken < chunk_size <= kChunk
  return chunk[chunk_taken++];
}

void ConsoleWriteBytes(std::FILE* /*out*/, const char* bytes, std::size_t size) {
  PortWrite(bytes, size);
}

// Every write goes to the page as it is made; the page draws them in
// batches (web/console.js).
void ConsoleFlush(std::FILE* /*out*/) {}

void ConsoleDropReadAhead() { chunk_taken = chunk_size; }
