"""The Windows build of seqlist, run under Wine: with the same sessions as
the POSIX transcript test, and on Wine's own console on a pseudo-terminal.

Everything before the command processor's pause text must be the same GBK
bytes as on POSIX, with "\\r\\n" for "\\n"; the command processor's text (its
own, in Wine's language) must come after all of the program's output, though
standard output is a file; the exit status is 0. On the console the program
writes characters, so that Wine's console on a UTF-8 terminal shows the
Chinese; Wine moves the cursor instead of writing blanks, so the texts are
matched with the escape sequences and the blanks taken out. All runs share
one private Wine prefix in the build tree.

While the program reads a console, it switches the console's input code
page to 936, and puts it back afterwards; its output code page it leaves
alone. A probe (codepage_probe.cpp) reports them before, during and after.

The console's writer is also handed writes that cut a character apart, as
no message of the program does, by another probe (writer_probe.cpp).

Usage: test_wine.py SEQLIST_EXE WINE_PREFIX CODEPAGE_PROBE_EXE WRITER_PROBE_EXE WINE
"""

import os
import re
import shutil
import tempfile
import unittest
from unicodedata import east_asian_width

from pty_terminal import Terminal
from whole_runs import SESSIONS, check_windows_run
from transcript import (ASK_COUNT, INVALID_NUMBER, SIZE_WARNING, announce, echoed, gbk, length,
                        listing, prompt, questions_for)
from wine import Wine
from arguments import take_paths

EXE = WINE = PROBE = WRITER_PROBE = None
# Folder names that broke a batch-file launcher, and a Chinese one.
AWKWARD_FOLDERS = ["with spaces", "50% off", "R&D", "x(1)", "it's", "wow!", "线性表 演示"]


