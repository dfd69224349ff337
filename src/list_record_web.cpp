// The recording of what the program does to its list, in a browser (the web
// build only; the list's sources are untouched).
//
// - Every store the list's operations make: the web build compiles
//   seq_list.cpp with -fsanitize-coverage=trace-pc-guard,trace-stores. The
//   compiler then calls __sanitizer_cov_trace_pc_guard at the start of each
//   basic block and __sanitizer_cov_store4 before each 4-byte store; both
//   are the page's own (web/list_record.js), which passes them to the port.
//   The build's table (web/program_source.py) gives the source line of each
//   store of each block, so the page knows the line of every store.
// - Every call of the list's operations: the web build links with --wrap for
//   each wrapper below (web/CMakeLists.txt reads their names from this
//   file), so that every call, the driver's and the lab's, comes through
//   here, where the page is told of the call with its arguments and of its
//   end, with the result where the operation has one.
// - Every call of the faulty versions of InsertList (CallFaultyVersion), as
//   an operation's, after the seven.
// The page keeps only the stores into the run's one record.
#include <emscripten.h>

#include <cstddef>

#include "list_operations_web.h"
#include "seq_list.h"

namespace {

// The body is JavaScript, which clang-format would lay out as C++.
// clang-format off
EM_JS(void, PortEnter, (Operation operation, int argument_count, int first, int second), {
  Module.port.enter(operation, [first, second].slice(0, argument_count));
});

EM_JS(void, PortLeave, (int has_result, int result), {
  Module.port.leave(has_result ? result : undefined);
});
// clang-format on

// Reports the call's end when it goes out of scope, with the result given.
class Call {
 public:
  explicit Call(Operation operation, int argument_count = 0, int first = 0, int second = 0) {
    PortEnter(operation, argument_count, first, second);
  }
  ~Call() { PortLeave(has_result_, result_); }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;
  Call(Call&&) = delete;
  Call& operator=(Call&&) = delete;

  int Returns(int result) {
    has_result_ = 1;
    result_ = result;
    return result;
  }

 private:
  int has_result_ = 0;
  int result_ = 0;
};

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
  const Call call(Operation::kInitList);
  __real__Z8InitListR9ArrayList(L);
}

void __wrap__Z11DestroyListR9ArrayList(ArrayList& L) {
  const Call call(Operation::kDestroyList);
  __real__Z11DestroyListR9ArrayList(L);
}

void __wrap__Z10PutSeqListR9ArrayListi(ArrayList& L, int n) {
  const Call call(Operation::kPutSeqList, 1, n);
  __real__Z10PutSeqListR9ArrayListi(L, n);
}

int __wrap__Z10LengthList9ArrayList(ArrayList L) {  // NOLINT(performance-unnecessary-value-param)
  Call call(Operation::kLengthList);
  return call.Returns(__real__Z10LengthList9ArrayList(L));
}

int __wrap__Z12PositionListR9ArrayListi(ArrayList& L, int index) {
  Call call(Operation::kPositionList, 1, index);
  return call.Returns(__real__Z12PositionListR9ArrayListi(L, index));
}

int __wrap__Z10InsertListR9ArrayListii(ArrayList& L, int index, int e) {
  Call call(Operation::kInsertList, 2, index, e);
  return call.Returns(__real__Z10InsertListR9ArrayListii(L, index, e));
}

void __wrap__Z13OutputSeqList9ArrayList(
    ArrayList L) {  // NOLINT(performance-unnecessary-value-param)
  const Call call(Operation::kOutputSeqList);
  __real__Z13OutputSeqList9ArrayList(L);
}
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)

int CallFaultyVersion(int version, ArrayList& L, int index, int e) {
  Call call(static_cast<Operation>(kOperationCount + version), 2, index, e);
  return call.Returns(kFaultyVersions[static_cast<std::size_t>(version)].function(L, index, e));
}
