"""seqlist at the limits of its input.

- A session cut at every byte still ends as a run should: exit status 0,
  no hang, the pause text last.
- A single token of 64 MiB of digits, or 64 MiB of blanks between two
  numbers, is read in constant memory: the run's peak memory stays that of a
  tiny session, and the run answers as the reading rules say.

Usage: test_limits.py SEQLIST PEAK_MEMORY
"""

import subprocess
import tempfile
import unittest

from whole_runs import refused_insertion
from transcript import (ASK_COUNT, INVALID_NUMBER, PAUSE, announce, assert_output, gbk, prompt,
                        prompts)
from arguments import take_paths

SEQLIST = PEAK_MEMORY = None
TIMEOUT_SECONDS = 60
HUGE = 64 << 20  # bytes
# Slack for the C library's own buffers and the kernel's accounting.
MEMORY_SLACK_KIB = 1024
# A session with invalid tokens for the count and for an element.
SESSION = b"many\n3\n1\n2x\n2\n-3\n"


def run(write_input):
    """Runs seqlist with standard input from a file that write_input(file)
    fills; returns (exit status, output, peak memory in KiB)."""
    with tempfile.TemporaryFile() as stdin, tempfile.TemporaryFile() as stdout:
        write_input(stdin)
        stdin.seek(0)
        launcher = subprocess.run([PEAK_MEMORY, SEQLIST], stdin=stdin, stdout=stdout,
                                  stderr=subprocess.PIPE, timeout=TIMEOUT_SECONDS, check=True)
        status, peak = (int(field) for field in launcher.stderr.split()[-2:])
        stdout.seek(0)
        return status, stdout.read(), peak


def chunks(pattern, size):
    """Writes `size` bytes repeating `pattern`, a MiB at a time."""
    block = (pattern * ((1 << 20) // len(pattern) + 1))[:1 << 20]

    def write(file):
        left = size
        while left > 0:
            file.write(block[:min(left, len(block))])
            left -= len(block)

    return write


class LimitsTest(unittest.TestCase):
    maxDiff = None

    def test_every_prefix_of_a_session_ends_with_the_pause(self):
        for cut in range(len(SESSION) + 1):
            with self.subTest(typed=SESSION[:cut]):
                status, output, _ = run(lambda f, cut=cut: f.write(SESSION[:cut]))
                self.assertEqual(status, 0)
                self.assertTrue(output.endswith(gbk(PAUSE + "\n")), output.decode("gbk"))

    def assert_run(self, write_input, expected):
        tiny_status, _, tiny_peak = run(lambda f: f.write(b"1\n5\n"))
        status, output, peak = run(write_input)
        self.assertEqual(tiny_status, 0)
        self.assertEqual(status, 0)
        assert_output(self, output, expected + PAUSE + "\n")
        print(f"figure: peak memory: tiny session {tiny_peak} KiB, this one {peak} KiB")
        self.assertLessEqual(peak, tiny_peak + MEMORY_SLACK_KIB)

    def test_a_64_mib_token_is_invalid_and_costs_no_memory(self):
        def write(file):
            file.write(b"1\n")
            chunks(b"7", HUGE)(file)
            file.write(b" 5\n")

        self.assert_run(write, ASK_COUNT + announce(1) + prompt(1) + INVALID_NUMBER + prompt(1) +
                        refused_insertion(5))

    def test_64_mib_of_blanks_are_skipped_and_cost_no_memory(self):
        def write(file):
            file.write(b"2\n1")
            chunks(b" \t\n\v\f\r", HUGE)(file)
            file.write(b"2\n")

        self.assert_run(write, ASK_COUNT + announce(2) + prompts(1, 2) + refused_insertion(1, 2))


if __name__ == "__main__":
    SEQLIST, PEAK_MEMORY = take_paths(2)
    unittest.main(verbosity=2)
