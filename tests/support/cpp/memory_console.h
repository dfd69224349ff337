// Runs the program's console code against memory: what a test gives as
// input is read, and everything written is kept for the test to compare.
// Shared by the unit tests and the fuzz target; no test framework in it.
#ifndef SEQLIST_TESTS_SUPPORT_MEMORY_CONSOLE_H
#define SEQLIST_TESTS_SUPPORT_MEMORY_CONSOLE_H

#include <cstdio>
#include <string>
#include <string_view>

// While alive, the console reads `input` and writes to memory. Aborts when
// the C library cannot open the memory streams.
class MemoryConsole {
 public:
  explicit MemoryConsole(std::string_view input = {});
  ~MemoryConsole();
  MemoryConsole(const MemoryConsole&) = delete;
  MemoryConsole& operator=(const MemoryConsole&) = delete;

  // Everything written so far.
  std::string Output();
  // The input not consumed yet; consumes it.
  std::string RemainingInput();

 private:
  std::string input_;
  std::FILE* in_ = nullptr;
  std::FILE* out_ = nullptr;
  char* out_buffer_ = nullptr;
  std::size_t out_size_ = 0;
};

#endif
