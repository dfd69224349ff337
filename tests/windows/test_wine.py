"""The Windows build of seqlist, run under Wine: with the same sessions as
the POSIX transcript test, and on Wine's own console on a pseudo-terminal.

Everything before the command processor's pause text must be the same GBK
bytes as on POSIX, with "\\r\\n" for "\\n"; the command processor's text (its
own, in Wine's language) must come after all of the program's output, though
standard output is a file; the exit status is 0. On the console, Wine draws the GBK text in its own code page
and moves the cursor instead of writing blanks, so the test matches the
ASCII tags only, with the escape sequences stripped. All runs share one
private Wine prefix in the build tree.

Usage: test_wine.py SEQLIST_EXE WINE_PREFIX
Exits 77 (skipped) when Wine is not installed.
"""

import os
import re
import sys
import unittest

from pty_terminal import Terminal
from sessions import SESSIONS
from transcript import gbk
from wine import Wine, check_windows_run, missing_tools

EXE = WINE = None


class WineConsole(Terminal):
    """The program on Wine's console, drawn on a pseudo-terminal."""

    ESCAPE = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]")

    def __init__(self):
        super().__init__(["wine", EXE], env=WINE.environment(), stderr_on_screen=True)

    def shown(self):
        return self.ESCAPE.sub(b"", self.screen)


class WineTest(unittest.TestCase):
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        WINE.start()

    @classmethod
    def tearDownClass(cls):
        WINE.stop()

    def test_sessions(self):
        for name, (typed, expected) in SESSIONS.items():
            with self.subTest(name):
                status, output = WINE.run([EXE], typed.encode("ascii"))
                check_windows_run(self, status, output, gbk(expected))

    def test_console_questions_show_before_reads_and_the_pause_waits(self):
        console = WineConsole()
        self.addCleanup(console.close)
        console.expect(b"[WAITING]")
        # Wine's console takes the terminal over (raw) once it has started.
        console.wait_for_key_mode()
        console.type(b"3\r")
        for number in (10, 20, 30):
            console.expect(b"[INPUT]")
            console.type(b"%d\r" % number)
        console.expect(b"[1020030]")  # the last listing, its blanks drawn as moves
        console.assert_still_running()
        console.type(b"k")
        self.assertEqual(console.exit_status(), 0)


if __name__ == "__main__":
    if missing_tools():
        print(f"SKIPPED: Wine is not installed (no {', '.join(missing_tools())})")
        sys.exit(77)
    EXE = os.path.abspath(sys.argv[1])
    WINE = Wine(os.path.abspath(sys.argv[2]))
    del sys.argv[1:3]
    unittest.main(verbosity=2)
