// seqlist in a browser: the same demonstration as main.cpp, run by the page.
// The page learns that the run has ended from here, since the program's
// return from main is not reported to it while Asyncify has it waiting.
#include <emscripten.h>

#include "demonstration.h"

namespace {

EM_JS(void, PageRunEnded, (int status), { Module.seqlistPage.runEnded(status); });

}  // namespace

int main() {
  // Value-initialised, as in main.cpp: the list's reports copy every slot.
  ArrayList list{};
  const int status = RunDemonstration(list);
  PageRunEnded(status);
  return status;
}
