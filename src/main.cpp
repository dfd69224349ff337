// seqlist: a console demonstration of a sequential list.
#include "demonstration.h"

int main() {
  // Value-initialised so that the copies the list's reports take never read
  // an indeterminate slot; InitList itself only resets the length.
  ArrayList list{};
  return RunDemonstration(list);
}
