"""The processor time a program used, for the tests of its waits: a program
that waits for input, for room to write or for a key uses next to no
processor time, and one whose wait spun instead would use all of the
seconds it waited."""

import os

# Far above what a run that waits uses, far below the seconds the tests wait.
MAX_CPU_SECONDS = 0.5


def wait_for_exit(process):
    """Waits for the Popen `process` to end and sets its returncode; returns
    the processor time, user and system, that it and the children it waited
    for used."""
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    return usage.ru_utime + usage.ru_stime