class WineConsole(Terminal):
    """The program on Wine's console, drawn on a pseudo-terminal that speaks
    UTF-8, as a Linux user's does."""

    ESCAPE = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]")
    PIECES = re.compile(r"(\x1b\[[0-9;?]*[A-Za-z]|\r|\n)")

    def __init__(self, argv=None, cwd=None):
        super().__init__([WINE.wine, *(argv or [EXE])],
                         env=dict(WINE.environment(), LC_ALL="C.UTF-8"),
                         stderr_on_screen=True, cwd=cwd)

    def matched_screen(self):
        """The screen without the console's escape sequences, and without
        blanks and line ends, which it draws as moves of the cursor."""
        screen = self.ESCAPE.sub(b"", self.screen)
        return screen.replace(b" ", b"").replace(b"\r", b"").replace(b"\n", b"")

    def lines(self):
        """The screen as the terminal shows it, line by line, each without
        its trailing blanks: the console's moves of the cursor to the right
        (its blanks) and its erasures played back on a grid, a Chinese
        character two columns wide."""
        rows = [[]]
        row = column = 0
        for piece in self.PIECES.split(self.screen.decode("utf-8")):
            if piece == "\r":
                column = 0
            elif piece == "\n":
                row += 1
                if row == len(rows):
                    rows.append([])
            elif piece.startswith("\x1b["):
                final, count = piece[-1], piece[2:-1]
                if final == "C":
                    column += int(count or 1)
                elif final == "K":
                    del rows[row][column:]
                elif not count.startswith("?") and final != "m":
                    raise AssertionError(f"the console moved the cursor by {piece!r}")
            else:
                for character in piece:
                    cells = [character] + [""] * (east_asian_width(character) in "WF")
                    line = rows[row]
                    line.extend(" " * (column - len(line)))
                    line[column:column + len(cells)] = cells
                    column += len(cells)
        return ["".join(line).rstrip() for line in rows]

    def expect_text(self, text):
        """Waits for `text` as the console draws it, in UTF-8."""
        self.expect(text.replace(" ", "").replace("\n", "").encode("utf-8"))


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

    def test_the_console_shows_the_chinese_and_questions_before_reads(self):
        """On a UTF-8 terminal, as a Linux user tries the Windows build: every
        text readable, each question before its read, the pause waiting."""
        console = WineConsole()
        self.addCleanup(console.close)
        console.expect_text(ASK_COUNT)
        # Wine's console takes the terminal over (raw) once it has started.
        console.wait_for_key_mode()
        console.type(b"3\r")
        console.expect_text(announce(3))
        for position, answer in ((1, "10"), (2, "五"), (2, "20"), (3, "30")):
            console.expect_text(prompt(position))
            console.type(answer.encode() + b"\r")
            if answer == "五":  # typed in UTF-8, read in the input code page
                console.expect_text(INVALID_NUMBER)
        console.expect_text(length(4) + listing(10, 20, 0, 30))
        console.assert_still_running()
        console.type(b"k")
        self.assertEqual(console.exit_status(), 0)

    def test_the_console_shows_every_line_of_the_run(self):
        """Line by line, every line end of the program's included, the last
        one before the command processor's pause text too."""
        typed, transcript = SESSIONS["count 5, numbers 1 to 5"]
        answers = typed.split()
        console = WineConsole()
        self.addCleanup(console.close)
        console.expect_text(ASK_COUNT)
        console.wait_for_key_mode()
        for question, answer in zip(questions_for(answers), answers):
            if question != ASK_COUNT:
                console.expect_text(question)
            console.type(answer.encode() + b"\r")
        screen = echoed(transcript, answers)
        console.expect(b"...")  # the command processor's pause text
        console.settle()
        expected = [line.rstrip() for line in screen.split("\n")]
        shown = console.lines()
        self.assertEqual(shown[:len(expected) - 1], expected[:-1])
        self.assertTrue(shown[len(expected) - 1:] and shown[len(expected) - 1],
                        f"the pause text is not on a line of its own: {shown}")
        console.type(b"k")
        self.assertEqual(console.exit_status(), 0)

    def test_a_refused_batch_on_the_console(self):
        console = WineConsole()
        self.addCleanup(console.close)
        console.expect_text(ASK_COUNT)
        console.wait_for_key_mode()
        console.type(b"100\r")
        console.expect_text(SIZE_WARNING + length(0))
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

    def test_the_console_reads_gbk_for_the_run_only(self):
        """(case, code page, how it runs, [(output, input) before, during,
        after])."""
        cases = [
            ("a Western console", "437", "key", [("437", "437"), ("437", "936"), ("437", "437")]),
            ("a UTF-8 console", "65001", "key",
             [("65001", "65001"), ("65001", "936"), ("65001", "65001")]),
            ("a Chinese console", "936", "key", [("936", "936")] * 3),
            ("output to a file", "437", "file", [("437", "437"), ("437", "936"), ("437", "437")]),
            ("input from a pipe", "437", "pipe", [("437", "437")] * 3),
        ]
        with tempfile.TemporaryDirectory() as folder:
            exe = shutil.copy(EXE, folder)
            for name, code_page, ending, seen in cases:
                with self.subTest(name):
                    console = WineConsole([PROBE, exe, code_page, ending], cwd=folder)
                    self.addCleanup(console.close)
                    for when, (output, input_) in zip(("before", "during", "after"), seen):
                        # Wine draws blanks as cursor moves.
                        console.expect(f"codepages{when}:output{output},input{input_}".encode())
                    console.expect(b"exitstatus0")
                    self.assertEqual(console.exit_status(), 0)

    def test_the_writer_keeps_a_character_cut_between_writes_whole(self):
        """A write that ends on the first byte of a character holds it for
        the next write, which brings the second (a byte that could be a
        first byte too); a long write is turned into characters in pieces,
        none cut. The console shows each text whole."""
        line = "顺序表"
        data = gbk(line + "\n")  # 顺: its second byte is a first byte too
        cases = [
            ("one write", [data]),
            ("a write ending on a first byte", [data[:1], data[1:]]),
            ("each byte a write", [data[i:i + 1] for i in range(len(data))]),
            ("every character cut", [data[:1], data[1:3], data[3:5], data[5:]]),
        ]
        # The writer's pieces are 256 bytes: the 256th is a first byte here.
        long_text = ("x" * 62 + "\n") * 4 + "xxx" + line + "\n"
        cases.append(("a long write", [gbk(long_text)]))
        for name, writes in cases:
            with self.subTest(name):
                console = WineConsole([WRITER_PROBE, *(w.hex() for w in writes)])
                self.addCleanup(console.close)
                self.assertEqual(console.exit_status(), 0)
                shown = "\n".join(text for text in console.lines() if text) + "\n"
                self.assertEqual(shown, long_text if name == "a long write" else line + "\n")


if __name__ == "__main__":
    EXE, prefix, PROBE, WRITER_PROBE, wine = take_paths(5)
    WINE = Wine(wine, prefix)
    unittest.main(verbosity=2)
