// The lab, in a browser: once the demonstration has ended, the student
// calls the list's operations on its record by hand, one call at a time,
// from the page.
#ifndef SEQLIST_LAB_WEB_H
#define SEQLIST_LAB_WEB_H

#include "seq_list.h"

// Runs the page's calls on `L` (the run's record, as the demonstration left
// it) until the page ends the lab. Each call is the program's own operation,
// reading and writing the console as in the demonstration; the page checks
// the arguments before it hands a call over.
void RunLab(ArrayList& L);

#endif
