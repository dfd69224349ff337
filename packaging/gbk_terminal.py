#!/usr/bin/env python3
"""Runs a program that writes GBK so that its Chinese reads right on a
terminal that speaks another encoding (UTF-8, say).

usage: gbk_terminal.py PROGRAM [ARGS...]

Only the program's standard output is translated. Where it goes to a
terminal whose encoding is not GBK, the program writes it into a pipe; the
bridge turns each piece from GBK into the terminal's encoding and writes it
on at once, every byte. Everything else stays the program's and the
terminal's own: the program reads the user's terminal itself and writes its
errors there, so the terminal edits the line (a Chinese character included),
Ctrl-C and Ctrl-Z act on the whole run, and the program's pause sets and
restores the terminal's modes itself.

What the user types therefore reaches the program in the terminal's
encoding. For this program that changes nothing: blanks and digits are the
same bytes in both encodings, a Chinese character is an invalid number in
either, and no byte of a multi-byte character is a blank or a digit.

Where the output is not a terminal, or the terminal speaks GBK, the program
runs in the bridge's place, its bytes untouched.

The terminal's encoding is the locale's. A locale that is not installed
still names its codeset (LC_ALL, LC_CTYPE or LANG: en_US.UTF-8 is UTF-8);
where none is named, where the locale is plain ASCII (mostly: no locale set
at all), or where the codeset names no encoding that a terminal could speak
(one that writes ASCII as ASCII and nothing before it), it is taken to be
UTF-8.

The bridge ends as the program ended: with its exit status, or by its
signal. It never changes the terminal's modes, with one exception: a
program killed by a signal may not have put back the modes it changed (it
cannot catch SIGKILL), so the bridge then puts back the ones the terminal
had at the start, as a shell does for its foreground job.

The program ends with the bridge. Should the bridge be killed outright
(SIGKILL), which it cannot pass on, the program gets SIGPIPE from the
system at once on Linux, as it would at its next write, instead of reading
the terminal on while the shell takes it back. Other systems have no such
signal to set before the exec; there the program gets its SIGPIPE at its
next write.
"""

import codecs
import ctypes
import locale
import os
import resource
import select
import signal
import sys
import termios

PROGRAM_ENCODING = "gbk"
GBK_FAMILY = {"gbk", "gb2312", "gb18030"}
CHUNK = 65536  # one read takes what a pipe holds
# The terminal sends these to the whole job, the program included, which
# takes them itself; the bridge waits for it to end.
FROM_THE_TERMINAL = (signal.SIGINT, signal.SIGQUIT)
# Python ignores these for itself; a program it starts should not inherit that.
IGNORED_BY_PYTHON = (signal.SIGPIPE, signal.SIGXFSZ)
# What the program gets when the bridge, the reader of its output, is gone.
READER_GONE = signal.SIGPIPE
PR_SET_PDEATHSIG = 1  # Linux's prctl option
# The signals whose default action leaves the process running (or stops
# it), and the two that cannot be caught.
KEEP_RUNNING = {signal.SIGCHLD, signal.SIGCONT, signal.SIGURG, signal.SIGWINCH, signal.SIGTSTP,
                signal.SIGTTIN, signal.SIGTTOU, signal.SIGSTOP, signal.SIGKILL,
                *(getattr(signal, name) for name in ("SIGINFO",) if hasattr(signal, name))}


def ends_the_process(number):
    """Whether the default action of signal `number` ends the process."""
    return number not in KEEP_RUNNING


def named_codeset(environ):
    """The codeset that the locale variables name, as the C library reads
    them (LC_ALL before LC_CTYPE before LANG), or '' where none is named."""
    for variable in ("LC_ALL", "LC_CTYPE", "LANG"):
        value = environ.get(variable)
        if value:
            return value.partition(".")[2].partition("@")[0]
    return ""


def speaks_ascii(encoding):
    """Whether a terminal could speak `encoding`: a text encoding that
    writes ASCII as ASCII and puts nothing (a byte-order mark) before it.
    Python's codecs also name byte transforms (hex, base64, zip), text
    transforms (rot13), and encodings that no terminal speaks (UTF-16)."""
    probe = "".join(map(chr, range(128)))
    try:
        return codecs.getincrementalencoder(encoding)().encode(probe) == probe.encode("ascii")
    except (TypeError, ValueError):  # ValueError: UnicodeError too
        return False


def terminal_encoding(environ=os.environ):
    """The terminal's encoding as a codec name; never fails."""
    try:
        locale.setlocale(locale.LC_CTYPE, "")
        codeset = locale.nl_langinfo(locale.CODESET)
    except locale.Error:  # the locale is not installed here
        codeset = named_codeset(environ)
    try:
        encoding = codecs.lookup(codeset).name if codeset else "utf-8"
    except LookupError:
        encoding = "utf-8"
    # Plain ASCII could show no Chinese at all; mostly it means that no
    # locale was set, on a terminal that speaks UTF-8.
    if encoding == "ascii" or not speaks_ascii(encoding):
        return "utf-8"
    return encoding


class Translator:
    """Re-encodes a byte stream; a character split between two pieces waits
    in the decoder for its second part."""

    def __init__(self, target):
        self.decoder = codecs.getincrementaldecoder(PROGRAM_ENCODING)(errors="replace")
        self.target = target

    def translate(self, data, final=False):
        return self.decoder.decode(data, final).encode(self.target, errors="replace")


