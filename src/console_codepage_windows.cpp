// The console's code page on Windows, private to the console layer.
//
// The program's texts are GBK (code page 936), the code page of a Chinese
// Windows console. On a console set to another one (437 or 850 on a Western
// Windows, 65001 where UTF-8 was chosen), the Chinese would show as other
// characters, so the console is switched to 936 for the run, and the code
// pages it had are put back at every end: when the program returns, and on
// Ctrl-C, Ctrl-Break, closing the window, logging off or shutting down.
//
// Only a console is touched. With standard output in a file or a pipe the
// bytes are the same whatever the code page, and nothing is changed; nor on
// a console that is at 936 already.
#include <windows.h>

#include "console_stdio.h"

namespace {

constexpr UINT kGbk = 936;

// The code pages to put back; 0 where nothing was changed. Set before the
// control handler is installed, read by it on another thread afterwards.
// NOLINTBEGIN(*-avoid-non-const-global-variables)
UINT previous_output = 0;
UINT previous_input = 0;
// NOLINTEND(*-avoid-non-const-global-variables)

void PutBack() {
  if (previous_output != 0) {
    SetConsoleOutputCP(previous_output);
  }
  if (previous_input != 0) {
    SetConsoleCP(previous_input);
  }
}

// Every console event ends the program by the default handling that comes
// next (FALSE); the code pages go back first.
BOOL WINAPI PutBackOnEvent(DWORD /*event*/) {
  PutBack();
  return FALSE;
}

// Switches for as long as it lives.
class GbkForTheRun {
 public:
  GbkForTheRun() {
    DWORD mode = 0;
    if (GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) == 0) {
      return;  // no console
    }
    const UINT output = GetConsoleOutputCP();
    const UINT input = GetConsoleCP();
    if (output != 0 && output != kGbk && SetConsoleOutputCP(kGbk) != 0) {
      previous_output = output;
    }
    if (input != 0 && input != kGbk && SetConsoleCP(kGbk) != 0) {
      previous_input = input;
    }
    if (previous_output != 0 || previous_input != 0) {
      SetConsoleCtrlHandler(PutBackOnEvent, TRUE);
    }
  }
  ~GbkForTheRun() { PutBack(); }
  GbkForTheRun(const GbkForTheRun&) = delete;
  GbkForTheRun& operator=(const GbkForTheRun&) = delete;
  GbkForTheRun(GbkForTheRun&&) = delete;
  GbkForTheRun& operator=(GbkForTheRun&&) = delete;
};

}  // namespace

void ConsoleUseGbk() {
  // Made on the first call, which comes before the program's first write;
  // ended when the program exits.
  static const GbkForTheRun gbk_for_the_run;
}
