// The pause on POSIX systems. Their shells have no "pause" command, so the
// program stands in for it: it says what the Windows command processor says
// and, on a terminal, waits for one key press with echo and line editing
// off ("key mode"), and takes all of the bytes that the key sends, or the
// whole of a paste, which is one key to the pause.
//
// While it waits the terminal is out of its usual mode, so the modes are
// put back on every way out:
// - after the key;
// - from a handler, when a signal whose default action ends the program
//   arrives; the handler then lets the signal end the program as it would
//   have without the handler;
// - on Ctrl-Z (SIGTSTP), before the program stops; when it is continued in
//   the foreground (SIGCONT), key mode comes back and the wait goes on.
// A signal that the parent set to be ignored stays ignored, and a handler
// that someone else installed (a sanitizer's, say) is left in place.
#include <signal.h>  // NOLINT(modernize-deprecated-headers): sigaction is POSIX
#include <termios.h>
#include <time.h>  // NOLINT(modernize-deprecated-headers): clock_gettime is POSIX
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "console.h"
#include "console_key_posix.h"
#include "console_stdio.h"
#include "console_wait_posix.h"
#include "messages.h"

namespace {

// The signals whose default action ends the process (POSIX's "T" and "A"
// actions), those of the systems' own that do too, and the real-time ones.
bool EndsTheProgram(int signal_number) {
  static constexpr int kEnding[] = {
    SIGHUP,
    SIGINT,
    SIGQUIT,
    SIGILL,
    SIGTRAP,
    SIGABRT,
    SIGBUS,
    SIGFPE,
    SIGUSR1,
    SIGSEGV,
    SIGUSR2,
    SIGPIPE,
    SIGALRM,
    SIGTERM,
    SIGVTALRM,
    SIGPROF,
    SIGXCPU,
    SIGXFSZ,
    SIGSYS,
#if defined(SIGPOLL)
    SIGPOLL,  // SIGIO on Linux
#endif
#if defined(SIGSTKFLT)
    SIGSTKFLT,
#endif
#if defined(SIGPWR)
    SIGPWR,
#endif
#if defined(SIGEMT)
    SIGEMT,
#endif
  };
  if (std::any_of(std::begin(kEnding), std::end(kEnding),
                  [signal_number](int ending) { return ending == signal_number; })) {
    return true;
  }
#if defined(SIGRTMIN) && defined(SIGRTMAX)
  return signal_number >= SIGRTMIN && signal_number <= SIGRTMAX;
#else
  return false;
#endif
}

// Signal numbers run from 1 to below this.
#if defined(NSIG)
constexpr int kSignalLimit = NSIG;
#else
constexpr int kSignalLimit = 65;
#endif

// What the handlers need, set before any of them is installed.
// NOLINTBEGIN(*-avoid-non-const-global-variables)
int terminal_fd = -1;
struct termios saved_mode;
struct termios key_mode;
// NOLINTEND(*-avoid-non-const-global-variables)

// Installs `handler` for signal_number, blocking every other signal while
// it runs. Returns false and installs nothing when the signal is ignored
// or already handled, and remembers the old action in `previous`.
bool Install(int signal_number, void (*handler)(int), struct sigaction& previous) {
  if (sigaction(signal_number, nullptr, &previous) != 0 || (previous.sa_flags & SA_SIGINFO) != 0 ||
      previous.sa_handler != SIG_DFL) {
    return false;
  }
  struct sigaction action = {};
  action.sa_handler = handler;
  sigfillset(&action.sa_mask);
  return sigaction(signal_number, &action, nullptr) == 0;
}

void SetDefault(int signal_number) {
  struct sigaction fallback = {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal_number, &fallback, nullptr);
}

// A signal that ends the program: the modes go back, then the signal is
// raised again with its default action, which takes effect as soon as the
// handler returns and the signal is no longer blocked.
void RestoreAndEnd(int signal_number) {
  tcsetattr(terminal_fd, TCSANOW, &saved_mode);
  SetDefault(signal_number);
  raise(signal_number);
}

// Continued: key mode again, but only in the foreground. A program
// continued in the background leaves the terminal to the shell; reading
// there stops it (SIGTTIN) until it is brought to the foreground.
void EnterKeyModeAgain(int /*signal_number*/) {
  const int saved_errno = errno;
  if (tcgetpgrp(terminal_fd) == getpgrp()) {
    tcsetattr(terminal_fd, TCSANOW, &key_mode);
  }
  errno = saved_errno;
}

// Ctrl-Z: the modes go back and the program stops by the default action.
// Execution goes on here once it is continued, and key mode comes back. In
// a process group that no shell controls (an orphaned one), the system does
// not stop the program at all, and the wait just goes on.
void RestoreAndStop(int signal_number) {
  const int saved_errno = errno;
  tcsetattr(terminal_fd, TCSANOW, &saved_mode);
  SetDefault(signal_number);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, signal_number);
  // NOLINTBEGIN(concurrency-mt-unsafe): the program has one thread
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(signal_number);  // returns once the program is continued
  // cppcheck-suppress unreachableCode
  sigprocmask(SIG_BLOCK, &stop, nullptr);
  // NOLINTEND(concurrency-mt-unsafe)
  struct sigaction ignored_previous = {};
  Install(signal_number, RestoreAndStop, ignored_previous);
  EnterKeyModeAgain(signal_number);
  errno = saved_errno;
}

