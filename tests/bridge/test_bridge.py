"""tools/gbk_terminal.py, the bridge that shows the program's GBK on a UTF-8
terminal, and scripts/run, which runs the program behind it.

Every run is on a real pseudo-terminal, each answer sent only after its
prompt is on the screen; after every run the user's terminal modes must be
exactly as before.

Usage: test_bridge.py SEQLIST BRIDGE RUN_SCRIPT
"""

import os
import shutil
import signal
import sys
import tempfile
import unittest

from pty_terminal import Shell, Terminal
from sessions import SESSIONS
from transcript import ASK_COUNT, INVALID_NUMBER, PAUSE, announce, listing, prompt

SEQLIST = BRIDGE = RUN_SCRIPT = None
UTF8 = dict(os.environ, LC_ALL="C.UTF-8")
SAMPLE_INPUT, SAMPLE_TRANSCRIPT = SESSIONS["count 5, numbers 1 to 5"]

# Prints the terminal's size at the start and after each resize, until a
# line is typed.
SIZE_PROBE = """
import os, signal, sys
def show(*_):
    size = os.get_terminal_size(0)
    print(f"size {size.lines}x{size.columns}", flush=True)
signal.signal(signal.SIGWINCH, show)
show()
sys.stdin.readline()
"""


def shown(text):
    """`text` as the user's UTF-8 terminal shows it."""
    return text.replace("\n", "\r\n").encode("utf-8")


class BridgeTest(unittest.TestCase):
    def start(self, argv=None, **options):
        options.setdefault("env", UTF8)
        terminal = Terminal([sys.executable, BRIDGE, *(argv or [SEQLIST])], **options)
        self.addCleanup(terminal.close)
        return terminal

    def assert_modes_restored(self, terminal):
        self.assertEqual(terminal.modes(), terminal.modes_before)

    def test_shows_the_chinese_on_a_utf8_terminal(self):
        # With a UTF-8 locale, and with none (the C locale), as in many shells.
        for locale_name in ("C.UTF-8", "C"):
            with self.subTest(locale_name):
                terminal = self.start(env=dict(os.environ, LC_ALL=locale_name))
                terminal.expect(shown(ASK_COUNT))
                terminal.type(b"1\r")
                terminal.expect(shown(prompt(1)))
                terminal.type(b"-7\r")
                terminal.expect(shown(listing(-7)))
                terminal.expect(shown(PAUSE))
                terminal.assert_still_running()
                terminal.type(b"q")
                self.assertEqual(terminal.exit_status(), 0)
                self.assert_modes_restored(terminal)

    def test_the_program_sees_the_window_size_at_start_and_after_a_resize(self):
        terminal = self.start([sys.executable, "-c", SIZE_PROBE], size=(30, 100))
        terminal.expect(b"size 30x100")
        terminal.resize(40, 132)
        terminal.expect(b"size 40x132")
        terminal.type(b"\r")
        self.assertEqual(terminal.exit_status(), 0)

    def test_one_backspace_erases_a_chinese_character(self):
        terminal = self.start()
        terminal.expect(shown(ASK_COUNT))
        terminal.type("五".encode() + b"\x7f" + b"3\r")
        answered = terminal.expect(shown(announce(3)))
        self.assertNotIn(shown(INVALID_NUMBER), answered)
        for position in (1, 2, 3):
            terminal.expect(shown(prompt(position)))
            terminal.type(b"%d\r" % position)
        terminal.expect(shown(PAUSE))
        terminal.wait_for_key_mode()
        terminal.type("五".encode())  # in key mode a key is passed on as it is
        self.assertEqual(terminal.exit_status(), 0)
        self.assert_modes_restored(terminal)

    def test_input_from_a_file_is_the_program_own_transcript(self):
        """Through the bridge and through scripts/run: readable Chinese, and
        exactly what a direct run writes, decoded from GBK."""
        runs = {"bridge": [sys.executable, BRIDGE, SEQLIST], "scripts/run": [RUN_SCRIPT]}
        for name, argv in runs.items():
            with self.subTest(name), tempfile.TemporaryFile() as numbers:
                numbers.write(SAMPLE_INPUT.encode())
                numbers.seek(0)
                terminal = Terminal(argv, env=UTF8, stdin=numbers)
                self.addCleanup(terminal.close)
                self.assertEqual(terminal.exit_status(), 0)
                self.assertEqual(terminal.screen.decode("utf-8"),
                                 shown(SAMPLE_TRANSCRIPT + PAUSE + "\n").decode("utf-8"))
                self.assert_modes_restored(terminal)

    def test_the_end_of_the_program_is_passed_on(self):
        cases = [
            ("Ctrl-C typed", -signal.SIGINT, lambda t: t.type(b"\x03")),
            ("SIGTERM to the bridge", -signal.SIGTERM,
             lambda t: t.process.send_signal(signal.SIGTERM)),
            ("SIGHUP to the bridge", -signal.SIGHUP,
             lambda t: t.process.send_signal(signal.SIGHUP)),
        ]
        for name, status, end in cases:
            with self.subTest(name):
                terminal = self.start()
                terminal.expect(shown(ASK_COUNT))
                end(terminal)
                self.assertEqual(terminal.exit_status(), status)
                self.assert_modes_restored(terminal)


