// The fixed demonstration of the sequential list that the program runs.
#ifndef SEQLIST_DEMONSTRATION_H
#define SEQLIST_DEMONSTRATION_H

#include "seq_list.h"

// The demonstration's one insertion: kInsertedElement at kInsertPosition.
inline constexpr int kInsertPosition = 3;
inline constexpr int kInsertedElement = 0;

// Runs the demonstration once over `list`: asks for a count, has the list
// read that many numbers, shows length and contents, inserts
// kInsertedElement at kInsertPosition, shows length and contents again,
// releases the list and pauses. Returns the program's exit status, 0
// whatever happened.
int RunDemonstration(ArrayList& list);

#endif
