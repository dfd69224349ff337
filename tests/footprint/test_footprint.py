"""What a whole run with the largest batch piped in costs, under valgrind.

- The program's own code allocates nothing: the only heap block is the C
  library's buffer for standard input (the output is written without stdio's
  buffer).
- It costs at most 0.7 times the instructions of the plain stdio version of
  the same demonstration (stdio_baseline.cpp). Instructions, not seconds, so
  the figure is the same on a busy machine; both run with the same small
  environment, since the C library's start-up reads every variable of it.

Usage: test_footprint.py SEQLIST BASELINE VALGRIND
"""

import os
import re
import subprocess
import tempfile
import unittest

from demonstration import numbers_to_the_limit
from arguments import take_paths

SEQLIST = BASELINE = VALGRIND = None
MAX_ALLOCATIONS = 1  # glibc's buffer for stdin
# The program measures 0.56 here (0.65 before it wrote without stdio's
# buffer); 0.7 leaves room for another C library's start-up, and still fails
# if the reader or writer lost a third of their gain over plain stdio.
MAX_INSTRUCTION_RATIO = 0.7
ENVIRONMENT = {"LC_ALL": "C"}
LARGEST_BATCH = numbers_to_the_limit()


def valgrind(tool_args, program):
    """Runs program under valgrind with the largest batch on a pipe; returns its log."""
    with tempfile.TemporaryDirectory() as work:
        log = os.path.join(work, "log")
        subprocess.run([VALGRIND, f"--log-file={log}", *tool_args, program],
                       input=LARGEST_BATCH.encode(), stdout=subprocess.DEVNULL,
                       env=ENVIRONMENT, check=True, timeout=120)
        with open(log, encoding="utf-8", errors="replace") as f:
            return f.read()


def instructions(program):
    log = valgrind(["--tool=callgrind", "--callgrind-out-file=/dev/null"], program)
    return int(re.search(r"Collected : (\d+)", log).group(1))


class FootprintTest(unittest.TestCase):
    def test_heap_holds_only_the_input_buffer(self):
        log = valgrind(["--leak-check=full", "--error-exitcode=1"], SEQLIST)
        usage = re.search(r"total heap usage: ([\d,]+) allocs", log)
        allocations = int(usage.group(1).replace(",", ""))
        print(f"figure: heap allocations: {allocations}")
        self.assertLessEqual(allocations, MAX_ALLOCATIONS, log)
        self.assertIn("ERROR SUMMARY: 0 errors", log)

    def test_instructions_close_to_plain_stdio(self):
        ours, plain = instructions(SEQLIST), instructions(BASELINE)
        print(f"figure: instructions: seqlist {ours}, plain stdio {plain},"
              f" ratio {ours / plain:.2f}")
        self.assertLessEqual(ours, plain * MAX_INSTRUCTION_RATIO)


if __name__ == "__main__":
    SEQLIST, BASELINE, VALGRIND = take_paths(3)
    unittest.main(verbosity=2)
