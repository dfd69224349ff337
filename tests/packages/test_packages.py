"""The packages as a user gets them: scripts/package builds them from clean
trees, they are unpacked into a folder whose path has spaces, and whole
sessions run from the unpacked files, standard input and output as files,
compared byte for byte with the same expected transcripts as the other
tests.

- Linux, from the .tar.gz and from the Debian package (unpacked with
  dpkg -x): bin/seqlist directly, and bin/seqlist-utf8, which leaves the
  program's bytes untouched when the output is not a terminal. (The lintian
  test checks the Debian package this test leaves in WORK_DIR.)
- Windows, under Wine: seqlist.exe, the only program in the ZIP.

The README's one-line MinGW-w64 compile is built here too, with the
cross-compiler, and runs a session under Wine.

Usage: test_packages.py PACKAGE_SCRIPT WORK_DIR README WINE
"""

import glob
import os
import re
import shutil
import subprocess
import tarfile
import tempfile
import unittest
import zipfile

from whole_runs import SESSIONS, check_windows_run, run_session
from transcript import PAUSE, assert_output, gbk
from wine import Wine
from arguments import take_paths

PACKAGE_SCRIPT = WORK = README = WINE = None
MINGW_GXX = "x86_64-w64-mingw32-g++"
MANUAL_PAGES = [f"share/man/{folder}man1/{command}.1.gz" for folder in ("", "zh_CN/")
                for command in ("seqlist", "seqlist-utf8")]


