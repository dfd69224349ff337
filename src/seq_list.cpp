#include "seq_list.h"

#include <optional>

#include "console.h"
#include "messages.h"

void InitList(ArrayList& L) { L.length = 0; }

void DestroyList(ArrayList& L) { static_cast<void>(L); }

void PutSeqList(ArrayList& L, int n) {
  // Written as a subtraction so that no int n can overflow the test.
  if (n > kBatchLimit - L.length) {
    ConsoleWrite(kSizeLimitExceeded);
    return;
  }
  ConsoleWrite(kBatchAnnouncement, {n});
  int stored = 0;
  for (int i = L.length; i < L.length + n; ++i) {
    // A fresh local for each element: a read that fails stores nothing.
    const std::optional<int> inputData = ConsoleAskInt(kElementPrompt, {i + 1});
    if (!inputData) {
      ConsoleWrite(kInputEnded, {stored});
      break;
    }
    L.data[i] = *inputData;
    ++stored;
  }
  L.length += stored;
}

int LengthList(ArrayList L) { return L.length; }

// The list is taken by reference, as the other lookups and updates take it.
// cppcheck-suppress constParameter
int PositionList(ArrayList& L, int index) {
  if (index < 1 || index > L.length) {
    ConsoleWrite(kNoSuchPosition);
    return kNoSuchElement;
  }
  return L.data[index - 1];
}

int InsertList(ArrayList& L, int index, int e) {
  if (index < 1 || index > L.length) {
    ConsoleWrite(kNoSuchPosition);
    return 0;
  }
  // Without this test the shift below would write past data.
  if (L.length >= kListCapacity) {
    ConsoleWrite(kSizeLimitExceeded);
    return 0;
  }
  for (int slot = L.length; slot >= index; --slot) {
    L.data[slot] = L.data[slot - 1];
  }
  L.data[index - 1] = e;
  ++L.length;
  ConsoleWrite(kInserted, {index, e});
  return 1;
}

void OutputSeqList(ArrayList L) {
  ConsoleWrite(kListingOpening);
  for (int i = 0; i < L.length - 1; ++i) {
    ConsoleWrite(kListingElement, {L.data[i]});
  }
  if (L.length > 0) {
    ConsoleWrite(kListingLastElement, {L.data[L.length - 1]});
  }
  ConsoleWrite(kListingClosing);
}
