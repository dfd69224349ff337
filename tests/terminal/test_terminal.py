"""seqlist on a pseudo-terminal, used as a person would use it, and driven
through pipes as another program would drive it.

Each test answers a prompt only after the prompt has appeared on the screen,
so a prompt left in a buffer makes the test fail by time-out instead of
hanging. After every run the terminal's modes must be exactly as before.

Usage: test_terminal.py SEQLIST GBK_TERMINAL_SCRIPT
"""

import fcntl
import os
import select
import signal
import subprocess
import sys
import termios
import time
import unittest

from transcript import ASK_COUNT, PAUSE, gbk, listing, prompt

SEQLIST = BRIDGE = None
TIMEOUT_SECONDS = 15
STILL_WAITING_SECONDS = 0.5


class Terminal:
    """A program running on a fresh pseudo-terminal that is its controlling
    terminal, as under a shell: Ctrl-C there sends SIGINT to the program."""

    def __init__(self, argv, env=None):
        self.master, self.slave = os.openpty()
        self.modes_before = termios.tcgetattr(self.slave)
        self.screen = b""
        self.seen = 0  # where the next expect starts looking

        def become_session_leader():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        self.process = subprocess.Popen(
            argv, stdin=self.slave, stdout=self.slave, stderr=subprocess.PIPE,
            preexec_fn=become_session_leader, env=env)

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.process.stderr.close()
        os.close(self.master)
        os.close(self.slave)

    def _read(self, timeout):
        ready, _, _ = select.select([self.master], [], [], timeout)
        if ready:
            try:
                self.screen += os.read(self.master, 4096)
            except OSError:  # the program has gone and closed its side
                time.sleep(0.01)

    def expect(self, text):
        """Waits until `text` (bytes) appears after what was expected last."""
        deadline = time.monotonic() + TIMEOUT_SECONDS
        while True:
            found = self.screen.find(text, self.seen)
            if found >= 0:
                self.seen = found + len(text)
                return
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                raise AssertionError(
                    f"not on the screen within {TIMEOUT_SECONDS}s: {text!r}\n"
                    f"screen: {self.screen.decode('gbk', 'backslashreplace')!r}")
            self._read(remaining)

    def type(self, keys):
        os.write(self.master, keys)

    def modes(self):
        return termios.tcgetattr(self.slave)

    def exit_status(self):
        """Waits for the program to end, reading the screen meanwhile."""
        deadline = time.monotonic() + TIMEOUT_SECONDS
        while self.process.poll() is None:
            if time.monotonic() > deadline:
                raise AssertionError("the program did not end")
            self._read(0.05)
        while True:  # what it wrote last may still wait in the terminal
            before = len(self.screen)
            self._read(0.1)
            if len(self.screen) == before:
                return self.process.returncode

    def assert_still_running(self):
        deadline = time.monotonic() + STILL_WAITING_SECONDS
        while time.monotonic() < deadline:
            self._read(0.05)
        assert self.process.poll() is None, "the program ended before a key was pressed"


class Pipes:
    """A program whose standard input and output are pipes, as under an IDE's
    console or another program that drives it; the C library then buffers
    the output fully unless the program makes a question visible itself."""

    def __init__(self, argv):
        self.process = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)
        self.screen = b""

    def close(self):
        for stream in (self.process.stdin, self.process.stdout, self.process.stderr):
            stream.close()
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()

    def expect(self, text):
        deadline = time.monotonic() + TIMEOUT_SECONDS
        while text not in self.screen:
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                raise AssertionError(f"not written within {TIMEOUT_SECONDS}s: {text!r}")
            ready, _, _ = select.select([self.process.stdout], [], [], remaining)
            if ready:
                self.screen += os.read(self.process.stdout.fileno(), 4096)
        self.screen = self.screen[self.screen.find(text) + len(text):]

    def type(self, keys):
        self.process.stdin.write(keys)
        self.process.stdin.flush()


