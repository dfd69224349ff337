"""The packages as a user gets them: scripts/package builds both from clean
trees, they are unpacked into a folder whose path has spaces, and whole
sessions run from the unpacked files, standard input and output as files,
compared byte for byte with the same expected transcripts as the other
tests.

- Linux: bin/seqlist directly, and bin/seqlist-utf8, which leaves the
  program's bytes untouched when the output is not a terminal.
- Windows, under Wine: seqlist.exe directly, and the launcher seqlist.cmd,
  whose streams pass through byte for byte and which passes the program's
  exit status on. (Wine cannot show the code page switch itself: its chcp
  changes nothing.)

The README's one-line MinGW-w64 compile is built here too, with the
cross-compiler, and runs a session under Wine.

Usage: test_packages.py PACKAGE_SCRIPT WORK_DIR README
Exits 77 (skipped) when MinGW-w64 or Wine is missing.
"""

import glob
import os
import shutil
import subprocess
import sys
import tarfile
import tempfile
import unittest
import zipfile

from sessions import SESSIONS, run_session
from transcript import PAUSE, gbk
from wine import Wine, check_windows_run, missing_tools

PACKAGE_SCRIPT = WORK = README = WINE = None
MINGW_GCC = "x86_64-w64-mingw32-gcc"
MINGW_GXX = "x86_64-w64-mingw32-g++"


class PackagesTest(unittest.TestCase):
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        subprocess.run([PACKAGE_SCRIPT, WORK], check=True, stdout=subprocess.DEVNULL,
                       timeout=900)
        cls.unpacked = tempfile.mkdtemp(prefix="unpacked packages ")
        [linux] = glob.glob(os.path.join(WORK, "packages", "seqlist-*-Linux.tar.gz"))
        [windows] = glob.glob(os.path.join(WORK, "packages", "seqlist-*-win64.zip"))
        with tarfile.open(linux) as archive:
            archive.extractall(cls.unpacked)
        with zipfile.ZipFile(windows) as archive:
            archive.extractall(cls.unpacked)
        cls.linux = os.path.join(cls.unpacked, os.path.basename(linux)[:-len(".tar.gz")])
        cls.windows = os.path.join(cls.unpacked, os.path.basename(windows)[:-len(".zip")])
        # zipfile keeps no permissions; Windows needs none.
        WINE.start()

    @classmethod
    def tearDownClass(cls):
        WINE.stop()
        shutil.rmtree(cls.unpacked)

    def test_the_packages_hold_what_a_user_needs(self):
        for folder, files in [
                (self.linux, ["bin/seqlist", "bin/seqlist-utf8", "share/seqlist/gbk_terminal.py",
                              "share/doc/seqlist/README.md", "share/doc/seqlist/numbers.txt"]),
                (self.windows, ["seqlist.exe", "seqlist.cmd", "README.md", "numbers.txt"])]:
            for name in files:
                with self.subTest(name):
                    self.assertTrue(os.path.isfile(os.path.join(folder, name)))

    def test_linux_sessions(self):
        programs = {name: [os.path.join(self.linux, "bin", name)]
                    for name in ("seqlist", "seqlist-utf8")}
        for name, argv in programs.items():
            for session, (typed, expected) in SESSIONS.items():
                with self.subTest(f"{name}: {session}"):
                    result = run_session(argv, typed)
                    status, output = result.returncode, result.stdout
                    self.assertEqual(output.decode("gbk", "backslashreplace"),
                                     expected + PAUSE + "\n")
                    self.assertEqual(output, gbk(expected + PAUSE + "\n"))
                    self.assertEqual(status, 0)

    def test_windows_sessions_and_the_launcher(self):
        exe = os.path.join(self.windows, "seqlist.exe")
        launcher = ["cmd", "/c", WINE.windows_path(os.path.join(self.windows, "seqlist.cmd"))]
        for session, (typed, expected) in SESSIONS.items():
            with self.subTest(session):
                status, output = WINE.run([exe], typed.encode("ascii"))
                check_windows_run(self, status, output, gbk(expected))
                self.assertEqual(WINE.run(launcher, typed.encode("ascii")), (status, output),
                                 "the launcher changed the streams or the status")

    def test_the_launcher_passes_the_exit_status_on(self):
        with tempfile.TemporaryDirectory(prefix="launcher test ") as folder:
            shutil.copy(os.path.join(self.windows, "seqlist.cmd"), folder)
            source = os.path.join(folder, "exit3.c")
            with open(source, "w", encoding="ascii") as f:
                f.write("int main(void) { return 3; }\n")
            subprocess.run([MINGW_GCC, "-o", os.path.join(folder, "seqlist.exe"), source],
                           check=True)
            launcher = ["cmd", "/c", WINE.windows_path(os.path.join(folder, "seqlist.cmd"))]
            self.assertEqual(WINE.run(launcher, b""), (3, b""))

    def test_the_readme_one_line_mingw_compile(self):
        with open(README, encoding="utf-8") as f:
            [line] = [line for line in f if line.lstrip().startswith("g++ ")]
        argv = line.split()
        argv[0] = MINGW_GXX
        with tempfile.TemporaryDirectory() as folder:
            exe = os.path.join(folder, "seqlist.exe")
            argv[argv.index("-o") + 1] = exe
            subprocess.run(argv, check=True, cwd=os.path.dirname(README))
            typed, expected = SESSIONS["count 5, numbers 1 to 5"]
            status, output = WINE.run([exe], typed.encode("ascii"))
            check_windows_run(self, status, output, gbk(expected))


if __name__ == "__main__":
    missing = missing_tools() + ([] if shutil.which(MINGW_GCC) else ["MinGW-w64"])
    if missing:
        print(f"SKIPPED: the packages need {', '.join(missing)}")
        sys.exit(77)
    PACKAGE_SCRIPT, WORK, README = (os.path.abspath(p) for p in sys.argv[1:4])
    WINE = Wine(os.path.join(WORK, "wine-prefix"))
    del sys.argv[1:4]
    unittest.main(verbosity=2)
