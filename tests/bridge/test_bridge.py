"""packaging/gbk_terminal.py, the bridge that shows the program's GBK on a UTF-8
terminal (test_launchers.py has what runs the program behind it).

The bridge translates the program's output only: the program reads the
user's terminal itself. Every run is on a real pseudo-terminal, each answer
sent only after its prompt is on the screen; after every run the terminal's
modes must be exactly as before.

Usage: test_bridge.py SEQLIST BRIDGE
"""

import importlib.util
import os
import resource
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from unittest import mock

from arguments import take_paths
from bridge_runs import SAMPLE_INPUT, SAMPLE_TRANSCRIPT, UTF8, on_utf8, with_locale
from cpu_time import MAX_CPU_SECONDS, wait_for_exit
from demonstration import BATCH_LIMIT, CAPACITY
from pty_terminal import ShellTestCase, TerminalTestCase, answer_to_the_pause
from waiting import TIMEOUT_SECONDS, wait_until
from transcript import (ASK_COUNT, INVALID_NUMBER, PAUSE, announce, assert_output, echoed, gbk,
                        length, listing, on_terminal, prompt, questions_for)

SEQLIST = BRIDGE = None
PASTE_BYTES = 1 << 20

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

# The bridge, with a signal sent to itself just before it starts the
# program: usage: PROGRAM BRIDGE SIGNAL ARGV...
SIGNAL_BEFORE_THE_FORK = """
import importlib.util, os, sys
spec = importlib.util.spec_from_file_location("gbk_terminal", sys.argv[1])
bridge = importlib.util.module_from_spec(spec)
spec.loader.exec_module(bridge)
fork = os.fork
def fork_after_a_signal():
    os.kill(os.getpid(), int(sys.argv[2]))
    return fork()
os.fork = fork_after_a_signal
bridge.Bridge(sys.argv[3:], "utf-8").run()
"""