class TerminalTest(unittest.TestCase):
    def start(self, argv=None, env=None):
        terminal = Terminal(argv or [SEQLIST], env)
        self.addCleanup(terminal.close)
        return terminal

    def run_to_pause(self, terminal):
        """Answers every prompt of a run with the count 3, each answer only once
        its prompt is visible, and waits for the pause text."""
        terminal.expect(gbk(ASK_COUNT))
        terminal.type(b"3\r")
        for position, number in enumerate([10, 20, 30], start=1):
            terminal.expect(gbk(prompt(position)))
            terminal.type(f"{number}\r".encode())
        terminal.expect(gbk(listing(10, 20, 0, 30).replace("\n", "\r\n")))
        terminal.expect(gbk(PAUSE))

    def assert_modes_restored(self, terminal):
        self.assertEqual(terminal.modes(), terminal.modes_before)

    def test_prompts_show_before_reads_and_a_key_ends_the_pause(self):
        terminal = self.start()
        self.run_to_pause(terminal)
        terminal.assert_still_running()
        lflag = terminal.modes()[3]
        self.assertEqual(lflag & (termios.ECHO | termios.ICANON), 0, "key wait is not raw")
        self.assertNotEqual(lflag & termios.ISIG, 0, "Ctrl-C no longer works in the wait")
        terminal.type(b"k")
        self.assertEqual(terminal.exit_status(), 0)
        self.assertEqual(terminal.screen[terminal.seen:], b"\r\n", "the key was echoed")
        self.assert_modes_restored(terminal)
        self.assertEqual(terminal.process.stderr.read(), b"")

    def test_keys_typed_before_the_pause_do_not_count(self):
        terminal = self.start()
        terminal.expect(gbk(ASK_COUNT))
        terminal.type(b"1\r")
        terminal.expect(gbk(prompt(1)))
        terminal.type(b"5\rxyz")  # typed ahead, before the pause text
        terminal.expect(gbk(PAUSE))
        terminal.assert_still_running()
        terminal.type(b" ")
        self.assertEqual(terminal.exit_status(), 0)
        self.assert_modes_restored(terminal)

    def test_signals_in_the_pause_restore_the_terminal(self):
        cases = [
            ("Ctrl-C", signal.SIGINT, lambda t: t.type(b"\x03")),
            ("Ctrl-\\", signal.SIGQUIT, lambda t: t.type(b"\x1c")),
            ("SIGTERM", signal.SIGTERM, lambda t: t.process.send_signal(signal.SIGTERM)),
            ("SIGHUP", signal.SIGHUP, lambda t: t.process.send_signal(signal.SIGHUP)),
        ]
        for name, number, interrupt in cases:
            with self.subTest(name):
                terminal = self.start()
                self.run_to_pause(terminal)
                interrupt(terminal)
                self.assertEqual(terminal.exit_status(), -number, "not ended by the signal")
                self.assert_modes_restored(terminal)

    def test_questions_show_before_reads_on_pipes(self):
        pipes = Pipes([SEQLIST])
        self.addCleanup(pipes.close)
        pipes.expect(gbk(ASK_COUNT))
        pipes.type(b"2\n")
        pipes.expect(gbk(prompt(1)))
        pipes.type(b"x\n")  # asked again, and visible again
        pipes.expect(gbk(prompt(1)))
        pipes.type(b"4\n")
        pipes.expect(gbk(prompt(2)))
        pipes.process.stdin.close()
        self.assertEqual(pipes.process.wait(timeout=TIMEOUT_SECONDS), 0)

    def test_bridge_shows_the_chinese_on_a_utf8_terminal(self):
        # With a UTF-8 locale, and with none (the C locale), as in many shells.
        for locale_name in ("C.UTF-8", "C"):
            with self.subTest(locale_name):
                self.run_through_bridge(dict(os.environ, LC_ALL=locale_name))

    def run_through_bridge(self, env):
        terminal = self.start([sys.executable, BRIDGE, SEQLIST], env)
        terminal.expect(ASK_COUNT.encode("utf-8"))
        terminal.type(b"1\r")
        terminal.expect(prompt(1).encode("utf-8"))
        terminal.type(b"-7\r")
        terminal.expect(listing(-7).replace("\n", "\r\n").encode("utf-8"))
        terminal.expect(PAUSE.encode("utf-8"))
        terminal.assert_still_running()
        terminal.type(b"q")
        self.assertEqual(terminal.exit_status(), 0)
        self.assert_modes_restored(terminal)


if __name__ == "__main__":
    SEQLIST, BRIDGE = (os.path.abspath(p) for p in sys.argv[1:3])
    del sys.argv[1:3]
    unittest.main(verbosity=2)
