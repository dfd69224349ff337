// A student's list whose insertion counts its shift the wrong way: it
// writes on past the record until the program is stopped.
#include "console.h"
#include "messages.h"
#include "seq_list.h"

void InitList(ArrayList& L) { L.length = 0; }

void DestroyList(ArrayList& L) { (void)L; }

void PutSeqList(ArrayList& L, int n) {
  if (n > kBatchLimit - L.length) {
    ConsoleWrite(kSizeLimitExceeded);
    return;
  }
  ConsoleWrite(kBatchAnnouncement, {n});
  int got = 0;
  while (got < n) {
    std::optional<int> x = ConsoleAskInt(kElementPrompt, {L.length + got + 1});
    if (!x) {
      ConsoleWrite(kInputEnded, {got});
      break;
    }
    L.data[L.length + got] = *x;
    got++;
  }
  L.length = L.length + got;
}

int LengthList(ArrayList L) { return L.length; }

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
  if (L.length == kListCapacity) {
    ConsoleWrite(kSizeLimitExceeded);
    return 0;
  }
  for (int j = L.length; j >= index; j++) {
    L.data[j] = L.data[j - 1];
  }
  L.data[index - 1] = e;
  L.length++;
  ConsoleWrite(kInserted, {index, e});
  return 1;
}

void OutputSeqList(ArrayList L) {
  ConsoleWrite(kListingOpening);
  for (int i = 0; i < L.length; i++) {
    if (i == L.length - 1) {
      ConsoleWrite(kListingLastElement, {L.data[i]});
    } else {
      ConsoleWrite(kListingElement, {L.data[i]});
    }
  }
  ConsoleWrite(kListingClosing);
}
