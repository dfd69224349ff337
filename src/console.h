// The console layer: the program's only door to standard input and output.
//
// Writing and reading numbers are the same everywhere (console_output.cpp,
// console_input.cpp); the pause differs between platforms (console_posix.cpp,
// console_windows.cpp), and so does the spelling of the reader's unlocked
// byte fetch (console_byte.h). Nothing here allocates memory.
#ifndef SEQLIST_CONSOLE_H
#define SEQLIST_CONSOLE_H

#include <cstdio>

// The streams the console reads and writes: stdin and stdout unless
// ConsoleUseStreams has replaced them.
std::FILE* ConsoleInput();
std::FILE* ConsoleOutput();

// Makes the console read `input` and write `output` from now on, so that a
// test can run the program's code against memory streams.
void ConsoleUseStreams(std::FILE* input, std::FILE* output);

// Writes `text` byte for byte.
void ConsoleWrite(const char* text);
// Writes `format` byte for byte, with its "%d"s replaced in order by `value`
// (or `first` and `second`) in signed decimal without padding.
void ConsoleWrite(const char* format, int value);
void ConsoleWrite(const char* format, int first, int second);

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

// Asks a question until it gets a number: writes `question` (its "%d"
// replaced by `questionValue`), makes the output visible and reads a token.
// An invalid token is answered with a warning and the question is asked
// again. Returns true with the number in `answer`; returns false, leaving
// `answer` unchanged, when the input ends first.
bool ConsoleAskInt(const char* question, int& answer);
bool ConsoleAskInt(const char* question, int questionValue, int& answer);

// Waits for the user to acknowledge the end of the run, after all of the
// program's output has been written.
void ConsolePause();

#endif