def gone(pid):
    """Whether process `pid` has ended: it is no more, or a zombie that its
    new parent has not waited for yet."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rpartition(") ")[2].startswith("Z")
    except FileNotFoundError:
        return True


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
        # A UTF-8 locale; none (the C locale), as in many shells; locales
        # that are not installed here, as over ssh or in a container; and
        # codesets that name no encoding a terminal speaks.
        for variables in ({"LC_ALL": "C.UTF-8"}, {"LC_ALL": "C"}, {"LANG": "en_US.UTF-8"},
                          {"LC_ALL": "zz_ZZ.UTF-8"}, {"LC_ALL": "C.hex"},
                          {"LC_ALL": "C.UTF-16"}, {"LC_ALL": "C.utf_8_sig"}):
            with self.subTest(**variables):
                terminal = self.start(env=with_locale(**variables))
                terminal.expect(on_utf8(ASK_COUNT))
                terminal.type(b"1\r")
                terminal.expect(on_utf8(prompt(1)))
                terminal.type(b"-7\r")
                terminal.expect(on_utf8(listing(-7)))
                terminal.expect(on_utf8(PAUSE))
                self.finish_at_the_pause(terminal)
                self.assertEqual(terminal.process.stderr.read(), b"")
                self.assertNotIn(b"\0", terminal.screen)
                self.assertNotIn("\ufeff".encode(), terminal.screen)

    def test_a_whole_run_on_a_terminal_without_chinese(self):
        """Latin-9 (ISO-8859-15) has no Chinese: the whole run shows, line
        by line, each Chinese character replaced by "?", and the bridge
        writes no error of its own."""
        def latin9(text):
            return text.replace("\n", "\r\n").encode("iso8859-15", errors="replace")

        terminal = self.start(env=with_locale(LC_ALL="zz_ZZ.ISO-8859-15"))
        answers = SAMPLE_INPUT.split()
        for question, answer in zip(questions_for(answers), answers):
            terminal.expect(latin9(question))
            terminal.type(answer.encode() + b"\r")
        screen = echoed(SAMPLE_TRANSCRIPT, answers)
        terminal.expect(latin9(PAUSE))
        self.finish_at_the_pause(terminal)
        self.assertEqual(terminal.screen.split(b"\r\n"),
                         latin9(screen + PAUSE + "\n").split(b"\r\n"))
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
            # Codecs that are no terminal's encoding: transforms of bytes
            # or of text, one that fails, and those that write ASCII as
            # other bytes or put a byte-order mark first.
            *(({"LC_ALL": f"C.{codeset}"}, "utf-8") for codeset in (
                "hex", "base64", "zip", "rot13", "idna", "undefined", "UTF-16", "UTF-16LE",
                "UTF-32", "utf_8_sig", "UTF-7", "cp037")),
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
        terminal.expect(on_utf8(ASK_COUNT))
        terminal.type("五".encode() + b"\x7f" + b"3\r")
        answered = terminal.expect(on_utf8(announce(3)))
        self.assertNotIn(on_utf8(INVALID_NUMBER), answered)
        for position in (1, 2, 3):
            terminal.expect(on_utf8(prompt(position)))
            terminal.type(b"%d\r" % position)
        terminal.expect(on_utf8(PAUSE))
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
        """Readable Chinese, and exactly what a direct run writes, decoded
        from GBK."""
        with tempfile.TemporaryFile() as numbers:
            numbers.write(SAMPLE_INPUT.encode())
            numbers.seek(0)
            terminal = self.start(stdin=numbers)
            self.assert_ended(terminal, 0)
            self.assertEqual(terminal.screen.decode("utf-8"),
                             on_utf8(SAMPLE_TRANSCRIPT + PAUSE + "\n").decode("utf-8"))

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
            "at a prompt": lambda t: t.expect(on_utf8(ASK_COUNT)),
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
        answer_to_the_pause(terminal, [4], "utf-8")
        terminal.wait_for_key_mode()

    def test_the_program_ends_with_a_killed_bridge(self):
        """SIGKILL to the bridge, which can pass nothing on: the program
        ends too (by SIGPIPE, as at its next write), and does not go on
        reading the terminal; at the pause it puts the modes back first."""
        for stage, reach in (("at a prompt", lambda t: t.expect(on_utf8(ASK_COUNT))),
                             ("at the pause", self.reach_the_pause)):
            with self.subTest(stage):
                terminal = self.start()
                reach(terminal)
                program = terminal.child_pid()
                terminal.process.kill()
                wait_until(lambda: gone(program), "the program outlived its bridge")
                self.assert_ended(terminal, -signal.SIGKILL)

    def test_a_signal_just_before_the_program_starts_reaches_it(self):
        """A signal that comes while the bridge is about to start the
        program is passed on once it has."""
        terminal = super().start([sys.executable, "-c", SIGNAL_BEFORE_THE_FORK, BRIDGE,
                                  str(int(signal.SIGTERM)), "sleep", "60"], env=UTF8)
        self.assert_ended(terminal, -signal.SIGTERM)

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
                translated = b"".join(translator.translate(piece) for piece in pieces)
                translated += translator.translate(b"", final=True)
                self.assertEqual(translated.decode("utf-8"), expected)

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
            terminal.expect(on_utf8(INVALID_NUMBER))  # the terminal is left to fill up
            terminal.hang_up()
            self.assertEqual(terminal.exit_status(), 0)
            self.assertEqual(terminal.process.stderr.read(), b"")


class CoreFileTest(unittest.TestCase):
    """A program that dumps its core: the bridge, ending by the same signal,
    leaves no core of its own over the program's."""

    def test_the_bridge_ends_without_a_core_of_its_own(self):
        soft, hard = resource.getrlimit(resource.RLIMIT_CORE)
        if hard == 0:
            self.skipTest("core files are off here for good (hard limit 0)")
        resource.setrlimit(resource.RLIMIT_CORE, (hard, hard))
        self.addCleanup(resource.setrlimit, resource.RLIMIT_CORE, (soft, hard))
        bridge = load_bridge()
        limits_at_the_signal = []

        def kill(pid, number):
            limits_at_the_signal.append(resource.getrlimit(resource.RLIMIT_CORE)[0])

        dumped = 0x80 | signal.SIGQUIT  # a wait status: SIGQUIT, core dumped
        with open(os.devnull) as no_terminal, mock.patch.object(bridge.os, "kill", kill), \
                mock.patch.object(bridge.signal, "signal"), self.assertRaises(SystemExit):
            bridge.end_as(dumped, bridge.TerminalModes(no_terminal.fileno()))
        self.assertEqual(limits_at_the_signal, [0])


