"""One case run on a built file of operations, and the verdict on the
student's run against the program's: AC, WA (a store, the console's bytes,
the result or the list differ, the first difference said first), RE (a
signal, or an exit during the call), TLE (over the case's time limit), CE
(the file does not build)."""

import os
import shutil
import signal
import subprocess
from dataclasses import dataclass, field

from check.cases import CAPACITY

# The time a case may take on the clock, for one that waits rather than
# computes, over its CPU time.
WALL_FACTOR = 3
MOST_REPORT_BYTES = 1 << 20


@dataclass
class Run:
    """What a call did: its stores [(offset, value, pc)], result (None for
    none), list [length, elements...] and console bytes; or how it ended
    without a report: `signal` (a name), `exit` (a status) or `timed_out`."""
    stores: list = field(default_factory=list)
    result: object = None
    elements: list = None
    output: bytes = b""
    signal: str = None
    exit: int = None
    timed_out: bool = False

    @property
    def reported(self):
        return self.elements is not None


def run_case(sandbox, binary, case, report_path):
    """Runs `case` on `binary` in `sandbox` (whose folder is emptied first)."""
    shutil.rmtree(sandbox.folder, ignore_errors=True)
    os.mkdir(sandbox.folder)
    with open(report_path, "w+b") as report:
        fd = report.fileno()
        listed = ",".join(map(str, case.elements)) or "-"
        argv = [binary, str(fd), case.operation, listed, *map(str, case.args)]
        done = sandbox.run(argv, case.seconds, case.seconds * WALL_FACTOR + 1,
                           feed=case.input.encode(), pass_fds=(fd,),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        report.seek(0)
        text = report.read(MOST_REPORT_BYTES).decode("ascii", "replace")
    if done is None:
        return Run(timed_out=True)
    run = read_report(text)
    if run.reported:
        return run
    status = done.returncode
    # A signal kills bwrap's child; bwrap ends with 128 and its number, as
    # a shell does. The CPU limit's signal is the time limit's.
    number = -status if status < 0 else status - 128 if status > 128 else None
    if number in (signal.SIGXCPU, signal.SIGKILL):
        return Run(timed_out=True)
    if number is not None:
        return Run(signal=signal.Signals(number).name)
    return Run(exit=status)


def read_report(text):
    run = Run()
    lines = text.splitlines()
    if "end" not in lines:
        return run
    for line in lines:
        kind, _, rest = line.partition(" ")
        if kind == "store":
            offset, value, pc = rest.split()
            run.stores.append((int(offset), int(value), int(pc, 16)))
        elif kind == "result":
            run.result = int(rest)
        elif kind == "list":
            run.elements = [int(word) for word in rest.split()]
        elif kind == "output":
            run.output = bytes.fromhex(rest)
    return run


def slot_name(offset):
    """The record's field at `offset`, as the code names it."""
    slot = offset // 4
    named = "L.length" if slot == CAPACITY else f"L.data[{slot}]"
    if slot > CAPACITY:
        named += ", past the list's record"
    return named if offset % 4 == 0 else f"{named} (byte {offset % 4})"


def store_text(store, where=None):
    if store is None:
        return "no store"
    offset, value, _ = store
    text = f"{slot_name(offset)} = {value}"
    return f"{text} at {where}" if where else text


# A list longer than this is not written out whole in a difference.
MOST_SHOWN = 12


def list_difference(expected, got):
    """How the list after the call differs, as the reader reads it."""
    def listed(elements):
        length, values = elements[0], elements[1:]
        if values or length == 0:
            return f"[{' '.join(map(str, values))}]"
        return f"length {length}, outside the record"
    if max(len(expected), len(got)) - 1 <= MOST_SHOWN:
        return f"the list: expected {listed(expected)}, got {listed(got)}"
    if expected[0] != got[0]:
        return f"the list's length: expected {expected[0]}, got {got[0]}"
    position = next(k for k in range(1, len(expected)) if expected[k] != got[k])
    return (f"the list at position {position}: expected {expected[position]}, "
            f"got {got[position]}")


def console_difference(expected, got):
    """The first console line that differs, as the reader reads it."""
    wanted, given = expected.split(b"\n"), got.split(b"\n")
    for number, (a, b) in enumerate(zip(wanted + [None], given + [None]), start=1):
        if a != b:
            def shown(line):
                return "nothing" if line is None else f'"{line.decode("gbk", "replace")}"'
            return f"console line {number}: expected {shown(a)}, got {shown(b)}"
    return "the console's bytes"


@dataclass
class Verdict:
    verdict: str
    message: str = ""
    # The first differing store's number (from 1), where a store differs.
    first_store: int = None


def judge(case, expected, got, line_of):
    """The student's run `got` of `case` against the program's `expected`;
    `line_of` gives a store's place in the student's file (pc ->
    "file:line")."""
    if got.timed_out:
        return Verdict("TLE", f"over the time limit of {case.seconds:g} s")
    if got.signal:
        return Verdict("RE", f"killed by {got.signal}")
    if not got.reported:
        return Verdict("RE", f"exited with status {got.exit} during the call")
    differences = []
    first_store = None
    for k in range(max(len(expected.stores), len(got.stores))):
        wanted = expected.stores[k] if k < len(expected.stores) else None
        given = got.stores[k] if k < len(got.stores) else None
        if wanted is None or given is None or wanted[:2] != given[:2]:
            first_store = k + 1
            where = line_of(given[2]) if given else None
            differences.append(f"store #{k + 1}: expected {store_text(wanted)}, "
                               f"got {store_text(given, where)}")
            break
    if expected.output != got.output:
        differences.append(console_difference(expected.output, got.output))
    if expected.result != got.result:
        differences.append(f"result: expected {expected.result}, got {got.result}")
    if expected.elements != got.elements:
        differences.append(list_difference(expected.elements, got.elements))
    if not differences:
        return Verdict("AC")
    message = differences[0]
    if len(differences) > 1:
        message += "; " + "; ".join(differences[1:])
    return Verdict("WA", message, first_store)
