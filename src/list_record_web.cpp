// The recording of what the program does to its list, in a browser (the web
// build only; the list's sources are untouched).
//
// - Every store the list's operations make: the web build compiles
//   seq_list.cpp with -fsanitize-coverage=func,trace-stores, which calls
//   __sanitizer_cov_store4 before each 4-byte store. That callback is the
//   page's own (web/list_record.js), so that the store's own code offset
//   stands first in the call stack the page sees, where the build's line
//   table (web/program_source.py) turns it into the line of seq_list.cpp.
// - Every call of the seven operations: the web build links with --wrap for
//   each, so that the driver's calls come through here, where the page is
//   told of the call with its arguments and of its end.
// The page keeps only the stores into the run's one record.
#include <emscripten.h>

#include "seq_list.h"

namespace {

// The body is JavaScript, which clang-format would lay out as C++.
// clang-format off
EM_JS(void, PageEnter, (const char* name, int argument_count, int first, int second), {
  Module.seqlistPage.enterCall(UTF8ToString(name), [first, second].slice(0, argument_count));
});
// clang-format on

EM_JS(void, PageLeave, (int result), { Module.seqlistPage.leaveCall(result); });

}  // namespace

// The linker's names for the operations, as --wrap makes them: __real_X is
// the operation itself, __wrap_X what the callers reach.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
extern "C" {
void __real__Z8InitListR9ArrayList(ArrayList& L);
void __real__Z11DestroyListR9ArrayList(ArrayList& L);
void __real__Z10PutSeqListR9ArrayListi(ArrayList& L, int n);
int __real__Z10LengthList9ArrayList(ArrayList L);
int __real__Z12PositionListR9ArrayListi(ArrayList& L, int index);
int __real__Z10InsertListR9ArrayListii(ArrayList& L, int index, int e);
void __real__Z13OutputSeqList9ArrayList(ArrayList L);

void __wrap__Z8InitListR9ArrayList(ArrayList& L) {
  PageEnter("InitList", 0, 0, 0);
  __real__Z8InitListR9ArrayList(L);
  PageLeave(0);
}

void __wrap__Z11DestroyListR9ArrayList(ArrayList& L) {
  PageEnter("DestroyList", 0, 0, 0);
  __real__Z11DestroyListR9ArrayList(L);
  PageLeave(0);
}

void __wrap__Z10PutSeqListR9ArrayListi(ArrayList& L, int n) {
  PageEnter("PutSeqList", 1, n, 0);
  __real__Z10PutSeqListR9ArrayListi(L, n);
  PageLeave(0);
}

int __wrap__Z10LengthList9ArrayList(ArrayList L) {  // NOLINT(performance-unnecessary-value-param)
  PageEnter("LengthList", 0, 0, 0);
  const int length = __real__Z10LengthList9ArrayList(L);
  PageLeave(length);
  return length;
}

int __wrap__Z12PositionListR9ArrayListi(ArrayList& L, int index) {
  PageEnter("PositionList", 1, index, 0);
  const int element = __real__Z12PositionListR9ArrayListi(L, index);
  PageLeave(element);
  return element;
}

int __wrap__Z10InsertListR9ArrayListii(ArrayList& L, int index, int e) {
  PageEnter("InsertList", 2, index, e);
  const int inserted = __real__Z10InsertListR9ArrayListii(L, index, e);
  PageLeave(inserted);
  return inserted;
}

void __wrap__Z13OutputSeqList9ArrayList(
    ArrayList L) {  // NOLINT(performance-unnecessary-value-param)
  PageEnter("OutputSeqList", 0, 0, 0);
  __real__Z13OutputSeqList9ArrayList(L);
  PageLeave(0);
}
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
