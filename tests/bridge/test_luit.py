"""The README's other way to read the program's GBK on a UTF-8 terminal:
luit -encoding GBK PROGRAM, on a real pseudo-terminal, each answer sent only
once its prompt is on the screen.

Usage: test_luit.py SEQLIST LUIT
"""

import os
import signal
import unittest

from arguments import take_paths
from pty_terminal import TerminalTestCase, answer_to_the_pause

SEQLIST = LUIT = None


class LuitTest(TerminalTestCase):
    def test_the_readme_luit_line(self):
        terminal = self.start([LUIT, "-encoding", "GBK", SEQLIST],
                              env=dict(os.environ, LC_ALL="C.UTF-8"))
        answer_to_the_pause(terminal, [9], "utf-8")
        terminal.assert_still_running()
        terminal.type(b"k")
        status = terminal.exit_status()
        self.assertNotEqual(status, -signal.SIGSEGV,
                            "luit crashed: the luit of x11-utils needs xfonts-encodings")
        self.assert_ended(terminal, 0)


if __name__ == "__main__":
    SEQLIST, LUIT = take_paths(2)
    unittest.main(verbosity=2)
