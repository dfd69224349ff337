// The pause on POSIX systems. Their shells have no "pause" command, so the
// program stands in for it: it says what the Windows command processor says
// and, on a terminal, waits for one key press with echo off.
//
// While it waits the terminal is out of its usual mode, so it is put back on
// every way out: after the key, and from a handler when Ctrl-C, Ctrl-\,
// SIGTERM or SIGHUP ends the wait. The handler then lets the signal end the
// program as it would have without the handler.
#include <signal.h>  // NOLINT(modernize-deprecated-headers): sigaction is POSIX
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "console.h"
#include "console_stdio.h"
#include "messages.h"

namespace {

constexpr int kRestoredSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
constexpr int kSignalCount = sizeof kRestoredSignals / sizeof kRestoredSignals[0];

// What the handler needs, set before the handler is installed.
int terminal_fd = -1;       // NOLINT(*-avoid-non-const-global-variables)
struct termios saved_mode;  // NOLINT(*-avoid-non-const-global-variables)

void RestoreTerminalAndDie(int signal_number) {
  tcsetattr(terminal_fd, TCSANOW, &saved_mode);
  // Default action, then raise it again: the program ends by this signal.
  struct sigaction fallback = {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal_number, &fallback, nullptr);
  raise(signal_number);
}

// Waits for one byte from the terminal at fd, with echo and line editing off.
// Keys typed before the wait are discarded, and so is whatever else the key
// sent (the rest of an arrow key's sequence, say).
void WaitForKey(int fd) {
  if (tcgetattr(fd, &saved_mode) != 0) {
    return;
  }
  terminal_fd = fd;

  struct sigaction previous[kSignalCount];
  bool installed[kSignalCount] = {};
  for (int i = 0; i < kSignalCount; ++i) {
    sigaction(kRestoredSignals[i], nullptr, &previous[i]);
    if (previous[i].sa_handler == SIG_IGN) {
      continue;  // an ignored signal (nohup, say) stays ignored
    }
    struct sigaction handler = {};
    handler.sa_handler = RestoreTerminalAndDie;
    sigemptyset(&handler.sa_mask);
    installed[i] = sigaction(kRestoredSignals[i], &handler, nullptr) == 0;
  }

  struct termios key_mode = saved_mode;
  key_mode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  key_mode.c_cc[VMIN] = 1;
  key_mode.c_cc[VTIME] = 0;
  if (tcsetattr(fd, TCSAFLUSH, &key_mode) == 0) {
    unsigned char key = 0;
    while (read(fd, &key, 1) < 0 && errno == EINTR) {
    }
    tcsetattr(fd, TCSAFLUSH, &saved_mode);
  }

  for (int i = 0; i < kSignalCount; ++i) {
    if (installed[i]) {
      sigaction(kRestoredSignals[i], &previous[i], nullptr);
    }
  }
}

}  // namespace

void ConsolePause() {
  std::FILE* out = ConsoleOutput();
  ConsoleWrite(kPausePrompt);
  ConsoleFlush(out);
  const int fd = fileno(ConsoleInput());
  if (fd >= 0 && isatty(fd) != 0) {
    WaitForKey(fd);
  }
  ConsoleWrite("\n");
  ConsoleFlush(out);
}
