#include "demonstration.h"

#include "console.h"
#include "messages.h"

int RunDemonstration(ArrayList& list) {
  InitList(list);
  // The count is 0 when the input ends before one is typed.
  const int size = ConsoleAskInt(kCountQuestion).value_or(0);
  PutSeqList(list, size);
  ConsoleWrite(kLengthReport, {LengthList(list)});
  OutputSeqList(list);
  // A refusal shows only as the list's own warning.
  static_cast<void>(InsertList(list, kInsertPosition, kInsertedElement));
  ConsoleWrite(kLengthReport, {LengthList(list)});
  OutputSeqList(list);
  DestroyList(list);
  ConsolePause();
  return 0;
}
