// The probe that the web build's copies of the list's sources call before
// each line that runs and at each test of a loop (web/line_probes.py puts
// the calls in; the web build gives every copy this header with -include,
// so that no line of theirs moves). `probe` is the probe's number in the
// build's table of probes, which knows its line and the names of the ints
// in scope there; their values follow, by value, 0 for the slots left
// over. It goes to the page's port (line_probe_web.cpp).
#ifndef SEQLIST_LINE_PROBE_WEB_H
#define SEQLIST_LINE_PROBE_WEB_H

extern "C" void PortLine(int probe, int a, int b, int c, int d, int e, int f);

#endif