class LuitTest(unittest.TestCase):
    """The README's other way: luit -encoding GBK PROGRAM."""

    def test_the_readme_luit_line(self):
        if shutil.which("luit") is None:
            self.skipTest("luit is not installed")
        terminal = Terminal(["luit", "-encoding", "GBK", SEQLIST], env=UTF8)
        self.addCleanup(terminal.close)
        terminal.expect(shown(ASK_COUNT))
        terminal.type(b"1\r")
        terminal.expect(shown(prompt(1)))
        terminal.type(b"9\r")
        terminal.expect(shown(PAUSE))
        terminal.assert_still_running()
        terminal.type(b"k")
        status = terminal.exit_status()
        self.assertNotEqual(status, -signal.SIGSEGV,
                            "luit crashed: the luit of x11-utils needs xfonts-encodings")
        self.assertEqual(status, 0)
        self.assertEqual(terminal.modes(), terminal.modes_before)


class BridgeJobControlTest(unittest.TestCase):
    """Ctrl-Z through the bridge, under an interactive shell with job
    control: the whole run stops as one job and `fg` resumes it."""

    def setUp(self):
        self.shell = Shell(env=UTF8)
        self.addCleanup(self.shell.close)
        self.modes_at_prompt = self.shell.modes()
        self.shell.run(f"{sys.executable} {BRIDGE} {SEQLIST}")

    def stop_and_continue(self):
        self.assertEqual(self.shell.suspend(), self.modes_at_prompt, "modes not put back")
        self.shell.resume()

    def finish(self):
        self.assertEqual(self.shell.last_status(), 0)
        self.assertEqual(self.shell.modes(), self.modes_at_prompt)

    def test_ctrl_z_at_the_pause(self):
        self.shell.expect(shown(ASK_COUNT))
        self.shell.type(b"1\r")
        self.shell.expect(shown(prompt(1)))
        self.shell.type(b"8\r")
        self.shell.expect(shown(PAUSE))
        self.stop_and_continue()
        self.shell.wait_for_key_mode()  # the bridge's raw mode, here
        self.shell.type(b"k")  # no Enter
        self.assertNotIn(b"k", self.shell.wait_for_prompt(), "the key was echoed")
        self.finish()

    def test_ctrl_z_while_a_number_is_read(self):
        self.shell.expect(shown(ASK_COUNT))
        self.shell.type(b"1")
        self.stop_and_continue()
        self.shell.wait_for_key_mode()
        self.shell.type(b"\r")  # the digit typed before the stop is still there
        self.shell.expect(shown(prompt(1)))
        self.shell.type(b"8\r")
        self.shell.expect(shown(listing(8)))
        self.shell.expect(shown(PAUSE))
        self.shell.type(b"k")
        self.shell.wait_for_prompt()
        self.finish()


if __name__ == "__main__":
    SEQLIST, BRIDGE, RUN_SCRIPT = (os.path.abspath(p) for p in sys.argv[1:4])
    del sys.argv[1:4]
    unittest.main(verbosity=2)