class PackagesTest(unittest.TestCase):
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        subprocess.run([PACKAGE_SCRIPT, WORK], check=True, stdout=subprocess.DEVNULL,
                       timeout=900)
        cls.unpacked = tempfile.mkdtemp(prefix="unpacked packages ")
        [linux] = glob.glob(os.path.join(WORK, "packages", "seqlist-*-Linux.tar.gz"))
        [windows] = glob.glob(os.path.join(WORK, "packages", "seqlist-*-win64.zip"))
        [cls.deb] = glob.glob(os.path.join(WORK, "packages", "seqlist_*_amd64.deb"))
        with tarfile.open(linux) as archive:
            archive.extractall(cls.unpacked)
        with zipfile.ZipFile(windows) as archive:
            archive.extractall(cls.unpacked)
        cls.linux = os.path.join(cls.unpacked, os.path.basename(linux)[:-len(".tar.gz")])
        cls.windows = os.path.join(cls.unpacked, os.path.basename(windows)[:-len(".zip")])
        cls.debian = os.path.join(cls.unpacked, "debian root")
        subprocess.run(["dpkg", "-x", cls.deb, cls.debian], check=True)
        # zipfile keeps no permissions; Windows needs none.
        WINE.start()

    @classmethod
    def tearDownClass(cls):
        WINE.stop()
        shutil.rmtree(cls.unpacked)

    def test_the_packages_hold_what_a_user_needs(self):
        linux = ["bin/seqlist", "bin/seqlist-utf8", "share/seqlist/gbk_terminal.py",
                 "share/doc/seqlist/README.txt", "share/doc/seqlist/numbers.txt",
                 "share/doc/seqlist/seqlist.html", *MANUAL_PAGES]
        debian = [f"usr/{name}" for name in linux] + [
            "usr/share/doc/seqlist/copyright", "usr/share/doc/seqlist/changelog.gz"]
        for folder, files in [(self.linux, linux), (self.debian, debian),
                              (self.windows, ["seqlist.exe", "README.txt", "numbers.txt",
                                              "seqlist.html"])]:
            for name in files:
                with self.subTest(name):
                    self.assertTrue(os.path.isfile(os.path.join(folder, name)))
        programs = sorted(n for n in os.listdir(self.windows) if n.endswith((".exe", ".cmd")))
        self.assertEqual(programs,
                         ["seqlist.exe"], "the ZIP holds another program")

    def test_the_user_readme_is_chinese_and_english_for_any_notepad(self):
        with open(os.path.join(self.windows, "README.txt"), "rb") as f:
            readme = f.read()
        self.assertTrue(readme.startswith(b"\xef\xbb\xbf"), "no byte-order mark")
        text = readme.decode("utf-8-sig")
        for words in ("怎样运行", "How to start it", "seqlist.exe", "seqlist-utf8", "seqlist.html"):
            with self.subTest(words):
                self.assertIn(words, text)

    def test_the_manual_pages_in_english_and_chinese(self):
        """Each command's page, as man shows it from the Debian package, in
        the language of its folder."""
        cases = [
            # Each page says how the wait at the end takes a key and a paste.
            ("share/man/man1/seqlist.1.gz", ["NAME", "sequential list", "EXIT STATUS",
                                             "fifth of a second", "Esc", "paste"]),
            ("share/man/man1/seqlist-utf8.1.gz", ["NAME", "GBK", "LC_ALL"]),
            ("share/man/zh_CN/man1/seqlist.1.gz", ["名称", "顺序表", "退出状态",
                                                   "分开到达", "Esc", "粘贴"]),
            ("share/man/zh_CN/man1/seqlist-utf8.1.gz", ["名称", "终端的编码", "LC_ALL"]),
        ]
        for page, words in cases:
            with self.subTest(page):
                path = os.path.join(self.debian, "usr", page)
                shown = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", path],
                                       check=True, capture_output=True, text=True,
                                       env=dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80"))
                self.assertEqual(shown.stderr, "", "man warned")
                for word in words:
                    self.assertIn(word, shown.stdout)

    def test_the_readme_s_man_command_for_the_chinese_page(self):
        """The command the user's README gives for the Chinese manual page
        shows it, with no Chinese locale installed."""
        with open(os.path.join(self.windows, "README.txt"), encoding="utf-8-sig") as f:
            [command] = {found for found in re.findall(r"man -L \S+ seqlist", f.read())}
        # As installed: the package's manual pages on man's path.
        pages = os.path.join(self.debian, "usr", "share", "man")
        shown = subprocess.run(command.split(), check=True, capture_output=True, text=True,
                               env=dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80",
                                        MANPATH=pages, MANPAGER="cat", PAGER="cat"))
        self.assertIn("名称", shown.stdout)

    def test_the_debian_package_depends_on_python(self):
        fields = subprocess.run(["dpkg-deb", "-f", self.deb, "Depends"], check=True,
                                capture_output=True, text=True).stdout
        self.assertIn("python3", fields)

    def test_linux_sessions(self):
        programs = {f"{package}: {name}": [os.path.join(folder, "bin", name)]
                    for package, folder in (("tar.gz", self.linux),
                                            ("deb", os.path.join(self.debian, "usr")))
                    for name in ("seqlist", "seqlist-utf8")}
        for name, argv in programs.items():
            for session, (typed, expected) in SESSIONS.items():
                with self.subTest(f"{name}: {session}"):
                    result = run_session(argv, typed)
                    status, output = result.returncode, result.stdout
                    assert_output(self, output, expected + PAUSE + "\n")
                    self.assertEqual(status, 0)

    def test_windows_sessions(self):
        exe = os.path.join(self.windows, "seqlist.exe")
        for session, (typed, expected) in SESSIONS.items():
            with self.subTest(session):
                status, output = WINE.run([exe], typed.encode("ascii"))
                check_windows_run(self, status, output, gbk(expected))

    def test_the_readme_one_line_mingw_compile(self):
        with open(README, encoding="utf-8") as f:
            [line] = [line for line in f if line.lstrip().startswith(MINGW_GXX + " ")]
        argv = line.split()
        with tempfile.TemporaryDirectory() as folder:
            exe = os.path.join(folder, "seqlist.exe")
            argv[argv.index("-o") + 1] = exe
            subprocess.run(argv, check=True, cwd=os.path.dirname(README))
            typed, expected = SESSIONS["count 5, numbers 1 to 5"]
            status, output = WINE.run([exe], typed.encode("ascii"))
            check_windows_run(self, status, output, gbk(expected))


if __name__ == "__main__":
    PACKAGE_SCRIPT, WORK, README, wine = take_paths(4)
    WINE = Wine(wine, os.path.join(WORK, "wine-prefix"))
    unittest.main(verbosity=2)
