/*
 * Swaps the console's streams for memory ones in the constructor and detaches them in the
 * destructor before closing them.
 */
#include "memory_console.h"

#include <cstdlib>

#include "console.h"

// The input is copied because fmemopen reads straight from input_, which must outlive in_.
MemoryConsole::MemoryConsole(std::string_view input) : input_(input) {
  // fmemopen refuses an empty buffer on some C libraries; an empty file
  // stands in for empty input.
  in_ = input_.empty() ? std::tmpfile() : fmemopen(input_.data(), input_.size(), "r");
  out_ = open_memstream(&out_buffer_, &out_size_);
  if (in_ == nullptr || out_ == nullptr) {
    std::fputs("MemoryConsole: cannot open the memory streams\n", stderr);
    std::abort();
  }
  ConsoleUseStreams(in_, out_);
}

MemoryConsole::~MemoryConsole() {
  ConsoleUseStreams(nullptr, nullptr);
  std::fclose(in_);
  std::fclose(out_);
  std::free(out_buffer_);
}

std::string MemoryConsole::Output() {
  std::fflush(out_);
  return std::string(out_buffer_, out_size_);
}

std::string MemoryConsole::RemainingInput() {
  std::string rest;
  // c stays an int so that a 0xFF byte is not mistaken for EOF.
  for (int c = std::getc(in_); c != EOF; c = std::getc(in_)) {
    rest.push_back(static_cast<char>(c));
  }
  return rest;
}
