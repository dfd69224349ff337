// The pause in a browser: as the POSIX stand-in on a terminal, it says what
// the Windows command processor says and waits for one key press on the
// page; keys typed before it do not count.
#include <emscripten.h>

#include "console.h"
#include "messages.h"

namespace {

EM_ASYNC_JS(void, PageWaitForKey, (), { await Module.seqlistPage.waitForKey(); });

}  // namespace

void ConsolePause() {
  ConsoleWrite(kPausePrompt);
  PageWaitForKey();
  ConsoleWrite("\n");
}