class PasteTest(TerminalTestCase):
    """Pastes of a mebibyte, typed as fast as the terminal takes them."""

    # Each line is one invalid count: a warning, and the question again.
    WARNING_LINES = (b"n" * 63 + b"\r") * (PASTE_BYTES // 64)
    # The largest count, then numbers, far more than the program reads.
    NUMBERS = (b"%d\r" % BATCH_LIMIT + b"12345 " * 10 + b"\r" + b"678 " * 15 + b"\r") * (
        PASTE_BYTES // 128)

    def start(self, **options):
        terminal = super().start([sys.executable, BRIDGE, SEQLIST], env=UTF8, **options)
        terminal.expect(on_utf8(ASK_COUNT))
        return terminal

    def test_a_paste_of_lines_that_each_draw_a_warning(self):
        # Without echo: the terminal's echo of the paste would land in the
        # middle of the program's lines, and they could not be counted.
        terminal = self.start(echo=False)
        terminal.paste(self.WARNING_LINES)
        # Typed as a paste too, reading the screen meanwhile: the program
        # may still be working through the paste, and while the screen is
        # not read, it cannot write, nor read what is typed.
        terminal.paste(b"1\r")
        terminal.expect(on_utf8(prompt(1)))
        terminal.type(b"5\r")
        terminal.expect(on_utf8(PAUSE))
        self.assertEqual(terminal.screen.count(on_utf8(INVALID_NUMBER)), PASTE_BYTES // 64)
        self.finish_at_the_pause(terminal)

    def test_a_paste_of_numbers(self):
        """The pause takes a key from the rest of the paste."""
        terminal = self.start()
        terminal.paste(self.NUMBERS)
        self.assert_ended(terminal, 0)
        self.assertIn(on_utf8(length(CAPACITY)), terminal.screen)

    def test_a_paste_at_the_pause_is_one_key(self):
        """The bridge leaves the terminal to the program: a paste at the
        pause is taken whole there too, none of it left to the shell."""
        terminal = self.start()
        terminal.type(b"1\r")
        terminal.expect(on_utf8(prompt(1)))
        terminal.type(b"5\r")
        terminal.expect(on_utf8(PAUSE))
        terminal.wait_for_key_mode()
        terminal.flood(b"touch X\r" * (PASTE_BYTES // 8))
        self.assert_ended(terminal, 0)
        self.assertEqual(terminal.next_line_read(), b"\n", "part of the paste was left")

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

    def start_with_invalid_counts(self, count, **options):
        """The bridge on a UTF-8 terminal, its program answering `count`
        invalid counts before the sample run, from a file; returns the
        terminal and what a direct run writes, as the terminal shows it."""
        typed = "x\n" * count + SAMPLE_INPUT
        direct = subprocess.run([SEQLIST], input=typed.encode(), capture_output=True,
                                check=True, timeout=TIMEOUT_SECONDS).stdout
        numbers = tempfile.TemporaryFile()
        self.addCleanup(numbers.close)
        numbers.write(typed.encode())
        numbers.seek(0)
        terminal = self.start([sys.executable, BRIDGE, SEQLIST], env=UTF8, stdin=numbers,
                              **options)
        return terminal, on_utf8(direct.decode("gbk"))

    def test_the_output_is_that_of_a_direct_run(self):
        cases = {
            "a window-size storm": dict(),
            "a non-blocking terminal": dict(nonblocking=True),
        }
        for name, options in cases.items():
            with self.subTest(name):
                terminal, expected = self.start_with_invalid_counts(self.INVALID_COUNTS,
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

    def test_a_full_non_blocking_terminal_is_waited_for_without_spinning(self):
        """The terminal read a little every 20 ms: for more than a second the
        bridge can write nothing, and waits."""
        terminal, expected = self.start_with_invalid_counts(600, nonblocking=True)

        def read_slowly(_seconds):
            terminal.read_some(1024)
            time.sleep(0.02)

        wait_until(lambda: len(terminal.screen) >= len(expected), "the output did not come",
                   timeout=TIMEOUT_SECONDS * 2, meanwhile=read_slowly)
        cpu = wait_for_exit(terminal.process)
        self.assertEqual(terminal.exit_status(), 0)
        self.assertEqual(terminal.screen, expected)
        self.assertLess(cpu, MAX_CPU_SECONDS, "the bridge spun while the terminal was full")


class KilledBridgeUnderAShellTest(ShellTestCase):
    """`kill -9` to the bridge at the count question, under a shell with job
    control: the shell takes the terminal back, and what is typed next is
    its command line, not the program's answer."""

    ENV = UTF8
    ENCODING = "utf-8"

    def test_the_next_command_line_is_the_shell_s(self):
        self.shell.run(f"{sys.executable} {BRIDGE} {SEQLIST}")
        self.shell.expect(on_utf8(ASK_COUNT))
        bridge = self.shell.child_pid()
        program = self.shell.child_pid(bridge)
        os.kill(bridge, signal.SIGKILL)
        self.shell.wait_for_prompt()
        wait_until(lambda: gone(program), "the program outlived its bridge")
        self.shell.run("echo alive")
        self.shell.expect(b"alive\r\n")
        self.assert_modes_at_prompt()


if __name__ == "__main__":
    SEQLIST, BRIDGE = take_paths(2)
    unittest.main(verbosity=2)
