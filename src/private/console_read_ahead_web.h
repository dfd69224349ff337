// What the reader has taken from the page and not read yet, in a browser,
// private to the console layer (console_stdio_web.cpp).
#ifndef SEQLIST_CONSOLE_READ_AHEAD_WEB_H
#define SEQLIST_CONSOLE_READ_AHEAD_WEB_H

// Forgets it, for the pause, before which nothing typed counts.
void ConsoleDropReadAhead();

#endif
