/*
 * Lends the console a pair of memory streams for the length of a test and encodes readable
 * expected text as GBK.
 */
#include "console_capture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "console.h"
#include "gbk.h"

std::string Gbk(const std::string& utf8) {
  std::string gbk;
  if (!EncodeGbk(utf8, gbk)) {
    ADD_FAILURE() << "not encodable in GBK: " << utf8;
  }
  return gbk;
}

ConsoleCapture::ConsoleCapture(std::string input) : input_(std::move(input)) {
  // fmemopen refuses an empty buffer on some C libraries; an empty file
  // stands in for empty input.
  in_ = input_.empty() ? std::tmpfile() : fmemopen(input_.data(), input_.size(), "r");
  out_ = open_memstream(&out_buffer_, &out_size_);
  if (in_ == nullptr || out_ == nullptr) {
    std::abort();
  }
  ConsoleUseStreams(in_, out_);
}

ConsoleCapture::~ConsoleCapture() {
  ConsoleUseStreams(nullptr, nullptr);
  std::fclose(in_);
  std::fclose(out_);
  // open_memstream leaves the buffer to its caller, and fclose can still write to it, so it is
  // freed after the close.
  std::free(out_buffer_);
}

std::string ConsoleCapture::Output() {
  // out_buffer_ and out_size_ are current only after a flush.
  std::fflush(out_);
  return std::string(out_buffer_, out_size_);
}

std::string ConsoleCapture::RemainingInput() {
  std::string rest;
  for (int c = std::getc(in_); c != EOF; c = std::getc(in_)) {
    rest.push_back(static_cast<char>(c));
  }
  return rest;
}
