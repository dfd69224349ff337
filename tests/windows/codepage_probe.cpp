// Runs seqlist.exe on this program's console and reports the console's code
// pages: before it starts, while it waits at its pause, and after it has
// ended. It types the run's answers itself, through a pipe.
//
// usage: codepage_probe SEQLIST_EXE CODE_PAGE ENDING
//   CODE_PAGE  the console's code pages before the run
//   ENDING     key:   a key ends the pause
//              file:  as key, with the program's output in a file, not on
//                     the console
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

void Type(HANDLE pipe, const char* text) {
  DWORD written = 0;
  WriteFile(pipe, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: codepage_probe SEQLIST_EXE CODE_PAGE key|file\n", stderr);
    return 2;
  }
  const std::string ending = argv[3];
  const UINT code_page = static_cast<UINT>(std::strtoul(argv[2], nullptr, 10));
  SetConsoleOutputCP(code_page);
  SetConsoleCP(code_page);
  Report("before");

  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  HANDLE input = nullptr;
  HANDLE typing = nullptr;
  CreatePipe(&input, &typing, &inherited, 0);
  SetHandleInformation(typing, HANDLE_FLAG_INHERIT, 0);
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (ending == "file") {
    output = CreateFileA("probe-output.txt", GENERIC_WRITE, 0, &inherited, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process = {};
  std::string command = std::string("\"") + argv[1] + "\"";
  if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                     &process) == 0) {
    std::fprintf(stderr, "codepage_probe: cannot run %s\n", argv[1]);
    return 2;
  }
  CloseHandle(input);

  Type(typing, "1\n5\n");
  Sleep(3000);  // the run is at its pause by now
  Report("during");
  Type(typing, "k\n");
  CloseHandle(typing);
  WaitForSingleObject(process.hProcess, 30000);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  Report("after");
  std::printf("exit status %lu\n", static_cast<unsigned long>(status));
  return 0;
}