// How long each of a key's bytes may take to arrive after the one before
// it, and the most bytes a key is read to. Over ssh the rest has been seen
// to come up to 80 ms later, and on a slower link each byte apart. A key
// whose bytes come together ends the pause as soon as they are read; only
// a lone Esc waits this long, since no one can tell it from the start of a
// sequence whose rest is late.
constexpr std::int64_t kKeyRestMilliseconds = 200;
constexpr std::size_t kLongestKey = 16;
// How long the pause waits after a whole key for anything more, which
// would make it part of a paste.
constexpr std::int64_t kAfterKeyMilliseconds = 30;
// A paste is one key to the pause: it is taken until the input has been
// quiet this long. A terminal sends a long one in parts, and over a slow
// link with gaps between them.
constexpr std::int64_t kPasteQuietMilliseconds = 200;
constexpr std::size_t kPasteChunk = 4096;

std::int64_t MillisecondsNow() {
  constexpr std::int64_t kPerSecond = 1000;
  constexpr long kNanosecondsEach = 1000000;
  struct timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (static_cast<std::int64_t>(now.tv_sec) * kPerSecond) + (now.tv_nsec / kNanosecondsEach);
}

// Reads what fd has, at most `room` bytes, into `into`, adding to `count`.
// Returns false at the end of the input, on a read error, and when
// `deadline` (a time of MillisecondsNow, or -1 for none) passes first.
// Input left in non-blocking mode is waited for.
bool ReadMore(int fd, unsigned char* into, std::size_t room, std::size_t& count,
              std::int64_t deadline) {
  for (;;) {
    if (deadline >= 0) {
      const std::int64_t left = deadline - MillisecondsNow();
      const int ready = left > 0 ? WaitForInputWithin(fd, static_cast<int>(left)) : 0;
      if (ready < 0 && errno == EINTR) {
        continue;
      }
      if (ready <= 0) {
        return false;
      }
    }
    const ssize_t read_bytes = read(fd, into, room);
    if (read_bytes > 0) {
      count += static_cast<std::size_t>(read_bytes);
      return true;
    }
    if (read_bytes == 0) {
      return false;
    }
    if (NoDataYet(errno)) {
      if (deadline < 0) {
        WaitForInput(fd);
      }
    } else if (errno != EINTR) {
      return false;
    }
  }
}

