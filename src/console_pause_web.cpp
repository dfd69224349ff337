// The pause in a browser: as the POSIX stand-in on a terminal, it says what
// the Windows command processor says and waits for one key press on the
// page; keys typed before it do not count, and nor does what the reader had
// taken of them and not read yet (the lab reads on after the pause).
#include <emscripten.h>

#include "console.h"
#include "console_read_ahead_web.h"
#include "messages.h"

namespace {

EM_ASYNC_JS(void, PortWaitForKey, (), { await Module.port.waitForKey(); });

}  // namespace

void ConsolePause() {
  ConsoleWrite(kPausePrompt);
  ConsoleDropReadAhead();
  PortWaitForKey();
  ConsoleWrite("\n");
}
