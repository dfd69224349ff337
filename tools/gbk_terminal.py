#!/usr/bin/env python3
"""Runs a program that speaks GBK on a terminal that speaks another encoding.

usage: gbk_terminal.py PROGRAM [ARGS...]

The program gets a pseudo-terminal of its own, so it still talks to a real
terminal: its prompts show as soon as it writes them, and its own terminal
modes (such as a pause that waits for one key) work as they would on a GBK
console. What it writes is turned from GBK into the locale's encoding, what
the user types from the locale's encoding into GBK (UTF-8 where the locale
names plain ASCII). The user's terminal is raw meanwhile and put back at the
end; the exit status, or the signal that ended the program, is passed on.
"""

import codecs
import locale
import os
import pty
import signal
import sys

PROGRAM_ENCODING = "gbk"


def translator(source, target):
    """A function that reads from an fd and returns the bytes re-encoded.

    A character may be split between two reads; the decoder keeps its first
    part, and the function reads on until it has something to return, since
    pty.spawn takes an empty result for the end of the stream.
    """
    decoder = codecs.getincrementaldecoder(source)(errors="replace")

    def read(fd):
        while True:
            data = os.read(fd, 4096)
            if not data:
                return b""
            text = decoder.decode(data)
            if text:
                return text.encode(target, errors="replace")

    return read


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__.strip().splitlines()[2])
    locale.setlocale(locale.LC_ALL, "")
    terminal_encoding = locale.getpreferredencoding(False)
    if codecs.lookup(terminal_encoding).name == "ascii":
        # The C locale: most often no locale was set at all, on a terminal
        # that speaks UTF-8; an ASCII terminal could show no Chinese anyway.
        terminal_encoding = "utf-8"
    status = pty.spawn(sys.argv[1:],
                       translator(PROGRAM_ENCODING, terminal_encoding),
                       translator(terminal_encoding, PROGRAM_ENCODING))
    if os.WIFSIGNALED(status):
        number = os.WTERMSIG(status)
        signal.signal(number, signal.SIG_DFL)
        os.kill(os.getpid(), number)
    sys.exit(os.waitstatus_to_exitcode(status))


if __name__ == "__main__":
    main()
