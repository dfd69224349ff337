// The console's stdio on Windows. MinGW-w64's msvcrt.dll offers only the
// unlocked byte fetch; the writes take the lock.
//
// Output to a console goes out as characters, not bytes: each text is
// converted from GBK's code page (936) to UTF-16 and written with
// WriteConsoleW, so that every console shows the Chinese whatever its
// output code page is (437 on a Western Windows, 65001 where UTF-8 was
// chosen, Wine's console on a UTF-8 terminal), as Python's console output
// has done since PEP 528. Output to a file or a pipe is the program's GBK
// bytes, unchanged, through stdio.
#include <windows.h>

#include <cstddef>
#include <cstdio>

#include "console_codepage_windows.h"
#include "console_stdio.h"

namespace {

constexpr UINT kGbk = 936;

// The console that `out` writes to, or nullptr where it writes to a file or
// a pipe (or is another stream than standard output); looked up once.
HANDLE ConsoleOf(const std::FILE* out) {
  if (out != stdout) {
    return nullptr;
  }
  // NOLINTNEXTLINE(*-avoid-non-const-global-variables): a handle, written once
  static void* const console = [] {
    HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0 ? handle : nullptr;
  }();
  return console;
}

// Writes `size` GBK bytes to `console` as characters. A double-byte
// character is never cut: one whose first byte ends a write waits in
// `pending_lead` for the next write, which brings its second byte.
void WriteCharacters(HANDLE console, const char* bytes, std::size_t size) {
  // NOLINTNEXTLINE(*-avoid-non-const-global-variables)
  static char pending_lead = 0;
  constexpr std::size_t kPiece = 256;
  char piece[kPiece + 1];
  wchar_t characters[kPiece + 1];
  while (size > 0) {
    std::size_t length = 0;
    std::size_t taken = 0;
    if (pending_lead != 0) {
      piece[length++] = pending_lead;
      piece[length++] = bytes[taken++];  // which may look like a first byte too
      pending_lead = 0;
    }
    // Whole characters only: a first byte of two goes with its second.
    while (taken < size && length < kPiece) {
      if (IsDBCSLeadByteEx(kGbk, static_cast<BYTE>(bytes[taken])) != 0) {
        if (taken + 1 == size) {
          pending_lead = bytes[taken++];
          break;
        }
        if (length + 2 > kPiece) {
          break;
        }
        piece[length++] = bytes[taken++];
      }
      piece[length++] = bytes[taken++];
    }
    bytes += taken;
    size -= taken;
    const int count = MultiByteToWideChar(kGbk, 0, piece, static_cast<int>(length), characters,
                                          static_cast<int>(kPiece + 1));
    for (int written_so_far = 0; written_so_far < count;) {
      DWORD written = 0;
      if (WriteConsoleW(console, characters + written_so_far,
                        static_cast<DWORD>(count - written_so_far), &written, nullptr) == 0 ||
          written == 0) {
        return;  // the console is gone: the rest is lost, as with stdio
      }
      written_so_far += static_cast<int>(written);
    }
  }
}

}  // namespace

int ConsoleNextByte(std::FILE* in) { return _getc_nolock(in); }

void ConsoleWriteBytes(std::FILE* out, const char* bytes, std::size_t size) {
  ConsoleUseGbk();
  if (HANDLE console = ConsoleOf(out)) {
    WriteCharacters(console, bytes, size);
  } else {
    std::fwrite(bytes, 1, size, out);
  }
}

void ConsoleFlush(std::FILE* out) { std::fflush(out); }
