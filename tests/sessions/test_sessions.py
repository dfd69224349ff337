"""Runs seqlist as a user would, with a given standard input, and compares its
complete standard output byte for byte with the expected transcript.

On Windows the program's line ends are CR LF and the pause text is the
command processor's own, in the system's language; everything before it
must still be the transcript's bytes.

Usage: test_sessions.py PROGRAM
"""

import os
import sys
import unittest

from whole_runs import SESSIONS, check_windows_run, run_session
from transcript import PAUSE, gbk

PROGRAM = None


def readable(data):
    return data.decode("gbk", errors="backslashreplace")


class SessionTest(unittest.TestCase):
    maxDiff = None

    def test_sessions(self):
        for name, (typed, expected) in SESSIONS.items():
            with self.subTest(name):
                result = run_session([PROGRAM], typed)
                if sys.platform == "win32":
                    check_windows_run(self, result.returncode, result.stdout, gbk(expected))
                    continue
                want = gbk(expected + PAUSE + "\n")
                if result.stdout != want:
                    # Show the difference readably, then insist on the bytes.
                    self.assertEqual(readable(result.stdout), readable(want))
                    self.assertEqual(result.stdout, want)
                self.assertEqual(result.stderr, b"")
                self.assertEqual(result.returncode, 0)


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
