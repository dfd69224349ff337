"""packaging/gbk_terminal.py, the bridge that shows the program's GBK on a UTF-8
terminal; scripts/run and bin/seqlist-utf8, which run the program behind it.

The bridge translates the program's output only: the program reads the
user's terminal itself. Every run is on a real pseudo-terminal, each answer
sent only after its prompt is on the screen; after every run the terminal's
modes must be exactly as before.

Usage: test_bridge.py SEQLIST BRIDGE RUN_SCRIPT SEQLIST_UTF8
"""

import importlib.util
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from unittest import mock

from arguments import take_paths
from demonstration import BATCH_LIMIT, CAPACITY
from pty_terminal import ShellTestCase, TerminalTestCase
from waiting import TIMEOUT_SECONDS, wait_until
from whole_runs import SESSIONS
from transcript import (ASK_COUNT, INVALID_NUMBER, PAUSE, announce, assert_output, gbk,
                        length, listing, on_terminal, prompt)

SEQLIST = BRIDGE = RUN_SCRIPT = SEQLIST_UTF8 = None
LOCALE_VARIABLES = ("LC_ALL", "LC_CTYPE", "LANG")
SAMPLE_INPUT, SAMPLE_TRANSCRIPT = SESSIONS["count 5, numbers 1 to 5"]
PASTE_BYTES = 1 << 20


def with_locale(**variables):
    """The test's environment with only the given locale variables set."""
    env = {k: v for k, v in os.environ.items() if k not in LOCALE_VARIABLES}
    return dict(env, **variables)


UTF8 = with_locale(LC_ALL="C.UTF-8")

# Prints the terminal's size at the start and after each resize, until a
# line is typed.
SIZE_PROBE = """
import os, signal, sys
def show(*_):
    size = os.get_terminal_size(0)
    print(f"size {size.lines}x{size.columns}", flush=True)
signal.signal(signal.SIGWINCH, show)
show()
sys.stdin.readline()
"""


def shown(text):
    """`text` as the user's UTF-8 terminal shows it."""
    return on_terminal(text, "utf-8")


def answer_one_number(terminal, number):
    """A run with the count 1, answered prompt by prompt, to the pause text."""
    terminal.expect(shown(ASK_COUNT))
    terminal.type(b"1\r")
    terminal.expect(shown(prompt(1)))
    terminal.type(b"%d\r" % number)
    terminal.expect(shown(PAUSE))


def load_bridge():
    spec = importlib.util.spec_from_file_location("gbk_terminal", BRIDGE)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


