// Test helpers: run the program's console code against memory streams, and
// spell expected output in readable Chinese.
#ifndef SEQLIST_TESTS_CONSOLE_CAPTURE_H
#define SEQLIST_TESTS_CONSOLE_CAPTURE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// Encodes UTF-8 text as GBK (see gbk.h). Fails the current test on a
// character that GBK lacks.
std::string Gbk(const std::string& utf8);

// Names each case of a value-parameterised table by its `name` field.
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& test) const {
    return test.param.name;
  }
};

// While alive, the console reads `input` and writes to memory.
class ConsoleCapture {
 public:
  explicit ConsoleCapture(std::string input = "");
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  // Everything written so far.
  std::string Output();
  // The input not consumed yet.
  std::string RemainingInput();

 private:
  std::string input_;
  std::FILE* in_ = nullptr;
  std::FILE* out_ = nullptr;
  char* out_buffer_ = nullptr;
  std::size_t out_size_ = 0;
};

#endif
