#!/usr/bin/env python3
"""Runs a program that speaks GBK so that its Chinese reads right on a
terminal that speaks another encoding (UTF-8, say).

usage: gbk_terminal.py PROGRAM [ARGS...]

What it does depends on where the program's output goes:
- Not to a terminal, or to a terminal whose locale speaks GBK: the program
  runs as it is, its bytes untouched.
- To a terminal, with the input from that terminal: the program gets a
  pseudo-terminal of its own, so it still talks to a real terminal (its
  prompts show as soon as it writes them, its pause waits for one key).
  What it writes is turned from GBK into the terminal's encoding, what the
  user types from the terminal's encoding into GBK. The program's terminal
  has the user's window size, also after a resize; Ctrl-Z suspends the
  whole run as one job; in line mode one Backspace erases one character as
  the user sees it, a Chinese one (two GBK bytes) too.
- To a terminal, with the input from a file or a pipe: the program reads
  that input itself, and only its output is translated. The transcript is
  the program's own: nothing echoes the input.

The terminal's encoding is the locale's; under a locale that names plain
ASCII (mostly: no locale set at all) it is taken to be UTF-8. The exit
status, or the signal that ended the program, is passed on, and the user's
terminal is left as it was.
"""

import codecs
import errno
import fcntl
import locale
import os
import select
import signal
import sys
import termios
import tty

PROGRAM_ENCODING = "gbk"
GBK_FAMILY = {"gbk", "gb2312", "gb18030"}
# Signals that end the run from outside; the bridge hands them to the program.
FORWARDED = (signal.SIGHUP, signal.SIGINT, signal.SIGQUIT, signal.SIGTERM)
CHUNK = 4096


def terminal_encoding():
    locale.setlocale(locale.LC_ALL, "")
    encoding = codecs.lookup(locale.getpreferredencoding(False)).name
    # The C locale: most often no locale was set at all, on a terminal that
    # speaks UTF-8; an ASCII terminal could show no Chinese anyway.
    return "utf-8" if encoding == "ascii" else encoding


class Translator:
    """Re-encodes a byte stream; a character split between two reads waits
    in the decoder for its second part."""

    def __init__(self, source, target):
        self.decoder = codecs.getincrementaldecoder(source)(errors="replace")
        self.target = target

    def characters(self, data):
        return self.decoder.decode(data)

    def encode(self, text):
        return text.encode(self.target, errors="replace")


class LineEditor:
    """Keeps the characters typed on the program's current line, so that one
    Backspace erases a whole character: the program's terminal erases one
    byte per erase character, and GBK writes a Chinese character in two."""

    def __init__(self):
        self.widths = []  # bytes of each character on the line, in order

    def keys_for(self, char, gbk, modes):
        """The bytes that stand for typing `char` (`gbk` in GBK)."""
        lflag, cc = modes[3], modes[6]
        if not lflag & termios.ICANON:
            self.widths.clear()
            return gbk
        key = gbk[:1]
        if key == cc[termios.VERASE]:
            return key * (self.widths.pop() if self.widths else 1)
        if lflag & termios.IEXTEN and key == cc[termios.VWERASE]:
            while self.widths and self.widths[-1] == 0:
                self.widths.pop()
            while self.widths and self.widths[-1] != 0:
                self.widths.pop()
            return gbk
        if key in (b"\r", b"\n", cc[termios.VKILL], cc[termios.VEOF], cc[termios.VINTR],
                   cc[termios.VQUIT], cc[termios.VEOL]):
            self.widths.clear()
            return gbk
        # A blank counts as width 0, so that a word erase knows where to stop.
        self.widths.append(0 if char in " \t" else len(gbk))
        return gbk


def window_size(fd):
    return fcntl.ioctl(fd, termios.TIOCGWINSZ, b"\0" * 8)


def run_program(argv):
    """In the forked child: becomes the program (status 127 if it cannot)."""
    try:
        os.execvp(argv[0], argv)
    except OSError as error:
        os.write(2, f"gbk_terminal.py: {argv[0]}: {error.strerror}\n".encode())
    os._exit(127)


def pass_on(status):
    """Ends the bridge as the program ended."""
    if os.WIFSIGNALED(status):
        number = os.WTERMSIG(status)
        signal.signal(number, signal.SIG_DFL)
        os.kill(os.getpid(), number)
    sys.exit(os.waitstatus_to_exitcode(status))


class Bridge:
    def __init__(self, argv, encoding):
        self.argv = argv
        self.out = Translator(PROGRAM_ENCODING, encoding)
        self.typed = Translator(encoding, PROGRAM_ENCODING)
        self.child = None
        self.status = None
        wake_read, wake_write = os.pipe()
        for fd in (wake_read, wake_write):
            os.set_blocking(fd, False)
        self.wake = wake_read
        signal.set_wakeup_fd(wake_write)
        for number in (signal.SIGCHLD, signal.SIGWINCH, *FORWARDED):
            signal.signal(number, lambda *_: None)

    def write_out(self, data):
        text = self.out.characters(data)
        if text:
            os.write(sys.stdout.fileno(), self.out.encode(text))

    def reap(self, on_stop=None):
        """Notes the program's end; calls on_stop when it has stopped."""
        while self.status is None:
            try:
                pid, status = os.waitpid(self.child, os.WNOHANG | os.WUNTRACED)
            except ChildProcessError:
                return
            if pid == 0:
                return
            if os.WIFSTOPPED(status):
                if on_stop:
                    on_stop()
                return
            self.status = status

    def signals(self):
        """The signals that arrived since the last call."""
        try:
            return set(os.read(self.wake, CHUNK))
        except BlockingIOError:
            return set()

    def forward(self, numbers):
        for number in numbers & set(FORWARDED):
            os.kill(self.child, number)


