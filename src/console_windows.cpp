// The pause on Windows: the command processor's own "pause" command.
#include <cstdlib>

#include "console.h"

void ConsolePause() {
  // When standard output is a pipe or a file the C library keeps the
  // program's output in a buffer that the command processor cannot see;
  // without this it would print its text first.
  std::fflush(ConsoleOutput());
  static_cast<void>(std::system("pause"));
}