def write_all(fd, data):
    """Writes every byte of `data` to fd, after short writes and while fd is
    non-blocking too. False once fd can take nothing more (the terminal has
    hung up, say)."""
    view = memoryview(data)
    while view:
        try:
            view = view[os.write(fd, view):]
        except BlockingIOError:
            select.select([], [fd], [])
        except OSError:
            return False
    return True


def end_with(parent):
    """Linux: has the system send the program READER_GONE when `parent`,
    the bridge, ends; survives the exec. Should the bridge have ended
    already, the program is not started. Elsewhere it does nothing."""
    try:
        prctl = ctypes.CDLL(None, use_errno=True).prctl
    except (OSError, AttributeError):  # no prctl: not Linux
        return
    if prctl(PR_SET_PDEATHSIG, int(READER_GONE), 0, 0, 0) == 0 and os.getppid() != parent:
        signal.signal(READER_GONE, signal.SIG_DFL)
        os.kill(os.getpid(), READER_GONE)


def exec_program(argv):
    """Becomes the program, with the signals as a shell would hand them on
    (status 127 if it cannot be run)."""
    for number in IGNORED_BY_PYTHON:
        signal.signal(number, signal.SIG_DFL)
    try:
        os.execvp(argv[0], argv)
    except OSError as error:
        os.write(2, f"gbk_terminal.py: {argv[0]}: {error.strerror}\n".encode())
    os._exit(127)


class TerminalModes:
    """The modes of the user's terminal at the start, to put back after a
    program that could not."""

    def __init__(self, fd):
        self.fd = fd
        try:
            self.modes = termios.tcgetattr(fd)
        except termios.error:  # not a terminal
            self.modes = None

    def put_back(self):
        if self.modes is None:
            return
        try:
            # From the background a shell owns the terminal, and changing
            # its modes would stop the bridge.
            if os.tcgetpgrp(self.fd) == os.getpgrp() and termios.tcgetattr(self.fd) != self.modes:
                termios.tcsetattr(self.fd, termios.TCSANOW, self.modes)
        except (OSError, termios.error):  # the terminal has gone
            pass


def end_as(status, modes):
    """Ends the bridge as the program ended."""
    if not os.WIFSIGNALED(status):
        sys.exit(os.waitstatus_to_exitcode(status))
    number = os.WTERMSIG(status)
    modes.put_back()
    try:
        signal.signal(number, signal.SIG_DFL)
    except (OSError, ValueError):  # SIGKILL and SIGSTOP keep their default
        pass
    # The program has dumped its core where that was wanted; the bridge's
    # own would only be in the way.
    resource.setrlimit(resource.RLIMIT_CORE, (0, resource.getrlimit(resource.RLIMIT_CORE)[1]))
    os.kill(os.getpid(), number)
    sys.exit(128 + number)  # only where the signal did not end the bridge


class Bridge:
    """The program with its standard output through a pipe, translated."""

    def __init__(self, argv, encoding):
        self.argv = argv
        self.translator = Translator(encoding)
        self.child = None
        self.ended = False

    def pass_on(self, number, _frame):
        if not self.ended:
            try:
                os.kill(self.child, number)
            except ProcessLookupError:  # it has just ended
                pass

    def take_signals(self):
        """Sets the bridge's own signal handling; returns the previous
        handling, for the program."""
        previous = {}
        for number in range(1, signal.NSIG):
            if number in FROM_THE_TERMINAL:
                handler = signal.SIG_IGN
            elif ends_the_process(number) and number not in IGNORED_BY_PYTHON:
                handler = self.pass_on
            else:
                continue
            try:
                current = signal.getsignal(number)
            except ValueError:
                continue
            if current == signal.SIG_IGN:
                continue  # ignored by whoever started the bridge: ignored by both
            try:
                previous[number] = signal.signal(number, handler)
            except (OSError, ValueError):  # reserved by the C library
                pass
        return previous

    def run(self):
        modes = TerminalModes(0)
        read_end, write_end = os.pipe()
        # Every signal waits until the program's process id is known to the
        # bridge, and, in the program, until it has its own handling back:
        # none is lost on the way, nor taken by the wrong process.
        unblocked = signal.pthread_sigmask(signal.SIG_BLOCK, signal.valid_signals())
        previous = self.take_signals()
        bridge = os.getpid()
        self.child = os.fork()
        if self.child == 0:
            for number, handler in previous.items():
                signal.signal(number, handler)
            end_with(bridge)
            signal.pthread_sigmask(signal.SIG_SETMASK, unblocked)
            os.close(read_end)
            os.dup2(write_end, 1)
            os.close(write_end)
            exec_program(self.argv)
        os.close(write_end)
        signal.pthread_sigmask(signal.SIG_SETMASK, unblocked)
        self.copy_output(read_end)
        _, status = os.waitpid(self.child, 0)
        self.ended = True
        end_as(status, modes)

    def copy_output(self, read_end):
        """Translates the program's output until it ends; once the terminal
        takes nothing more, the rest is read and dropped, so that the
        program never waits on a full pipe."""
        shown = True
        while True:
            data = os.read(read_end, CHUNK)
            if shown:
                shown = write_all(1, self.translator.translate(data, final=not data))
            if not data:
                return


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__.strip().splitlines()[3])
    argv = sys.argv[1:]
    encoding = terminal_encoding()
    if not os.isatty(1) or encoding in GBK_FAMILY:
        exec_program(argv)
    Bridge(argv, encoding).run()


if __name__ == "__main__":
    main()