class OutputBridge(Bridge):
    """Input from a file or a pipe: the program reads it itself; its output
    comes through a pipe and is translated."""

    def run(self):
        read_end, write_end = os.pipe()
        self.child = os.fork()
        if self.child == 0:
            os.close(read_end)
            os.dup2(write_end, 1)
            os.close(write_end)
            run_program(self.argv)
        os.close(write_end)
        while True:
            ready, _, _ = select.select([read_end, self.wake], [], [])
            if self.wake in ready:
                self.forward(self.signals())
            if read_end in ready:
                data = os.read(read_end, CHUNK)
                if not data:
                    break
                self.write_out(data)
        while self.status is None:
            self.status = os.waitpid(self.child, 0)[1]
        pass_on(self.status)


class TerminalBridge(Bridge):
    """Input from the user's terminal: the program gets a terminal of its own."""

    def __init__(self, argv, encoding):
        super().__init__(argv, encoding)
        self.user = sys.stdin.fileno()
        self.user_modes = termios.tcgetattr(self.user)
        self.editor = LineEditor()
        self.master = None

    def start(self):
        self.master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, window_size(self.user))
        self.child = os.fork()
        if self.child == 0:
            os.close(self.master)
            os.setsid()
            fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
            for fd in (0, 1, 2):
                os.dup2(slave, fd)
            if slave > 2:
                os.close(slave)
            run_program(self.argv)
        os.close(slave)

    def raw(self):
        tty.setraw(self.user, termios.TCSADRAIN)

    def restore(self):
        termios.tcsetattr(self.user, termios.TCSADRAIN, self.user_modes)

    def resize(self):
        fcntl.ioctl(self.master, termios.TIOCSWINSZ, window_size(self.user))

    def suspend(self, stop_program):
        """Ctrl-Z: the whole run stops as one job; the user's terminal is the
        shell's meanwhile. On `fg` the run goes on where it was."""
        if stop_program:
            os.kill(self.child, signal.SIGSTOP)
            _, status = os.waitpid(self.child, os.WUNTRACED)
            if not os.WIFSTOPPED(status):
                self.status = status  # it ended meanwhile
                return
        self.restore()
        os.killpg(os.getpgrp(), signal.SIGTSTP)
        # Continued (in a group no shell controls, the stop does not happen).
        self.raw()
        self.resize()
        os.kill(self.child, signal.SIGCONT)

    def type_keys(self, data):
        modes = termios.tcgetattr(self.master)
        keys = b""
        for char in self.typed.characters(data):
            gbk = self.typed.encode(char)
            if modes[3] & termios.ISIG and gbk[:1] == modes[6][termios.VSUSP]:
                os.write(self.master, keys)
                keys = b""
                self.suspend(stop_program=True)
                continue
            keys += self.editor.keys_for(char, gbk, modes)
        os.write(self.master, keys)

    def read_program(self):
        """Shows what the program wrote; False once its terminal is closed."""
        try:
            data = os.read(self.master, CHUNK)
        except OSError as error:  # Linux: EIO once the program's side is closed
            if error.errno != errno.EIO:
                raise
            data = b""
        if not data:
            return False
        self.write_out(data)
        return True

    def drain(self):
        os.set_blocking(self.master, False)
        try:
            while self.read_program():
                pass
        except BlockingIOError:
            pass

    def run(self):
        self.start()
        self.raw()
        try:
            self.loop()
            self.drain()
            while self.status is None:
                self.status = os.waitpid(self.child, 0)[1]
        finally:
            self.restore()
        pass_on(self.status)

    def loop(self):
        watched = [self.master, self.user, self.wake]
        while self.status is None:
            ready, _, _ = select.select(watched, [], [])
            if self.wake in ready:
                numbers = self.signals()
                self.forward(numbers)
                if signal.SIGWINCH in numbers:
                    self.resize()
                if signal.SIGCHLD in numbers:
                    self.reap(on_stop=lambda: self.suspend(stop_program=False))
            if self.master in ready and not self.read_program():
                return
            if self.user in ready:
                data = os.read(self.user, CHUNK)
                if data:
                    self.type_keys(data)
                else:
                    watched.remove(self.user)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__.strip().splitlines()[3])
    argv = sys.argv[1:]
    encoding = terminal_encoding()
    if not os.isatty(1) or encoding in GBK_FAMILY:
        os.execvp(argv[0], argv)
    if os.isatty(0):
        TerminalBridge(argv, encoding).run()
    else:
        OutputBridge(argv, encoding).run()


if __name__ == "__main__":
    main()
