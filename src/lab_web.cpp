#include "lab_web.h"

#include <emscripten.h>

#include "list_operations_web.h"

namespace {

// Waits (Asyncify) for the student's next call: returns its operation's
// place in kOperations and puts its two arguments (0 for one it does not
// take) in taken[0] and [1], or returns -1 once the page has ended the lab
// (another run has begun). The parameter is not named `arguments`, which a
// JavaScript module may not bind.
// The body is JavaScript, which clang-format would lay out as C++.
// clang-format off
EM_ASYNC_JS(int, PortNextCall, (int* taken), {
  const call = await Module.port.nextCall();
  if (!call) return -1;
  HEAP32[taken >> 2] = call.args[0];
  HEAP32[(taken >> 2) + 1] = call.args[1];
  return call.operation;
});
// clang-format on

}  // namespace

void RunLab(ArrayList& L) {
  for (;;) {
    int arguments[2] = {};
    const int operation = PortNextCall(arguments);
    if (operation < 0 || operation >= kOperationCount + kFaultyVersionCount) {
      return;
    }
    if (operation >= kOperationCount) {
      static_cast<void>(
          CallFaultyVersion(operation - kOperationCount, L, arguments[0], arguments[1]));
      continue;
    }
    // Every result reaches the page through the recording, as the
    // demonstration's do.
    switch (static_cast<Operation>(operation)) {
      case Operation::kInitList:
        InitList(L);
        break;
      case Operation::kDestroyList:
        DestroyList(L);
        break;
      case Operation::kPutSeqList:
        PutSeqList(L, arguments[0]);
        break;
      case Operation::kLengthList:
        static_cast<void>(LengthList(L));
        break;
      case Operation::kPositionList:
        static_cast<void>(PositionList(L, arguments[0]));
        break;
      case Operation::kInsertList:
        static_cast<void>(InsertList(L, arguments[0], arguments[1]));
        break;
      case Operation::kOutputSeqList:
        OutputSeqList(L);
        break;
    }
  }
}