class BridgeTest(TerminalTestCase):
    def start(self, argv=None, **options):
        """`argv` (the program) behind the bridge, on a UTF-8 terminal."""
        options.setdefault("env", UTF8)
        return super().start([sys.executable, BRIDGE, *(argv or [SEQLIST])], **options)

    def test_shows_the_chinese_on_a_utf8_terminal(self):
        # A UTF-8 locale; none (the C locale), as in many shells; and locales
        # that are not installed here, as over ssh or in a container.
        for variables in ({"LC_ALL": "C.UTF-8"}, {"LC_ALL": "C"}, {"LANG": "en_US.UTF-8"},
                          {"LC_ALL": "zz_ZZ.UTF-8"}):
            with self.subTest(**variables):
                terminal = self.start(env=with_locale(**variables))
                terminal.expect(shown(ASK_COUNT))
                terminal.type(b"1\r")
                terminal.expect(shown(prompt(1)))
                terminal.type(b"-7\r")
                terminal.expect(shown(listing(-7)))
                terminal.expect(shown(PAUSE))
                self.finish_at_the_pause(terminal)
                self.assertEqual(terminal.process.stderr.read(), b"")

    def test_the_terminal_encoding_comes_from_the_locale_variables(self):
        bridge = load_bridge()
        cases = [
            ({}, "utf-8"),
            ({"LC_ALL": "C"}, "utf-8"),
            ({"LC_ALL": "C.UTF-8"}, "utf-8"),
            ({"LANG": "en_US.UTF-8"}, "utf-8"),
            ({"LC_ALL": "zz_ZZ.GB18030"}, "gb18030"),
            ({"LC_ALL": "", "LC_CTYPE": "zz_ZZ.ISO-8859-15", "LANG": "zz_ZZ.GBK"}, "iso8859-15"),
            ({"LANG": "zz_ZZ.EUC-CN"}, "gb2312"),
            ({"LANG": "zz_ZZ.CP936@stroke"}, "gbk"),
            ({"LANG": "zz_ZZ"}, "utf-8"),
            ({"LANG": "zz_ZZ.NO-SUCH-CODESET"}, "utf-8"),
        ]
        self.addCleanup(bridge.locale.setlocale, bridge.locale.LC_CTYPE, "C")
        for variables, encoding in cases:
            with self.subTest(**variables), mock.patch.dict(os.environ, variables, clear=True):
                self.assertEqual(bridge.terminal_encoding(), encoding)

    def test_the_program_sees_the_window_size_at_start_and_after_a_resize(self):
        terminal = self.start([sys.executable, "-c", SIZE_PROBE], size=(30, 100))
        terminal.expect(b"size 30x100")
        terminal.resize(40, 132)
        terminal.expect(b"size 40x132")
        terminal.type(b"\r")
        self.assertEqual(terminal.exit_status(), 0)

    def test_one_backspace_erases_a_chinese_character(self):
        terminal = self.start(utf8=True)
        terminal.expect(shown(ASK_COUNT))
        terminal.type("五".encode() + b"\x7f" + b"3\r")
        answered = terminal.expect(shown(announce(3)))
        self.assertNotIn(shown(INVALID_NUMBER), answered)
        for position in (1, 2, 3):
            terminal.expect(shown(prompt(position)))
            terminal.type(b"%d\r" % position)
        terminal.expect(shown(PAUSE))
        self.finish_at_the_pause(terminal, "五".encode())  # one key, though three bytes

    def test_typed_utf8_reads_as_typed_gbk_does(self):
        """Chinese characters, alone, glued to digits and full-width, typed on
        a UTF-8 terminal through the bridge: the same run as when they are
        typed in GBK on a GBK terminal without it."""
        lines = ["五", "五3 ３ 十二", "2", "七 8", "9"]
        screens = {}
        for encoding, argv in (("utf-8", [sys.executable, BRIDGE, SEQLIST]), ("gbk", [SEQLIST])):
            terminal = super().start(argv, env=UTF8)
            terminal.expect(ASK_COUNT.encode(encoding))
            for line in lines:  # each once the program has answered the last
                terminal.type(line.encode(encoding) + b"\r")
                terminal.settle()
            terminal.expect(PAUSE.encode(encoding))
            self.finish_at_the_pause(terminal)
            screens[encoding] = terminal.screen.decode(encoding)
        self.assertEqual(screens["utf-8"], screens["gbk"])
        self.assertIn(listing(8, 9), screens["gbk"].replace("\r\n", "\n"))

    def test_input_from_a_file_is_the_program_own_transcript(self):
        """Through the bridge and through scripts/run: readable Chinese, and
        exactly what a direct run writes, decoded from GBK."""
        runs = {"bridge": [sys.executable, BRIDGE, SEQLIST], "scripts/run": [RUN_SCRIPT]}
        for name, argv in runs.items():
            with self.subTest(name), tempfile.TemporaryFile() as numbers:
                numbers.write(SAMPLE_INPUT.encode())
                numbers.seek(0)
                terminal = super().start(argv, env=UTF8, stdin=numbers)
                self.assert_ended(terminal, 0)
                self.assertEqual(terminal.screen.decode("utf-8"),
                                 shown(SAMPLE_TRANSCRIPT + PAUSE + "\n").decode("utf-8"))

    def test_the_end_of_the_program_is_passed_on(self):
        """However the run ends, at a prompt or at the pause: the bridge ends
        the same way, and the terminal's modes are as before."""

        def to_program(number):
            return lambda t: os.kill(t.child_pid(), number)

        def to_bridge(number):
            return lambda t: t.process.send_signal(number)

        cases = [
            ("Ctrl-C typed", signal.SIGINT, lambda t: t.type(b"\x03")),
            ("Ctrl-\\ typed", signal.SIGQUIT, lambda t: t.type(b"\x1c")),
            *((f"{signal.Signals(n).name} to the program", n, to_program(n))
              for n in (signal.SIGUSR1, signal.SIGTERM, signal.SIGHUP, signal.SIGKILL)),
            *((f"{signal.Signals(n).name} to the bridge", n, to_bridge(n))
              for n in (signal.SIGUSR1, signal.SIGTERM, signal.SIGHUP, signal.SIGALRM)),
        ]
        stages = {
            "at a prompt": lambda t: t.expect(shown(ASK_COUNT)),
            "at the pause": self.reach_the_pause,
        }
        for stage, reach in stages.items():
            for name, number, end in cases:
                with self.subTest(stage=stage, end=name):
                    terminal = self.start()
                    reach(terminal)
                    end(terminal)
                    self.assert_ended(terminal, -number)

    @staticmethod
    def reach_the_pause(terminal):
        answer_one_number(terminal, 4)
        terminal.wait_for_key_mode()

    def test_the_exit_status_is_passed_on(self):
        cases = [
            ("exit 0", [SEQLIST], 0),
            ("exit 3", [sys.executable, "-c", "raise SystemExit(3)"], 3),
            ("cannot be run", ["/nonexistent/seqlist"], 127),
        ]
        for name, argv, status in cases:
            with self.subTest(name):
                terminal = self.start(argv, stdin=subprocess.DEVNULL)
                self.assertEqual(terminal.exit_status(), status)
        self.assertIn(b"/nonexistent/seqlist", terminal.process.stderr.read())

    def test_without_a_program_it_says_how_to_use_it(self):
        result = subprocess.run([sys.executable, BRIDGE], capture_output=True, text=True,
                                timeout=TIMEOUT_SECONDS)
        self.assertEqual(result.returncode, 1)
        self.assertIn("usage: gbk_terminal.py PROGRAM", result.stderr)

    def test_a_character_split_between_reads_is_translated_whole(self):
        translator_for = load_bridge().Translator
        cases = [
            ("whole", [gbk("表长为")], "表长为"),
            ("split after a first byte", [gbk("表")[:1], gbk("表")[1:] + b"!"], "表!"),
            ("a byte that is no GBK", [b"a\x80b"], "a\ufffdb"),
            ("a first byte at the very end", [b"a" + gbk("表")[:1]], "a\ufffd"),
        ]
        for name, pieces, expected in cases:
            with self.subTest(name):
                translator = translator_for("utf-8")
                shown_bytes = b"".join(translator.translate(piece) for piece in pieces)
                shown_bytes += translator.translate(b"", final=True)
                self.assertEqual(shown_bytes.decode("utf-8"), expected)

    def test_where_the_bridge_steps_aside_the_bytes_are_the_program_s(self):
        """Output into a file, or a terminal that speaks GBK: the program runs
        in the bridge's place, its bytes untouched."""
        expected = SAMPLE_TRANSCRIPT + PAUSE + "\n"
        with self.subTest("output into a file"), tempfile.TemporaryFile() as output:
            result = subprocess.run([sys.executable, BRIDGE, SEQLIST], env=UTF8, stdout=output,
                                    input=SAMPLE_INPUT.encode(), timeout=TIMEOUT_SECONDS)
            self.assertEqual(result.returncode, 0)
            output.seek(0)
            assert_output(self, output.read(), expected)
        with self.subTest("a GBK terminal"), tempfile.TemporaryFile() as numbers:
            numbers.write(SAMPLE_INPUT.encode())
            numbers.seek(0)
            terminal = self.start(env=with_locale(LC_ALL="zz_ZZ.GBK"), stdin=numbers)
            self.assert_ended(terminal, 0)
            self.assertEqual(terminal.screen, on_terminal(expected))

    def test_the_signals_the_program_starts_with(self):
        """Those the terminal sends the whole job, which the bridge itself
        ignores, and those Python ignores for itself, are the program's to
        take; one that whoever started the bridge ignored stays ignored."""
        watched = {signal.SIGHUP, signal.SIGINT, signal.SIGQUIT, signal.SIGPIPE, signal.SIGXFSZ}
        cases = [
            ("through the bridge", {}, set()),
            ("in the bridge's place", {"env": with_locale(LC_ALL="zz_ZZ.GBK")}, set()),
            ("under nohup", {"ignored": [signal.SIGHUP]}, {signal.SIGHUP}),
        ]
        for name, options, ignored in cases:
            with self.subTest(name):
                terminal = self.start(["grep", "SigIgn", "/proc/self/status"], **options)
                self.assert_ended(terminal, 0)
                mask = int(terminal.screen.split()[1], 16)
                self.assertEqual({n for n in watched if mask & (1 << (n - 1))}, ignored)

    def test_a_terminal_that_hangs_up_is_drained(self):
        """With hang-ups ignored, the terminal goes away while the program
        still writes: the bridge reads the rest and drops it, so the program
        never waits on a full pipe, and ends as it would have."""
        with tempfile.TemporaryFile() as numbers:
            numbers.write(("x\n" * 3000 + SAMPLE_INPUT).encode())  # about 300 KB of output
            numbers.seek(0)
            terminal = self.start(stdin=numbers, ignored=[signal.SIGHUP])
            terminal.expect(shown(INVALID_NUMBER))  # the terminal is left to fill up
            terminal.hang_up()
            self.assertEqual(terminal.exit_status(), 0)
            self.assertEqual(terminal.process.stderr.read(), b"")


