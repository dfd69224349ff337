// Runs seqlist.exe on this program's console and reports the console's code
// pages: before it starts, while it waits, and after it has ended. It types
// the run's answers itself, as key presses into the console's input, which
// the program reads.
//
// usage: codepage_probe SEQLIST_EXE CODE_PAGE ENDING
//   CODE_PAGE  the console's code pages before the run
//   ENDING     key:       the answers, then a key at the pause
//              file:      as key, with the program's output in a file, not
//                         on the console
//              pipe:      as key, with the answers from a pipe, not from
//                         the console, whose end ends the pause
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Report(const char* when) {
  std::printf("code pages %s: output %u, input %u\n", when, GetConsoleOutputCP(), GetConsoleCP());
  std::fflush(stdout);
}

// Presses and lets go of each key of `text` on this console, "\r" as Enter.
void Press(const char* text) {
  HANDLE console = GetStdHandle(STD_INPUT_HANDLE);
  for (const char* c = text; *c != '\0'; ++c) {
    INPUT_RECORD keys[2] = {};
    for (int k = 0; k < 2; ++k) {
      keys[k].EventType = KEY_EVENT;
      keys[k].Event.KeyEvent.bKeyDown = k == 0 ? TRUE : FALSE;
      keys[k].Event.KeyEvent.wRepeatCount = 1;
      keys[k].Event.KeyEvent.wVirtualKeyCode =
          *c == '\r' ? VK_RETURN : static_cast<WORD>(VkKeyScanA(*c) & 0xFF);
      keys[k].Event.KeyEvent.uChar.UnicodeChar = static_cast<WCHAR>(*c);
    }
    DWORD written = 0;
    WriteConsoleInputW(console, keys, 2, &written);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: codepage_probe SEQLIST_EXE CODE_PAGE key|file|pipe\n", stderr);
    return 2;
  }
  const std::string ending = argv[3];
  const UINT code_page = static_cast<UINT>(std::strtoul(argv[2], nullptr, 10));
  SetConsoleOutputCP(code_page);
  SetConsoleCP(code_page);
  Report("before");

  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  HANDLE typing = nullptr;
  if (ending == "file") {
    startup.hStdOutput = CreateFileA("probe-output.txt", GENERIC_WRITE, 0, &inherited,
                                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  } else if (ending == "pipe") {
    HANDLE reading = nullptr;
    CreatePipe(&reading, &typing, &inherited, 0);
    SetHandleInformation(typing, HANDLE_FLAG_INHERIT, 0);
    startup.hStdInput = reading;
  }
  PROCESS_INFORMATION process = {};
  std::string command = std::string("\"") + argv[1] + "\"";
  if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                     &process) == 0) {
    std::fprintf(stderr, "codepage_probe: cannot run %s\n", argv[1]);
    return 2;
  }

  Sleep(2000);  // the program waits for the count by now
  if (typing != nullptr) {
    DWORD written = 0;
    WriteFile(typing, "1\n5\n", 4, &written, nullptr);
  } else {
    Press("1\r5\r");
  }
  Sleep(2000);  // and waits at its pause by now
  Report("during");
  if (typing != nullptr) {
    CloseHandle(typing);
  } else {
    Press("k");
  }
  WaitForSingleObject(process.hProcess, 30000);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  Report("after");
  std::printf("exit status %lu\n", static_cast<unsigned long>(status));
  return 0;
}
