// The console's input code page on Windows, private to the console layer
// (console_codepage_windows.cpp says why it is switched).
#ifndef SEQLIST_CONSOLE_CODEPAGE_WINDOWS_H
#define SEQLIST_CONSOLE_CODEPAGE_WINDOWS_H

// Switches the input code page of a console on standard input to GBK's
// (936) for the rest of the run, and puts the previous one back at every
// end. Does nothing without a console on standard input, or on a second
// call. The Windows writes call it before their first byte, which comes
// before the first read.
void ConsoleUseGbk();

#endif
