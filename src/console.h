// The console layer: the program's only door to standard input and output.
//
// The same on every platform: the streams (console_streams.cpp), writing
// texts (console_write.cpp), reading and asking for numbers
// (console_read.cpp). What differs between platforms has a file per side:
// how the C library's stdio is called (console_stdio_*.cpp, behind
// private/console_stdio.h; in a browser the page stands in for it) and how the pause
// waits (console_pause_*.cpp). The sides are POSIX, Windows and web. On
// Windows the layer writes characters to a console, and reads one in GBK's
// code page for the run (console_codepage_windows.cpp). Nothing here
// allocates memory.
#ifndef SEQLIST_CONSOLE_H
#define SEQLIST_CONSOLE_H

#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string_view>

// The streams the console reads and writes: stdin and stdout unless
// ConsoleUseStreams has replaced them. The reader, the writer and the pause
// all go through these two.
std::FILE* ConsoleInput();
std::FILE* ConsoleOutput();

// Makes the console read `input` and write `output` from now on (nullptr
// for stdin or stdout), so that a test can run the program's code against
// memory streams.
void ConsoleUseStreams(std::FILE* input, std::FILE* output);

// Writes `text` in one write, with its "%d"s replaced in order by `numbers`
// in signed decimal without padding. A "%d" beyond the numbers, and any
// other '%', is written as it stands.
void ConsoleWrite(std::string_view text, std::initializer_list<int> numbers = {});

enum class ReadResult {
  kNumber,   // a valid token was read and stored
  kInvalid,  // a token was read whole but is not a 32-bit decimal integer
  kEnd,      // the input ended (or failed) before a token began
};

// Reads one white-space separated token and converts it.
//
// White space is space, \t, \n, \v, \f and \r. A valid token is an optional
// sign followed by one or more decimal digits whose value fits an int;
// leading zeros are allowed. An invalid token is consumed whole, however
// long. `value` is written only for kNumber. The byte that ends a token is
// consumed too.
ReadResult ConsoleReadInt(int& value);

// Asks a question until it gets a number: writes `question` with its
// numbers (as ConsoleWrite does), makes the output visible and reads a
// token. An invalid token is answered with a warning and the question is
// asked again. Returns the number, or nothing when the input ends first.
std::optional<int> ConsoleAskInt(std::string_view question,
                                 std::initializer_list<int> numbers = {});

// Waits for the user to acknowledge the end of the run, after all of the
// program's output has been written.
void ConsolePause();

#endif
