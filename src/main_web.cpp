// seqlist in a browser: the same demonstration as main.cpp, run by the page.
//
// The entry function also hands the page the one list of the run, so that
// the page's view of the slots can read the record itself from the
// module's memory: `length`, and the slots below it, after each console
// write, and the recorder (list_record_web.cpp) can tell the stores into
// the record from all others. With it go the numbers the view is drawn
// from: the capacity and the batch limit. The page
// learns here too that the run has ended, since the return from main is
// not reported to it while Asyncify has the program waiting.
#include <emscripten.h>

#include "demonstration.h"

namespace {

// The page reads `length` at `length`, and `data[0]` .. `data[length - 1]`
// from `data` on; nothing at or above the length.
// The body is JavaScript, which clang-format would lay out as C++.
// clang-format off
EM_JS(void, PageShowList, (const int* data, const int* length, int capacity, int batch_limit), {
  Module.seqlistPage.showList({
    capacity: capacity,
    batchLimit: batch_limit,
    dataAddress: data,
    lengthAddress: length,
    peek: function(address) { return HEAP32[address >> 2]; },
    read: function() {
      const stored = Math.max(0, Math.min(HEAP32[length >> 2], capacity));
      return Array.from(HEAP32.subarray(data >> 2, (data >> 2) + stored));
    },
  });
});
// clang-format on

EM_JS(void, PageRunEnded, (int status), { Module.seqlistPage.runEnded(status); });

}  // namespace

int main() {
  // Value-initialised, as in main.cpp: the list's reports copy every slot.
  ArrayList list{};
  PageShowList(list.data, &list.length, kListCapacity, kBatchLimit);
  const int status = RunDemonstration(list);
  PageRunEnded(status);
  return status;
}
