"""A student's file of the list's operations checked against the program's
own: both built the same way (build.py), every case (cases.py) run on both
in a sandbox (sandbox.py), and each case judged (judge.py)."""

import os
import re
import shutil
import subprocess
import tempfile
from dataclasses import dataclass

from check import build, judge
from check.cases import CASES
from check.sandbox import Sandbox

PROGRAM = os.path.join(build.SOURCE, "seq_list.cpp")


@dataclass
class CaseResult:
    case: object
    verdict: judge.Verdict
    # The student's stores, each (slot, value, line in the student's file),
    # where the call returned.
    stores: list = None


@dataclass
class FileResult:
    name: str
    source: str
    error: str  # the compiler's first error, or None where it builds
    cases: list

    @property
    def passed(self):
        return sum(result.verdict.verdict == "AC" for result in self.cases)


class Checker:
    """Checks files in `work` (a folder of its own), each in a sandbox of
    its own; `confined`: False for --no-sandbox."""

    def __init__(self, work, confined=True):
        self.work = work
        self.confined = confined
        self.kept = build.kept_objects()
        # The program's own runs of every case, to judge each file's by.
        self.expected = self.runs(PROGRAM, "seq_list.cpp")[1]

    def check(self, path):
        """The FileResult of the file at `path`."""
        name = os.path.basename(path)
        with open(path, encoding="utf-8", errors="replace") as source:
            text = source.read()
        try:
            binary, runs = self.runs(path, name)
        except build.Uncompiled as error:
            ce = judge.Verdict("CE", str(error))
            return FileResult(name, text, str(error), [CaseResult(case, ce) for case in CASES])
        lines = lines_of(binary, {store[2] for run in runs for store in run.stores})
        results = []
        for case, expected, got in zip(CASES, self.expected, runs):
            verdict = judge.judge(case, expected, got, lambda pc: where(lines.get(pc)))
            stores = None
            if got.reported:
                stores = [[offset // 4, value, (lines.get(pc) or (None, 0))[1]]
                          for offset, value, pc in got.stores]
            results.append(CaseResult(case, verdict, stores))
        return FileResult(name, text, None, results)

    # --- inside ---

    def runs(self, path, name):
        """Builds `path` as `name` in a folder of its own and runs every case
        on it: (binary, [judge.Run per case])."""
        folder = tempfile.mkdtemp(dir=self.work)
        os.mkdir(os.path.join(folder, "build"))
        os.chmod(folder, 0o755)
        readable = (build.ROOT, build.CACHE, self.work)
        builder = Sandbox(os.path.join(folder, "build"), readable, self.confined)
        binary = build.build(builder, path, name, self.kept)
        runner = Sandbox(os.path.join(folder, "case"), readable, self.confined)
        report = os.path.join(folder, "report")
        runs = [judge.run_case(runner, binary, case, report) for case in CASES]
        return binary, runs


ADDR2LINE = re.compile(r"^(?P<file>[^:]+):(?P<line>\d+)")


def lines_of(binary, pcs):
    """{pc: (file's name, line)} for the code addresses `pcs` of `binary`."""
    pcs = sorted(pcs)
    if not pcs:
        return {}
    tool = shutil.which("addr2line") or shutil.which("llvm-addr2line")
    said = subprocess.run([tool, "-e", binary, *map(hex, pcs)], capture_output=True, text=True,
                          check=True).stdout.splitlines()
    found = {}
    for pc, line in zip(pcs, said):
        match = ADDR2LINE.match(line)
        if match and match["line"] != "0":
            found[pc] = (os.path.basename(match["file"]), int(match["line"]))
    return found


def where(place):
    return f"{place[0]}:{place[1]}" if place else "a line the debug information does not give"
