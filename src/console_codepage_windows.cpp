// The console's input code page on Windows, private to the console layer.
//
// What the program writes needs no code page: a console gets characters
// (console_stdio_windows.cpp). What it reads does: a console hands the
// typed characters over as bytes in its input code page. The program reads
// only digits, signs and blanks, which are the same bytes in every code
// page a console takes, but on a console whose input code page is UTF-8
// (65001) Windows has long returned no bytes at all for a character
// outside ASCII, and a typed 五 would read as the end of the input. So
// while the program reads a console, its input code page is GBK's (936),
// the program's own, as on a Chinese Windows: every character typed
// arrives as its GBK bytes, or as "?" where GBK lacks it. The code page it
// had is put back at every end: when the program returns, and on Ctrl-C,
// Ctrl-Break, closing the window, logging off or shutting down.
//
// Only a console on standard input is touched; nor one at 936 already.
#include <windows.h>

#include "console_codepage_windows.h"

namespace {

constexpr UINT kGbk = 936;

// The code page to put back; 0 where nothing was changed. Set before the
// control handler is installed, read by it on another thread afterwards.
// NOLINTNEXTLINE(*-avoid-non-const-global-variables)
UINT previous_input = 0;

void PutBack() {
  if (previous_input != 0) {
    SetConsoleCP(previous_input);
  }
}

// Every console event ends the program by the default handling that comes
// next (FALSE); the code page goes back first.
BOOL WINAPI PutBackOnEvent(DWORD /*event*/) {
  PutBack();
  return FALSE;
}

// Switches for as long as it lives.
class GbkForTheRun {
 public:
  GbkForTheRun() {
    DWORD mode = 0;
    if (GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) == 0) {
      return;  // the input is a file or a pipe
    }
    const UINT input = GetConsoleCP();
    if (input != 0 && input != kGbk && SetConsoleCP(kGbk) != 0) {
      previous_input = input;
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
  // Made on the first call, which comes before the program's first write,
  // and so before its first read; ended when the program exits.
  static const GbkForTheRun gbk_for_the_run;
}
