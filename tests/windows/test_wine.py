"""The Windows build of seqlist, run under Wine: with the same sessions as
the POSIX transcript test, and on Wine's own console on a pseudo-terminal.

Everything before the command processor's pause text must be the same GBK
bytes as on POSIX, with "\\r\\n" for "\\n"; the command processor's text (its
own, in Wine's language) must come after all of the program's output, though
standard output is a file; the exit status is 0. On the console, Wine draws
the GBK text in its own code page and moves the cursor instead of writing
blanks, so the test matches the ASCII tags only, with the escape sequences
stripped. All runs share one private Wine prefix in the build tree.

The program switches a console whose code page is not 936 to 936 for the
run, and puts the code pages back afterwards; a probe (codepage_probe.cpp)
reports them before, during and after. Wine shows the code pages, not what
they change: it draws the GBK bytes in its own code page either way.

Usage: test_wine.py SEQLIST_EXE WINE_PREFIX CODEPAGE_PROBE_EXE WINE
"""

import os
import re
import shutil
import tempfile
import unittest

from pty_terminal import Terminal
from whole_runs import SESSIONS, check_windows_run
from transcript import gbk
from wine import Wine
from arguments import take_paths

EXE = WINE = PROBE = None
# Folder names that broke a batch-file launcher, and a Chinese one.
AWKWARD_FOLDERS = ["with spaces", "50% off", "R&D", "x(1)", "it's", "wow!", "线性表 演示"]


class WineConsole(Terminal):
    """The program on Wine's console, drawn on a pseudo-terminal."""

    ESCAPE = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]")

    def __init__(self, argv=None, cwd=None):
        super().__init__([WINE.wine, *(argv or [EXE])], env=WINE.environment(),
                         stderr_on_screen=True, cwd=cwd)

    def matched_screen(self):
        return self.ESCAPE.sub(b"", self.screen).replace(b" ", b"")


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

    def test_runs_from_any_folder(self):
        """Started by its full path, from its own folder, as a double-click
        does, whatever the folder is called."""
        typed, expected = SESSIONS["count 5, numbers 1 to 5"]
        with tempfile.TemporaryDirectory() as root:
            for name in AWKWARD_FOLDERS:
                with self.subTest(name):
                    folder = os.path.join(root, name)
                    os.mkdir(folder)
                    exe = shutil.copy(EXE, folder)
                    status, output = WINE.run([exe], typed.encode("ascii"), cwd=folder)
                    check_windows_run(self, status, output, gbk(expected))

    def test_the_console_is_gbk_for_the_run_only(self):
        cases = [
            ("a Western console", "437", "key", ["437", "936", "437"]),
            ("a UTF-8 console", "65001", "key", ["65001", "936", "65001"]),
            ("a Chinese console", "936", "key", ["936", "936", "936"]),
            ("output to a file", "437", "file", ["437", "437", "437"]),
        ]
        with tempfile.TemporaryDirectory() as folder:
            exe = shutil.copy(EXE, folder)
            for name, code_page, ending, seen in cases:
                with self.subTest(name):
                    console = WineConsole([PROBE, exe, code_page, ending], cwd=folder)
                    self.addCleanup(console.close)
                    for when, expected in zip(("before", "during", "after"), seen):
                        # Wine draws blanks as cursor moves.
                        console.expect(f"codepages{when}:output{expected},input{expected}"
                                       .encode())
                    console.expect(b"exitstatus0")
                    self.assertEqual(console.exit_status(), 0)


if __name__ == "__main__":
    EXE, prefix, PROBE, wine = take_paths(4)
    WINE = Wine(wine, prefix)
    unittest.main(verbosity=2)
