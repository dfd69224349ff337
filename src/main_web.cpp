// seqlist in a browser: the same demonstration as main.cpp, run by the page.
//
// The entry function also hands the page the one list of the run, so that
// the page's view of the slots can read the record itself from the
// module's memory: `length`, and the slots below it, after each console
// write. With it go the numbers the view is drawn from: the capacity, the
// batch limit, and the position the demonstration inserts at. The page
// learns here too that the run has ended, since the return from main is
// not reported to it while Asyncify has the program waiting.
#include <emscripten.h>

#include "demonstration.h"

namespace {

// The page reads `length` at `length`, and `data[0]` .. `data[length - 1]`
// from `data` on; nothing at or above the length.
// The body is JavaScript, which clang-format would lay out as C++.
// clang-format off
EM_JS(void, PageShowList, (const int* data, const int* length, int capacity, int batch_limit,
                           int insert_position), {
  Module.seqlistPage.showList({
    capacity: capacity,
    batchLimit: batch_limit,
    insertPosition: insert_position,
    read: function() {
      const stored = Math.max(0, Math.min(HEAP32[length >> 2], capacity));
      return Array.from(HEAP32.subarray(data >> 2, (data >> 2) + stored));
    },
  });
});
// clang-format on

EM_JS(void, PageRunEnded, (int status), { Module.seqlistPage.runEnded(status); });

// Where RunDemonstration inserts (its InsertList(list, 3, 0)), for the
// view's words when that position does not exist.
constexpr int kDemonstratedPosition = 3;

}  // namespace

int main() {
  // Value-initialised, as in main.cpp: the list's reports copy every slot.
  ArrayList list{};
  PageShowList(list.data, &list.length, kListCapacity, kBatchLimit, kDemonstratedPosition);
  const int status = RunDemonstration(list);
  PageRunEnded(status);
  return status;
}
