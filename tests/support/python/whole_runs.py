"""Whole runs of the demonstration: what the user types and everything the
program writes in answer, up to (not including) the pause.

Typed input is not echoed when it comes from a file, so a prompt and the next
text stand side by side.
"""

import subprocess
import tempfile

from demonstration import (BATCH_LIMIT, CAPACITY, INSERT_POSITION, INSERTED_ELEMENT,
                           numbers_to_the_limit, with_insertion)
from transcript import (ACCESS_WARNING, ASK_COUNT, INVALID_NUMBER, SIZE_WARNING, announce,
                        assert_output, input_ended, inserted, length, listing, prompt,
                        prompts)


TIMEOUT_SECONDS = 60


def run_session(argv, typed):
    """Runs argv with `typed` (text) as its standard input, from a file, as
    a user's input file would be; returns the finished process, its output
    captured."""
    with tempfile.TemporaryFile() as stdin:
        stdin.write(typed.encode("ascii", "surrogateescape"))
        stdin.seek(0)
        return subprocess.run(argv, stdin=stdin, capture_output=True, timeout=TIMEOUT_SECONDS,
                              check=False)


def numbers(first, last):
    return "".join(f"{v}\n" for v in range(first, last + 1))


def refused_insertion(*elements):
    """The run's tail when the insertion's position does not exist."""
    n = len(elements)
    return (length(n) + listing(*elements) + ACCESS_WARNING + length(n) + listing(*elements))


def accepted_insertion(*elements):
    """The run's tail when the demonstration's element goes in at its position."""
    n = len(elements)
    after = with_insertion(list(elements))
    return (length(n) + listing(*elements) + inserted(INSERT_POSITION, INSERTED_ELEMENT) +
            length(n + 1) + listing(*after))


SESSIONS = {
    "count 5, numbers 1 to 5":
        ("5\n1\n2\n3\n4\n5\n",
         ASK_COUNT + announce(5) + prompts(1, 5) + accepted_insertion(1, 2, 3, 4, 5)),
    "count 0":
        ("0\n", ASK_COUNT + announce(0) + refused_insertion()),
    "count 1":
        ("1\n42\n", ASK_COUNT + announce(1) + prompt(1) + refused_insertion(42)),
    "count 2 refuses the insertion's position":
        ("2\n-1 -2\n", ASK_COUNT + announce(2) + prompts(1, 2) + refused_insertion(-1, -2)),
    "count 3 inserts before the last":
        ("3\n7 8 9\n", ASK_COUNT + announce(3) + prompts(1, 3) + accepted_insertion(7, 8, 9)),
    "the batch limit fills the list to its capacity":
        (numbers_to_the_limit(),
         ASK_COUNT + announce(BATCH_LIMIT) + prompts(1, BATCH_LIMIT) +
         accepted_insertion(*range(1, BATCH_LIMIT + 1))),
    "one above the batch limit is refused":
        (f"{CAPACITY}\n1 2 3\n", ASK_COUNT + SIZE_WARNING + refused_insertion()),
    "largest count is refused":
        ("2147483647\n", ASK_COUNT + SIZE_WARNING + refused_insertion()),
    "negative count reads nothing":
        ("-5\n1\n", ASK_COUNT + announce(-5) + refused_insertion()),
    "invalid counts are asked again":
        ("abc\n12abc 0x10\n3\n1 2 3\n",
         ASK_COUNT + (INVALID_NUMBER + ASK_COUNT) * 3 + announce(3) + prompts(1, 3) +
         accepted_insertion(1, 2, 3)),
    "invalid elements are asked again":
        ("3\n1\nx\n2\n1.5\n3\n",
         ASK_COUNT + announce(3) + prompts(1, 2) + INVALID_NUMBER + prompt(2) + prompt(3) +
         INVALID_NUMBER + prompt(3) + accepted_insertion(1, 2, 3)),
    "numbers just outside 32 bits are invalid":
        ("2\n2147483648\n2147483647\n-2147483649\n-2147483648\n",
         ASK_COUNT + announce(2) + prompt(1) + INVALID_NUMBER + prompt(1) + prompt(2) +
         INVALID_NUMBER + prompt(2) + refused_insertion(2147483647, -2147483648)),
    "count far outside 32 bits is invalid":
        ("99999999999\n1\n5\n", ASK_COUNT + INVALID_NUMBER + ASK_COUNT + announce(1) + prompt(1) +
         refused_insertion(5)),
    "input ends inside the batch":
        ("5\n1 2 3\n", ASK_COUNT + announce(5) + prompts(1, 4) + input_ended(3) +
         accepted_insertion(1, 2, 3)),
    "input ends before any element":
        ("4\n", ASK_COUNT + announce(4) + prompt(1) + input_ended(0) + refused_insertion()),
    "input ends after an invalid element":
        ("2\n8 nine", ASK_COUNT + announce(2) + prompts(1, 2) + INVALID_NUMBER + prompt(2) +
         input_ended(1) + refused_insertion(8)),
    "empty input counts 0":
        ("", ASK_COUNT + announce(0) + refused_insertion()),
    "input ends after an invalid count":
        ("abc", ASK_COUNT + INVALID_NUMBER + ASK_COUNT + announce(0) + refused_insertion()),
    "Windows line ends and tabs are blanks":
        ("3\r\n\t4\r\n5\r\n6",
         ASK_COUNT + announce(3) + prompts(1, 3) + accepted_insertion(4, 5, 6)),
}


def check_windows_run(test, status, output, expected):
    """Checks a Windows run against `expected` (the program's own output in
    GBK, "\\n" line ends): everything before the command processor's pause
    text is those bytes with "\\r\\n" line ends, the pause text comes after
    all of it, and the exit status is 0."""
    program_output = expected.replace(b"\n", b"\r\n")
    program_part, pause_text = output[:len(program_output)], output[len(program_output):]
    assert_output(test, program_part, program_output.decode("gbk"))
    test.assertTrue(pause_text.strip(), "no pause text after the output")
    test.assertNotIn(b"[", pause_text, "program output after the pause text")
    test.assertEqual(status, 0)
