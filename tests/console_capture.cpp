#include "console_capture.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdlib>

#include "console.h"

std::string Gbk(const std::string& utf8) {
  iconv_t cd = iconv_open("GBK", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "iconv has no GBK";
    return {};
  }
  std::string in = utf8;
  std::string out(in.size() * 2 + 1, '\0');
  char* in_ptr = in.data();
  std::size_t in_left = in.size();
  char* out_ptr = out.data();
  std::size_t out_left = out.size();
  if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1)) {
    ADD_FAILURE() << "not encodable in GBK: " << utf8;
  }
  iconv_close(cd);
  out.resize(out.size() - out_left);
  return out;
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
  std::free(out_buffer_);
}

std::string ConsoleCapture::Output() {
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
