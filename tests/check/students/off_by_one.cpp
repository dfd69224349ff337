// A student's list whose insertion stops its shift one element short: the
// element at the position is overwritten, not moved.
#include "console.h"
#include "messages.h"
#include "seq_list.h"

void InitList(ArrayList &L) { L.length = 0; }

void DestroyList(ArrayList &) {}

void PutSeqList(ArrayList &L, int n) {
  if (L.length > kBatchLimit - n) {
    ConsoleWrite(kSizeLimitExceeded);
    return;
  }
  ConsoleWrite(kBatchAnnouncement, {n});
  int k;
  for (k = 0; k < n; k++) {
    auto value = ConsoleAskInt(kElementPrompt, {L.length + k + 1});
    if (!value.has_value()) {
      ConsoleWrite(kInputEnded, {k});
      break;
    }
    L.data[L.length + k] = value.value();
  }
  L.length += k;
}

int LengthList(ArrayList L) { return L.length; }

int PositionList(ArrayList &L, int index) {
  if (index >= 1 && index <= L.length) return L.data[index - 1];
  ConsoleWrite(kNoSuchPosition);
  return kNoSuchElement;
}

int InsertList(ArrayList &L, int index, int e) {
  if (index < 1 || index > L.length) {
    ConsoleWrite(kNoSuchPosition);
    return 0;
  }
  if (L.length >= kListCapacity) {
    ConsoleWrite(kSizeLimitExceeded);
    return 0;
  }
  for (int i = L.length; i > index; i--) L.data[i] = L.data[i - 1];
  L.data[index - 1] = e;
  L.length = L.length + 1;
  ConsoleWrite(kInserted, {index, e});
  return 1;
}

void OutputSeqList(ArrayList L) {
  ConsoleWrite(kListingOpening);
  for (int i = 0; i + 1 < L.length; i++) ConsoleWrite(kListingElement, {L.data[i]});
  if (L.length != 0) ConsoleWrite(kListingLastElement, {L.data[L.length - 1]});
  ConsoleWrite(kListingClosing);
}
