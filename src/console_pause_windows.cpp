// The pause on Windows: the command processor's own "pause" command.
#include <cstdlib>

#include "console.h"
#include "console_stdio.h"

void ConsolePause() {
  // When standard output is a pipe or a file the C library keeps the
  // program's output in a buffer that the command processor cannot see;
  // without this it would print its text first.
  ConsoleFlush(ConsoleOutput());
  // The command processor is the point here: its "pause" is what Windows
  // users of such programs know. The command is fixed; nothing of the
  // user's reaches it.
  static_cast<void>(std::system("pause"));  // NOLINT(cert-env33-c,concurrency-mt-unsafe)
}
