// The console's stdio in a browser (Emscripten): the page is the console.
// The reader's bytes come from what the user types on the page, and the
// program's bytes go to the page as they are (GBK), which decodes them
// itself. The streams that the rest of the layer passes along are not used.
#include <emscripten.h>

#include <cstdio>

#include "console_stdio.h"

namespace {

// The page's next input byte, waited for (Asyncify); -1 once the user has
// ended the input.
EM_ASYNC_JS(int, PageNextByte, (), { return await Module.seqlistPage.nextByte(); });

EM_JS(void, PageWrite, (const char* bytes, std::size_t size),
      { Module.seqlistPage.write(HEAPU8.slice(bytes, bytes + size)); });

}  // namespace

int ConsoleNextByte(std::FILE* /*in*/) {
  const int byte = PageNextByte();
  return byte < 0 ? EOF : byte;
}

void ConsoleWriteBytes(std::FILE* /*out*/, const char* bytes, std::size_t size) {
  PageWrite(bytes, size);
}

// The page shows every write at once.
void ConsoleFlush(std::FILE* /*out*/) {}