// Whether anything more arrives at fd within `milliseconds`.
bool MoreWithin(int fd, std::int64_t milliseconds) {
  const std::int64_t deadline = MillisecondsNow() + milliseconds;
  for (;;) {
    const std::int64_t left = deadline - MillisecondsNow();
    const int ready = left > 0 ? WaitForInputWithin(fd, static_cast<int>(left)) : 0;
    if (ready >= 0 || errno != EINTR) {
      return ready > 0;
    }
  }
}

// Takes the rest of a paste: reads, and drops, whatever arrives until fd
// has been quiet for kPasteQuietMilliseconds (or ends).
void TakeThePaste(int fd) {
  unsigned char taken[kPasteChunk];
  std::size_t count = 0;
  while (ReadMore(fd, taken, sizeof taken, count, MillisecondsNow() + kPasteQuietMilliseconds)) {
    count = 0;
  }
}

// Reads one key press from fd: its first byte, for as long as it takes,
// and the rest of the key that byte begins, each byte within
// kKeyRestMilliseconds of the one before. Where more comes with the key (a
// paste, or keys typed with it), all of that is taken too, so that none of
// it is left to whoever reads the terminal next. Ends, too, at the end of
// the input or on a read error.
void ReadOneKey(int fd) {
  unsigned char key[kLongestKey] = {};
  std::size_t count = 0;
  if (!ReadMore(fd, key, kLongestKey, count, -1)) {
    return;
  }
  while (KeyLength(key, count) == 0 && count < kLongestKey &&
         ReadMore(fd, key + count, kLongestKey - count, count,
                  MillisecondsNow() + kKeyRestMilliseconds)) {
  }
  const std::size_t length = KeyLength(key, count);
  const bool more = length == 0 ? count == kLongestKey : count > length;
  if (more || (length != 0 && MoreWithin(fd, kAfterKeyMilliseconds))) {
    TakeThePaste(fd);
  }
}

void ShowPrompt() {
  ConsoleWrite(kPausePrompt);
  ConsoleFlush(ConsoleOutput());
}

// Shows the prompt and waits for one key press on the terminal at fd, all
// of the key's bytes. Keys typed before the prompt showed are discarded,
// and so is whatever came after the key. Key mode comes before the prompt,
// so that a key pressed as soon as the prompt shows counts.
void WaitForKey(int fd) {
  if (tcgetattr(fd, &saved_mode) != 0) {
    ShowPrompt();
    return;
  }
  terminal_fd = fd;
  key_mode = saved_mode;
  key_mode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  key_mode.c_cc[VMIN] = 1;
  key_mode.c_cc[VTIME] = 0;

  struct sigaction previous[kSignalLimit] = {};
  bool installed[kSignalLimit] = {};
  for (int signal_number = 1; signal_number < kSignalLimit; ++signal_number) {
    if (EndsTheProgram(signal_number)) {
      installed[signal_number] = Install(signal_number, RestoreAndEnd, previous[signal_number]);
    }
  }
  installed[SIGTSTP] = Install(SIGTSTP, RestoreAndStop, previous[SIGTSTP]);
  installed[SIGCONT] = Install(SIGCONT, EnterKeyModeAgain, previous[SIGCONT]);

  const bool in_key_mode = tcsetattr(fd, TCSAFLUSH, &key_mode) == 0;
  ShowPrompt();
  if (in_key_mode) {
    ReadOneKey(fd);
    tcsetattr(fd, TCSAFLUSH, &saved_mode);
  }

  for (int signal_number = 1; signal_number < kSignalLimit; ++signal_number) {
    if (installed[signal_number]) {
      sigaction(signal_number, &previous[signal_number], nullptr);
    }
  }
}

}  // namespace

void ConsolePause() {
  const int fd = fileno(ConsoleInput());
  if (fd >= 0 && isatty(fd) != 0) {
    WaitForKey(fd);
  } else {
    ShowPrompt();
  }
  ConsoleWrite("\n");
  ConsoleFlush(ConsoleOutput());
}
