// seqlist in a browser: the same demonstration as main.cpp, run by the page,
// and after it the lab (lab_web.cpp), where the student calls the list's
// operations on the same record by hand.
//
// The program talks to the page through one object, Module.port
// (web/port.js). Here it hands the page the run's one list, so that the
// recording (list_record_web.cpp) can tell the stores into the record from
// all others and the view can read it, with the numbers the view is drawn
// from (the capacity and the batch limit) and the operations the lab
// offers; and it tells the page that the demonstration has ended, which the
// return from main would not, since Asyncify keeps the program waiting.
#include <emscripten.h>

#include "demonstration.h"
#include "lab_web.h"
#include "list_operations_web.h"

namespace {

// Each operation the lab can call, in the order of Operation and then of
// kFaultyVersions: its name, and its parameters after L, blank-separated.
EM_JS(void, PortOperation, (const char* name, const char* parameters),
      { Module.port.operation(UTF8ToString(name), UTF8ToString(parameters)); });

// The body is JavaScript, which clang-format would lay out as C++.
// clang-format off
EM_JS(void, PortList, (const int* data, const int* length, int capacity, int batch_limit), {
  Module.port.list({
    capacity: capacity,
    batchLimit: batch_limit,
    dataAddress: data,
    lengthAddress: length,
    peek: function(address) { return HEAP32[address >> 2]; },
  });
});
// clang-format on

EM_JS(void, PortEnded, (int status), { Module.port.ended(status); });

}  // namespace

int main() {
  // Value-initialised, as in main.cpp: the list's reports copy every slot.
  ArrayList list{};
  for (const OperationName& operation : kOperations) {
    PortOperation(operation.name, operation.parameters);
  }
  for (const FaultyVersion& version : kFaultyVersions) {
    PortOperation(version.name, version.parameters);
  }
  PortList(list.data, &list.length, kListCapacity, kBatchLimit);
  const int status = RunDemonstration(list);
  PortEnded(status);
  RunLab(list);
  return status;
}
