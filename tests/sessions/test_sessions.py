"""Runs seqlist as a user would, with a given standard input, and compares its
complete standard output byte for byte with the expected transcript.

On Windows the program's line ends are CR LF and the pause text is the
command processor's own, in the system's language; everything before it
must still be the transcript's bytes.

Usage: test_sessions.py PROGRAM
"""

import sys
import unittest

from whole_runs import SESSIONS, check_windows_run, run_session
from transcript import PAUSE, assert_output, gbk
from arguments import take_paths

PROGRAM = None


class SessionTest(unittest.TestCase):
    maxDiff = None

    def test_sessions(self):
        for name, (typed, expected) in SESSIONS.items():
            with self.subTest(name):
                result = run_session([PROGRAM], typed)
                if sys.platform == "win32":
                    check_windows_run(self, result.returncode, result.stdout, gbk(expected))
                    continue
                assert_output(self, result.stdout, expected + PAUSE + "\n")
                self.assertEqual(result.stderr, b"")
                self.assertEqual(result.returncode, 0)


if __name__ == "__main__":
    [PROGRAM] = take_paths(1)
    unittest.main()
