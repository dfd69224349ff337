// How many bytes one key press sent, for the pause on POSIX systems;
// private to the console layer.
//
// A terminal sends some keys as several bytes: an arrow or a function key
// as an escape sequence (ESC [ A), Alt with a key as ESC and that key, and
// a Chinese character as the two to four bytes of its encoding. They
// usually arrive together, but over a slow link (ssh, a serial line) the
// rest may come tens of milliseconds after the first byte. The pause waits
// for it, so that no part of the key it took reaches whoever reads the
// terminal next (the shell, as the start of its next command).
#ifndef SEQLIST_CONSOLE_KEY_POSIX_H
#define SEQLIST_CONSOLE_KEY_POSIX_H

#include <cstddef>

// The length of the key that the `count` bytes at `bytes` begin with, once
// they hold all of it; 0 while its rest may still be on its way (and for
// no bytes). Bytes after the key are left out of the length.
//
// - A byte below 0x80 other than ESC is a key of its own.
// - ESC begins a sequence: ESC [ with its parameters up to the final byte
//   (0x40 to 0x7e; any byte outside 0x20 to 0x7e ends it too), ESC O with
//   one more byte, or ESC with a key (Alt with it). A lone ESC, the Esc
//   key itself, is never known to be whole: its rest is waited for until
//   the pause gives up.
// - A byte from 0x80 up begins a character: a UTF-8 one where the bytes
//   that follow make UTF-8, and otherwise one of a double-byte encoding
//   (GBK, the program's own, or Big5), two bytes long, or GB18030's
//   four-byte form, whose second byte is a digit.
std::size_t KeyLength(const unsigned char* bytes, std::size_t count);

#endif
