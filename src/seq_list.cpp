#include "seq_list.h"

#include "console.h"
#include "messages.h"

// Makes L an empty list. Only the length is set: the slots keep whatever they
// held, since nothing reads a slot at or above the length.
void InitList(ArrayList& L) { L.length = 0; }

// Ends L's life as a list. The record owns no resource, so there is nothing to
// release; its memory stays with whoever declared it.
void DestroyList(ArrayList& L) { static_cast<void>(L); }

// Appends n elements read from the console, prompting for each one with its
// position in the whole list.
//
// Refusal: when the list would hold more than kBatchLimit elements, prints
// the size warning and reads nothing; the list is unchanged. A negative n
// is announced and reads nothing; the list is unchanged.
// An invalid token is warned about and asked for again (see ConsoleAskInt).
// When the input ends inside the batch, the elements read so far are kept,
// the length grows by exactly that number and the end is reported.
void PutSeqList(ArrayList& L, int n) {
  // Written as a subtraction so that no int n can overflow the test.
  if (n > kBatchLimit - L.length) {
    ConsoleWrite(kBatchTooLarge);
    return;
  }
  ConsoleWrite(kBatchAnnouncement, n);
  int stored = 0;
  for (int i = L.length; i < L.length + n; ++i) {
    int inputData = 0;
    if (!ConsoleAskInt(kElementPrompt, i + 1, inputData)) {
      ConsoleWrite(kInputEnded, stored);
      break;
    }
    L.data[i] = inputData;
    ++stored;
  }
  L.length += stored;
}

// Returns the number of elements in L.
int LengthList(ArrayList L) { return L.length; }

// Returns the element at position index (1 .. length).
//
// Refusal: any other position prints the access warning and returns
// kNoSuchElement, which is also an ordinary element value. The list is never
// changed.
// The list is taken by reference, as the other lookups and updates take it.
// cppcheck-suppress constParameter
int PositionList(ArrayList& L, int index) {
  if (index < 1 || index > L.length) {
    ConsoleWrite(kNoSuchPosition);
    return kNoSuchElement;
  }
  return L.data[index - 1];
}

// Inserts e so that it becomes the element at position index, moving the
// elements from there on one place toward the end, and reports the insertion.
// Returns 1.
//
// Refusal: a position outside 1 .. length prints the access warning (so
// nothing can be appended, and an empty list refuses every position); a full
// list prints the size warning. Both return 0 and leave the list unchanged.
int InsertList(ArrayList& L, int index, int e) {
  if (index < 1 || index > L.length) {
    ConsoleWrite(kNoSuchPosition);
    return 0;
  }
  if (L.length >= kListCapacity) {
    ConsoleWrite(kBatchTooLarge);
    return 0;
  }
  for (int slot = L.length; slot >= index; --slot) {
    L.data[slot] = L.data[slot - 1];
  }
  L.data[index - 1] = e;
  ++L.length;
  ConsoleWrite(kInserted, index, e);
  return 1;
}

// Prints L on one line: "[ 1 2 3 ]" after the list's caption. An empty list
// prints the caption and the brackets with nothing between them. The list is
// a copy and is not changed.
void OutputSeqList(ArrayList L) {
  ConsoleWrite(kListingOpening);
  for (int i = 0; i < L.length - 1; ++i) {
    ConsoleWrite(kListingElement, L.data[i]);
  }
  if (L.length > 0) {
    ConsoleWrite(kListingLastElement, L.data[L.length - 1]);
  }
  ConsoleWrite(kListingClosing);
}
