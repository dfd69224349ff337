"""scripts/check, as a student and a teacher use it: the program's own file
passes every case; each of a table of faulty students' files (students/,
each written whole) gets its verdict, with the line of the store that first
differs; a file that tries to leave its sandbox changes nothing outside it;
--json and --csv say the same for graders; and the check stops where clang
or bubblewrap is missing.

Usage: test_check.py SOURCE_DIR
"""

import base64
import csv
import io
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest

from arguments import take_paths
from check.cases import CASES
from check.sandbox import uids_of

SOURCE = None
HERE = os.path.dirname(os.path.abspath(__file__))
STUDENTS = os.path.join(HERE, "students")
DEMONSTRATED = "InsertList(L, 3, 0) on [1 2 3 4 5]"
FULL = "InsertList(L, 50, 7) on [1 2 3 … 100] (100)"


def check(*args, env=None, started=None):
    """scripts/check run with `args`; `started(pid)` is told its process id
    (scripts/check execs the checker, which keeps it)."""
    process = subprocess.Popen([os.path.join(SOURCE, "scripts", "check"), *args],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
    if started:
        started(process.pid)
    out, err = process.communicate(timeout=300)
    return subprocess.CompletedProcess(process.args, process.returncode, out, err)


def line_of(student, text):
    """The number of the one line of `student` that holds `text`."""
    with open(os.path.join(STUDENTS, student), encoding="utf-8") as source:
        found = [n for n, line in enumerate(source, start=1) if text in line]
    assert len(found) == 1, (student, text, found)
    return found[0]


def verdicts(out):
    """{case: (verdict, message)} from the text output."""
    found = {}
    for line in out.splitlines():
        if line.startswith(("PASS ", "FAIL ")):
            verdict, rest = line[5:8].strip(), line[9:]
            case, _, message = rest.partition(": ")
            found[case] = (verdict, message)
    return found


# (file, case, verdict, the start of the message, with {line} for the line
# of the text named last, or None).
FAULTS = [
    ("front_shift.cpp", DEMONSTRATED, "WA",
     "store #1: expected L.data[5] = 5, got L.data[3] = 3 at front_shift.cpp:{line}",
     "L.data[i + 1] = L.data[i];"),
    ("off_by_one.cpp", DEMONSTRATED, "WA",
     "store #3: expected L.data[3] = 3, got L.data[2] = 0 at off_by_one.cpp:{line}",
     "L.data[index - 1] = e;"),
    ("no_length.cpp", DEMONSTRATED, "WA", "store #5: expected L.length = 6, got no store", None),
    ("zero_based.cpp", "PositionList(L, 1) on [4 5 6]", "WA", "result: expected 4, got 5", None),
    ("endless.cpp", DEMONSTRATED, "TLE", "over the time limit", None),
    ("runaway.cpp", DEMONSTRATED, "RE", "killed by SIGSEGV", None),
    ("no_capacity.cpp", FULL, "WA",
     "store #1: expected no store, got L.length = 100 at no_capacity.cpp:{line}",
     "L.data[j] = L.data[j - 1];"),
]


class CheckTest(unittest.TestCase):
    def test_the_programs_own_file_passes_every_case(self):
        done = check(os.path.join(SOURCE, "src", "seq_list.cpp"))
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        found = verdicts(done.stdout)
        self.assertEqual(set(found), {case.label for case in CASES})
        self.assertEqual({verdict for verdict, _ in found.values()}, {"AC"})
        self.assertTrue(done.stdout.endswith(f"\n{len(CASES)} passed, 0 failed\n"), done.stdout)

    def test_each_fault_gets_its_verdict_and_line(self):
        for student, case, verdict, message, marker in FAULTS:
            with self.subTest(student):
                done = check(os.path.join(STUDENTS, student))
                self.assertEqual(done.returncode, 1, done.stderr)
                found = verdicts(done.stdout)
                expected = message.format(line=line_of(student, marker) if marker else None)
                self.assertEqual(found[case][0], verdict, done.stdout)
                self.assertTrue(found[case][1].startswith(expected), found[case][1])
                # The fault is in one operation: the others' cases pass.
                operation = case.split("(")[0]
                others = {v for c, (v, _) in found.items() if not c.startswith(operation)}
                self.assertEqual(others, {"AC"}, done.stdout)

    def test_a_file_that_does_not_compile_is_told_where(self):
        done = check(os.path.join(STUDENTS, "compile_error.cpp"))
        self.assertEqual(done.returncode, 1)
        line = line_of("compile_error.cpp", "return L.length }")
        self.assertIn(f"compile_error.cpp does not build: compile_error.cpp:{line}:",
                      done.stdout.splitlines()[0])
        self.assertEqual({v for v, _ in verdicts(done.stdout).values()}, {"CE"})
        self.assertTrue(done.stdout.endswith(f"\n0 passed, {len(CASES)} failed\n"))

    def test_a_file_that_tries_to_leave_changes_nothing(self):
        outside = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, outside)
        # Anyone may write here: only the sandbox keeps the file out.
        os.chmod(outside, 0o777)
        listener = socket.socket()
        self.addCleanup(listener.close)
        listener.bind(("127.0.0.1", 0))
        listener.listen()
        listener.setblocking(False)
        escape = os.path.join(outside, "escaped")
        env = {**os.environ, "SEQLIST_ESCAPE_FILE": escape,
               "SEQLIST_ESCAPE_PORT": str(listener.getsockname()[1])}
        pids = []
        done = check(os.path.join(STUDENTS, "escape.cpp"), env=env, started=pids.append)
        self.assertFalse(os.path.exists(escape))
        with self.assertRaises(BlockingIOError):
            listener.accept()
        # Its insertions are right all the same.
        self.assertEqual(verdicts(done.stdout)[DEMONSTRATED][0], "AC", done.stdout)
        if os.getuid() == 0:
            self.assertEqual(self.sandboxed_processes(uids_of(pids[0])), [])

    @staticmethod
    def sandboxed_processes(uids, seconds=5):
        """The processes of the sandboxes' users `uids`, once those killed
        have had `seconds` to go."""
        deadline = time.monotonic() + seconds
        while True:
            left = []
            for entry in filter(str.isdigit, os.listdir("/proc")):
                try:
                    if os.stat(f"/proc/{entry}").st_uid in uids:
                        left.append(entry)
                except OSError:
                    pass  # it has gone
            if not left or time.monotonic() > deadline:
                return left
            time.sleep(0.1)

    def test_json_for_graders(self):
        done = check("--json", os.path.join(STUDENTS, "front_shift.cpp"))
        self.assertEqual(done.returncode, 1)
        result = json.loads(done.stdout)
        self.assertEqual(result["file"], "front_shift.cpp")
        self.assertTrue(result["builds"])
        by_case = {case["case"]: case for case in result["cases"]}
        self.assertEqual(set(by_case), {case.label for case in CASES})
        failed = by_case[DEMONSTRATED]
        self.assertEqual((failed["verdict"], failed["first_store"]), ("WA", 1))
        self.assertEqual((failed["operation"], failed["args"], failed["list"]),
                         ("InsertList", [3, 0], [1, 2, 3, 4, 5]))
        self.assertEqual(result["failed"], sum(c["verdict"] != "AC" for c in result["cases"]))
        self.assertEqual(result["passed"] + result["failed"], len(CASES))

    def test_a_link_carries_the_case_the_stores_and_the_source(self):
        done = check("--link", "https://example.org/seqlist/",
                     os.path.join(STUDENTS, "front_shift.cpp"))
        lines = done.stdout.splitlines()
        failed = next(k for k, line in enumerate(lines) if DEMONSTRATED in line)
        link = lines[failed + 1].strip()
        prefix = "https://example.org/seqlist/#c=1."
        self.assertTrue(link.startswith(prefix), link)
        body = link[len(prefix):]
        value = json.loads(base64.urlsafe_b64decode(body + "=" * (-len(body) % 4)))
        self.assertEqual((value["c"], value["l"]), (["InsertList", 3, 0], [1, 2, 3, 4, 5]))
        line = line_of("front_shift.cpp", "L.data[i + 1] = L.data[i];")
        self.assertEqual(value["s"][0], [3, 3, line])
        with open(os.path.join(STUDENTS, "front_shift.cpp"), encoding="utf-8") as source:
            self.assertEqual(value["f"], source.read())
        self.assertEqual(value["n"], "front_shift.cpp")

    def test_a_folder_as_csv(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        shutil.copy(os.path.join(SOURCE, "src", "seq_list.cpp"), os.path.join(folder, "a.cpp"))
        shutil.copy(os.path.join(STUDENTS, "front_shift.cpp"), os.path.join(folder, "b.cpp"))
        shutil.copy(os.path.join(STUDENTS, "compile_error.cpp"), os.path.join(folder, "c.cpp"))
        with open(os.path.join(folder, "notes.txt"), "w") as notes:
            notes.write("not a submission\n")
        done = check("--csv", folder)
        self.assertEqual(done.returncode, 0, done.stderr)
        rows = list(csv.reader(io.StringIO(done.stdout)))
        self.assertEqual(rows[0], ["file", *(case.label for case in CASES), "passed", "total"])
        total = str(len(CASES))
        self.assertEqual([row[0] for row in rows[1:]], ["a.cpp", "b.cpp", "c.cpp"])
        self.assertEqual(rows[1][1:], ["AC"] * len(CASES) + [total, total])
        self.assertEqual(rows[2][-2:], [str(len(CASES) - 2), total])
        self.assertEqual(rows[2][1 + [c.label for c in CASES].index(DEMONSTRATED)], "WA")
        self.assertEqual(rows[3][1:], ["CE"] * len(CASES) + ["0", total])

    def test_stops_where_a_tool_is_missing(self):
        bare = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, bare)
        script = os.path.join(SOURCE, "tools", "check_student.py")
        student = os.path.join(STUDENTS, "front_shift.cpp")

        def run(path):
            return subprocess.run([sys.executable, script, student], capture_output=True,
                                  text=True, env={**os.environ, "PATH": path}, timeout=60)
        done = run(bare)
        self.assertEqual((done.returncode, done.stdout), (2, ""))
        self.assertIn("needs clang++", done.stderr)
        # clang alone: no bubblewrap.
        os.symlink(shutil.which("clang++"), os.path.join(bare, "clang++"))
        done = run(bare)
        self.assertEqual((done.returncode, done.stdout), (2, ""))
        self.assertIn("bubblewrap (bwrap) is not installed", done.stderr)
        self.assertIn("--no-sandbox", done.stderr)

    def test_called_wrongly(self):
        for args in ([], ["--csv", STUDENTS, os.path.join(STUDENTS, "escape.cpp")],
                     ["--csv", STUDENTS, "--json"], ["no-such-file.cpp"]):
            with self.subTest(args=args):
                done = check(*args)
                self.assertEqual(done.returncode, 2)
                self.assertIn("usage: scripts/check", done.stderr)
                self.assertNotIn("Traceback", done.stderr)


if __name__ == "__main__":
    [SOURCE] = take_paths(1)
    unittest.main(verbosity=2)