class PasteTest(TerminalTestCase):
    """Pastes of a mebibyte, typed as fast as the terminal takes them."""

    # Each line is one invalid count: a warning, and the question again.
    WARNING_LINES = (b"n" * 63 + b"\r") * (PASTE_BYTES // 64)
    # The largest count, then numbers, far more than the program reads.
    NUMBERS = (b"%d\r" % BATCH_LIMIT + b"12345 " * 10 + b"\r" + b"678 " * 15 + b"\r") * (
        PASTE_BYTES // 128)

    def start(self, **options):
        terminal = super().start([sys.executable, BRIDGE, SEQLIST], env=UTF8, **options)
        terminal.expect(shown(ASK_COUNT))
        return terminal

    def test_a_paste_of_lines_that_each_draw_a_warning(self):
        # Without echo: the terminal's echo of the paste would land in the
        # middle of the program's lines, and they could not be counted.
        terminal = self.start(echo=False)
        terminal.paste(self.WARNING_LINES)
        terminal.type(b"1\r")
        terminal.expect(shown(prompt(1)))
        terminal.type(b"5\r")
        terminal.expect(shown(PAUSE))
        self.assertEqual(terminal.screen.count(shown(INVALID_NUMBER)), PASTE_BYTES // 64)
        self.finish_at_the_pause(terminal)

    def test_a_paste_of_numbers(self):
        """The pause takes a key from the rest of the paste."""
        terminal = self.start()
        terminal.paste(self.NUMBERS)
        self.assert_ended(terminal, 0)
        self.assertIn(shown(length(CAPACITY)), terminal.screen)

    def test_ctrl_c_ends_a_paste_at_any_moment(self):
        for moment in (0.05, 0.5, 0.95):
            with self.subTest(moment=moment):
                terminal = self.start()
                terminal.paste(self.WARNING_LINES[:int(len(self.WARNING_LINES) * moment)])
                terminal.paste(b"\x03")
                self.assert_ended(terminal, -signal.SIGINT)


class SlowTerminalTest(TerminalTestCase):
    """A terminal that shows the output more slowly than the program writes
    it: every byte arrives, in order."""

    INVALID_COUNTS = 3000  # about 300 KB of warnings and questions

    def test_the_output_is_that_of_a_direct_run(self):
        typed = "x\n" * self.INVALID_COUNTS + SAMPLE_INPUT
        direct = subprocess.run([SEQLIST], input=typed.encode(), capture_output=True,
                                check=True, timeout=TIMEOUT_SECONDS).stdout
        expected = shown(direct.decode("gbk"))
        cases = {
            "a window-size storm": dict(),
            "a non-blocking terminal": dict(nonblocking=True),
        }
        for name, options in cases.items():
            with self.subTest(name), tempfile.TemporaryFile() as numbers:
                numbers.write(typed.encode())
                numbers.seek(0)
                terminal = self.start([sys.executable, BRIDGE, SEQLIST], env=UTF8, stdin=numbers,
                                      **options)
                rows = [24]

                def storm(seconds):
                    rows[0] = 24 + (rows[0] - 23) % 20
                    terminal.resize(rows[0], 80)  # SIGWINCH to the run
                    terminal.read_some(1024)
                    time.sleep(seconds)

                wait_until(lambda: terminal.process.poll() is not None, "the run did not end",
                           timeout=TIMEOUT_SECONDS * 4, meanwhile=storm, interval=0.0005)
                self.assertEqual(terminal.exit_status(), 0)
                self.assertEqual(len(terminal.screen), len(expected), "bytes were lost")
                self.assertEqual(terminal.screen, expected)


class InstalledTest(TerminalTestCase):
    """bin/seqlist-utf8 in an installed tree, started through symbolic links
    (as stow makes them): it finds the bridge and the program beside itself."""

    def test_started_through_symbolic_links(self):
        root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, root)
        prefix = os.path.join(root, "prefix")
        os.makedirs(os.path.join(prefix, "bin"))
        os.makedirs(os.path.join(prefix, "share", "seqlist"))
        shutil.copy(SEQLIST, os.path.join(prefix, "bin", "seqlist"))
        shutil.copy(SEQLIST_UTF8, os.path.join(prefix, "bin", "seqlist-utf8"))
        shutil.copy(BRIDGE, os.path.join(prefix, "share", "seqlist", "gbk_terminal.py"))
        links = os.path.join(root, "stow", "bin")
        os.makedirs(links)
        relative = os.path.join(links, "seqlist-utf8")
        os.symlink(os.path.join("..", "..", "prefix", "bin", "seqlist-utf8"), relative)
        absolute = os.path.join(root, "seqlist-utf8")
        os.symlink(relative, absolute)  # a link to a link
        for name, command in (("relative link", relative), ("link to a link", absolute)):
            with self.subTest(name), tempfile.TemporaryFile() as numbers:
                numbers.write(SAMPLE_INPUT.encode())
                numbers.seek(0)
                terminal = self.start([command], env=UTF8, stdin=numbers)
                self.assertEqual(terminal.exit_status(), 0, terminal.process.stderr.read())
                self.assertEqual(terminal.screen, shown(SAMPLE_TRANSCRIPT + PAUSE + "\n"))


class JobControlTest(ShellTestCase):
    """scripts/run under an interactive shell with job control: Ctrl-Z stops
    the whole run as one job, `fg` goes on where it was, and `kill %1` ends
    the stopped job at once."""

    ENV = UTF8

    @classmethod
    def setUpClass(cls):
        # scripts/run builds the program the first time; not within a prompt's wait.
        subprocess.run([RUN_SCRIPT], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       check=True, timeout=600)

    def start(self):
        self.shell.run(RUN_SCRIPT)

    def reach_the_pause(self):
        self.shell.expect(shown(ASK_COUNT))
        self.shell.type(b"1\r")
        self.shell.expect(shown(prompt(1)))
        self.shell.type(b"8\r")
        self.shell.expect(shown(listing(8)))
        self.shell.expect(shown(PAUSE))
        self.shell.wait_for_key_mode()

    def test_ctrl_z_and_fg_at_the_pause(self):
        self.start()
        self.reach_the_pause()
        self.stop_and_continue()
        self.finish_at_the_pause()

    def test_ctrl_z_and_fg_at_a_prompt(self):
        self.start()
        self.shell.expect(shown(ASK_COUNT))
        self.stop_and_continue()
        self.shell.type(b"1\r")
        self.shell.expect(shown(prompt(1)))
        self.shell.type(b"8\r")
        self.shell.expect(shown(PAUSE))
        self.finish_at_the_pause()

    def test_kill_ends_the_stopped_job(self):
        for stage, reach in (("at a prompt", lambda: self.shell.expect(shown(ASK_COUNT))),
                             ("at the pause", self.reach_the_pause)):
            with self.subTest(stage):
                self.start()
                reach()
                self.suspend()
                killed_at = len(self.shell.screen)
                self.shell.run("kill %1")
                self.shell.wait_for_prompt()

                def no_job_left():  # once the job has taken the signals in
                    listed = self.shell.jobs()
                    return b"Stopped" not in listed and b"Running" not in listed

                wait_until(no_job_left, "the job did not end", interval=0.1)
                self.assertIn(b"Terminated", self.shell.screen[killed_at:])
                self.assert_modes_at_prompt()

    def test_killed_in_the_background_the_modes_stay_the_shell_s(self):
        """The program killed while the run is in the background, after the
        user changed the terminal's modes at the shell's prompt: the bridge
        leaves those alone (from the background, changing them would stop
        it) and ends as the program did."""
        self.start()
        self.shell.expect(shown(ASK_COUNT))
        self.suspend()
        self.shell.run("stty ixany; bg")
        self.shell.wait_for_prompt()
        changed = self.shell.modes()
        self.assertNotEqual(changed, self.modes_at_prompt)
        # The program's read of the terminal stops the whole job again.
        wait_until(lambda: b"Stopped" in self.shell.jobs(), "the job was not stopped by its read")
        os.kill(self.shell.child_pid(self.shell.child_pid()), signal.SIGKILL)
        self.shell.resume("bg")
        self.shell.wait_for_prompt()

        def no_job_left():
            listed = self.shell.jobs()
            return b"Stopped" not in listed and b"Running" not in listed

        wait_until(no_job_left, "the bridge did not end", interval=0.1)
        self.assertIn(b"Killed", self.shell.screen)
        self.assertEqual(self.shell.modes(), changed)


if __name__ == "__main__":
    SEQLIST, BRIDGE, RUN_SCRIPT, SEQLIST_UTF8 = take_paths(4)
    unittest.main(verbosity=2)
