#!/usr/bin/env python3
"""Checks a student's file of the list's operations against the program's
own, store by store: a line per case with its verdict (AC, WA, RE, TLE,
CE) and, where it fails, its first difference; then how many passed. The
exit status is 0 only where every case passes.

The student's code is built and run in bubblewrap: no network, nothing
writable but a folder of its own, and limits on its time, memory and
processes. Where bubblewrap cannot run, the check stops, unless given
--no-sandbox. It needs clang (its store tracing). Where it cannot check
(a wrong call, a tool missing), it exits with 2.
"""

import argparse
import base64
import concurrent.futures
import csv
import json
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from check import build  # noqa: E402
from check.cases import CASES  # noqa: E402
from check.checker import Checker  # noqa: E402
from check.sandbox import SandboxError, check_available  # noqa: E402

LINK_VERSION = 1
# The page scripts/web serves first; SEQLIST_PAGE_ADDRESS names another
# (the published one, say).
PAGE_ADDRESS = os.environ.get("SEQLIST_PAGE_ADDRESS") or "http://127.0.0.1:8000/"


def arguments():
    parser = argparse.ArgumentParser(
        prog="scripts/check", description=__doc__,
        formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("student", nargs="?", help="the student's .cpp file")
    parser.add_argument("--json", action="store_true",
                        help="print the result as one JSON object, for graders")
    parser.add_argument("--link", nargs="?", const=PAGE_ADDRESS, metavar="ADDRESS",
                        help="after each failed case, a link that opens the page (at ADDRESS, "
                             f"{PAGE_ADDRESS} unless given) on it")
    parser.add_argument("--csv", metavar="DIR",
                        help="check every .cpp in DIR and print a CSV row for each")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1,
                        help="files checked at once with --csv")
    parser.add_argument("--no-sandbox", action="store_true",
                        help="run the student's code with its limits only, where bubblewrap "
                             "cannot run (only on a machine where that is safe)")
    args = parser.parse_args()
    if (args.student is None) == (args.csv is None):
        parser.error("give one student's file, or --csv DIR")
    if args.csv is not None and (args.json or args.link):
        parser.error("--json and --link are for one student's file")
    if args.student is not None and not os.path.isfile(args.student):
        parser.error(f"no such file: {args.student}")
    if args.csv is not None and not os.path.isdir(args.csv):
        parser.error(f"no such folder: {args.csv}")
    if args.jobs < 1:
        parser.error("--jobs takes 1 or more")
    return args


def link(address, result, case_result):
    """The page's link that opens on this case with the student's stores."""
    case = case_result.case
    value = {"c": [case.operation, *case.args], "l": list(case.elements),
             "i": list(case.lines), "s": case_result.stores, "f": result.source,
             "n": result.name}
    if case.ends_early:
        value["e"] = 1
    text = json.dumps(value, ensure_ascii=False, separators=(",", ":"))
    body = base64.urlsafe_b64encode(text.encode("utf-8")).decode("ascii").rstrip("=")
    return f"{address}#c={LINK_VERSION}.{body}"


def print_text(result, address):
    if result.error:
        print(f"{result.name} does not build: {result.error}")
    for case_result in result.cases:
        verdict = case_result.verdict
        said = "PASS" if verdict.verdict == "AC" else "FAIL"
        line = f"{said} {verdict.verdict:<3} {case_result.case.label}"
        if verdict.message and not result.error:
            line += f": {verdict.message}"
        print(line)
        if address and verdict.verdict == "WA":
            print(f"     {link(address, result, case_result)}")
    failed = len(result.cases) - result.passed
    print(f"{result.passed} passed, {failed} failed")


def as_json(result, address):
    cases = []
    for r in result.cases:
        case = {"case": r.case.label, "operation": r.case.operation, "args": list(r.case.args),
                "list": list(r.case.elements), "input": list(r.case.lines),
                "verdict": r.verdict.verdict, "message": r.verdict.message,
                "first_store": r.verdict.first_store}
        if address and r.verdict.verdict == "WA":
            case["link"] = link(address, result, r)
        cases.append(case)
    return {"file": result.name, "builds": result.error is None, "error": result.error,
            "cases": cases, "passed": result.passed, "failed": len(result.cases) - result.passed}


def check_folder(checker, folder, jobs):
    """Every .cpp in `folder`, checked `jobs` at a time, as CSV rows."""
    names = sorted(name for name in os.listdir(folder) if name.endswith(".cpp"))
    out = csv.writer(sys.stdout, lineterminator="\n")
    out.writerow(["file", *(case.label for case in CASES), "passed", "total"])
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for result in pool.map(checker.check, (os.path.join(folder, n) for n in names)):
            out.writerow([result.name, *(r.verdict.verdict for r in result.cases),
                          result.passed, len(result.cases)])


def stop(message):
    """Stops before checking anything: status 2, as for a wrong call."""
    print(message, file=sys.stderr)
    sys.exit(2)


def main():
    args = arguments()
    if build.compiler() is None:
        stop("scripts/check needs clang++ (GCC cannot trace a file's stores): "
             "install Debian's clang")
    with tempfile.TemporaryDirectory(prefix="seqlist-check-") as work:
        os.chmod(work, 0o755)
        if not args.no_sandbox:
            probe = os.path.join(work, "probe")
            os.mkdir(probe)
            try:
                check_available(probe)
            except SandboxError as error:
                stop(f"{error}: the student's code would run unconfined. Give --no-sandbox "
                     "to run it so, on a machine where that is safe.")
        checker = Checker(work, confined=not args.no_sandbox)
        if args.csv is not None:
            check_folder(checker, args.csv, args.jobs)
            return 0
        result = checker.check(args.student)
        if args.json:
            print(json.dumps(as_json(result, args.link), ensure_ascii=False, indent=1))
        else:
            print_text(result, args.link)
        return 0 if result.passed == len(result.cases) else 1


if __name__ == "__main__":
    sys.exit(main())
