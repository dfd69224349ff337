// The yardstick for seqlist's cost: the same demonstration written the plain
// C stdio way, with printf and scanf("%d") and no checks, for well-formed
// input only. It shares the program's texts and numbers and nothing else. The texts are
// handed to printf as its formats, as such a program does.
#include <cstdio>

#include "demonstration.h"
#include "messages.h"
#include "seq_list.h"

#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif

namespace {

int data[kListCapacity];
int length = 0;

void PrintList() {
  std::printf("%s", kListingOpening.data());
  for (int i = 0; i < length - 1; ++i) {
    std::printf("%d ", data[i]);
  }
  if (length > 0) {
    std::printf("%d", data[length - 1]);
  }
  std::printf(" ]\n");
}

}  // namespace

int main() {
  int size = 0;
  std::printf("%s", kCountQuestion.data());
  if (std::scanf("%d", &size) != 1 || size < 0 || size > kBatchLimit) {
    return 1;
  }
  std::printf(kBatchAnnouncement.data(), size);
  for (int i = 0; i < size; ++i) {
    std::printf(kElementPrompt.data(), i + 1);
    if (std::scanf("%d", &data[i]) != 1) {
      return 1;
    }
  }
  length = size;
  std::printf(kLengthReport.data(), length);
  PrintList();
  if (length >= kInsertPosition) {
    for (int slot = length; slot >= kInsertPosition; --slot) {
      data[slot] = data[slot - 1];
    }
    data[kInsertPosition - 1] = kInsertedElement;
    ++length;
    std::printf(kInserted.data(), kInsertPosition, kInsertedElement);
  } else {
    std::printf("%s", kNoSuchPosition.data());
  }
  std::printf(kLengthReport.data(), length);
  PrintList();
  std::printf("%s\n", kPausePrompt.data());
  return 0;
}
