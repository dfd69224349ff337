"""seqlist on a pseudo-terminal, used as a person would use it, and driven
through pipes as another program would drive it.

Each test answers a prompt only after the prompt has appeared on the screen,
with bounded waits. After every run the terminal's modes must be exactly as
before: the pause's key mode (echo and line editing off) is put back after
the key, on every signal that ends the program, and on Ctrl-Z.

Usage: test_terminal.py SEQLIST
"""

import ctypes
import fcntl
import os
import signal
import subprocess
import sys
import tempfile
import termios
import time
import unittest

from cpu_time import MAX_CPU_SECONDS, wait_for_exit
from pipe_output import PipeOutput
from pty_terminal import CTRL_Z, ShellTestCase, TerminalTestCase, answer_to_the_pause
from waiting import TIMEOUT_SECONDS, wait_until
from whole_runs import SESSIONS, refused_insertion
from transcript import (ASK_COUNT, INVALID_NUMBER, PAUSE, announce, assert_output, gbk,
                        input_ended, on_terminal, prompt, prompts)
from arguments import take_paths

SEQLIST = None
SAMPLE_INPUT, SAMPLE_TRANSCRIPT = SESSIONS["count 5, numbers 1 to 5"]


def answer_to_pause(terminal):
    """A run with the count 3, answered prompt by prompt, to the pause."""
    answer_to_the_pause(terminal, [10, 20, 30])


def split(key):
    """A key's bytes in two parts: its first byte, and the rest."""
    return [key[:1], key[1:]]


def bytes_apart(key):
    """A key's bytes, each on its own."""
    return [key[k:k + 1] for k in range(len(key))]


def type_each_apart(terminal, parts, gap):
    """Types a key's parts `gap` seconds apart; returns the longest gap
    between two of them, which a busy machine can make longer."""
    longest = 0
    last = None
    for part in parts:
        if last is not None:
            time.sleep(gap)
            longest = max(longest, time.monotonic() - last)
        terminal.type(part)
        last = time.monotonic()
    return longest


def type_apart(terminal, parts, gap):
    """Types a key's parts `gap` seconds apart; returns how long it took
    from the first to the last, which a busy machine can make longer."""
    started = time.monotonic()
    for index, part in enumerate(parts):
        if index:
            time.sleep(gap)
        terminal.type(part)
    return time.monotonic() - started


class PauseTest(TerminalTestCase):
    def start(self, **options):
        return super().start([SEQLIST], **options)

    def test_prompts_show_before_reads_and_a_key_ends_the_pause(self):
        terminal = self.start()
        answer_to_pause(terminal)
        terminal.assert_still_running()
        lflag = terminal.modes()[3]
        self.assertEqual(lflag & (termios.ECHO | termios.ICANON), 0, "key wait is not raw")
        self.assertNotEqual(lflag & termios.ISIG, 0, "Ctrl-C no longer works in the wait")
        self.finish_at_the_pause(terminal)
        self.assertEqual(terminal.screen[terminal.seen:], b"\r\n")
        self.assertEqual(terminal.process.stderr.read(), b"")

    def test_keys_typed_before_the_pause_do_not_count(self):
        terminal = self.start()
        terminal.expect(gbk(ASK_COUNT))
        terminal.type(b"1\r")
        terminal.expect(gbk(prompt(1)))
        terminal.type(b"5\rxyz")  # typed ahead, before the pause text
        terminal.expect(gbk(PAUSE))
        self.finish_at_the_pause(terminal, b" ")

    def test_a_key_of_several_bytes_is_one_key_with_nothing_left_behind(self):
        """However its bytes arrive: over a slow link (ssh, a serial line) the
        rest of a key comes tens of milliseconds after its first byte. Any of
        it left in the terminal would be read by the shell, as the start of
        its next command."""
        zhong = "中"
        cases = [
            ("arrow, whole", [b"\x1b[A"], 0),
            ("arrow, its rest 5 ms later", [b"\x1b", b"[A"], 0.005),
            ("arrow, its rest 80 ms later", [b"\x1b", b"[A"], 0.08),
            ("arrow, in three parts", [b"\x1b", b"[", b"A"], 0.04),
            ("Delete, its final byte late", [b"\x1b[3", b"~"], 0.06),
            ("F1", [b"\x1bO", b"P"], 0.06),
            ("Alt with a letter", [b"\x1b", b"x"], 0.06),
            ("a character in UTF-8", split(zhong.encode("utf-8")), 0.06),
            ("a character in GBK", split(gbk(zhong)), 0.06),
            ("a lone Esc", [b"\x1b"], 0),
        ]
        for name, parts, gap in cases:
            with self.subTest(name):
                # The pause waits 200 ms for the rest. A stall of the test's
                # own that typed it later than that is tried again: that run
                # did not send the key the case is about.
                for _ in range(3):
                    terminal = self.start()
                    answer_to_pause(terminal)
                    terminal.wait_for_key_mode()
                    if type_apart(terminal, parts, gap) < 0.15:
                        break
                else:
                    self.fail("the test could not type the key's parts in time")
                self.assert_ended(terminal, 0)
                self.assertEqual(terminal.next_line_read(), b"\n", "part of the key was left")

    def test_a_key_whose_every_byte_comes_apart(self):
        """Over a slower link each byte of a key may come tens of
        milliseconds after the one before: the pause waits up to its limit
        after each, not after the first, and leaves nothing behind."""
        cases = [
            ("an arrow, 100 ms between its bytes", b"\x1b[A", 0.1),
            ("Delete, 80 ms", b"\x1b[3~", 0.08),
            ("F5, 60 ms", b"\x1b[15~", 0.06),
            ("五 in UTF-8, 120 ms", "五".encode("utf-8"), 0.12),
            # A Chinese input method's full-width comma and colon: 0xEF leads.
            ("， in UTF-8", "，".encode("utf-8"), 0.1),
            ("： in UTF-8", "：".encode("utf-8"), 0.1),
            # The tops of UTF-8's ranges: a lead 0xDF, a continuation 0xBF.
            ("U+07FF in UTF-8", "\u07ff".encode("utf-8"), 0.1),
            ("U+100000 in UTF-8, led by 0xF4", "\U00100000".encode("utf-8"), 0.1),
            # 0xB0 begins no UTF-8 character: a GBK one, whose rest is waited for.
            ("啊 in GBK", gbk("啊"), 0.1),
        ]
        for name, key, gap in cases:
            with self.subTest(name):
                for _ in range(3):
                    terminal = self.start()
                    answer_to_pause(terminal)
                    terminal.wait_for_key_mode()
                    if type_each_apart(terminal, bytes_apart(key), gap) < 0.18:
                        break
                else:
                    self.fail("the test could not type the key's bytes in time")
                self.assert_ended(terminal, 0)
                self.assertEqual(terminal.next_line_read(), b"\n", "part of the key was left")

    def test_a_paste_is_one_key(self):
        """A paste at the pause is taken whole, however long: none of it is
        left for the shell that reads the terminal next, to run as its
        commands."""
        for size in (8 * 1024, 1 << 20):
            with self.subTest(size=size):
                terminal = self.start()
                answer_to_pause(terminal)
                terminal.wait_for_key_mode()
                terminal.flood(b"touch X\r" * (size // 8))
                self.assert_ended(terminal, 0)
                self.assertEqual(terminal.next_line_read(), b"\n", "part of the paste was left")

    def test_a_key_whose_bytes_come_together_ends_the_pause_at_once(self):
        """Only a lone Esc, which could be the start of a late sequence,
        waits for more; every whole key ends the pause as soon as it is
        read, a key of several bytes too."""
        def seconds_to_the_end(key):
            terminal = self.start()
            answer_to_pause(terminal)
            terminal.wait_for_key_mode()
            started = time.monotonic()
            terminal.type(key)
            wait_until(lambda: terminal.process.poll() is not None, "the pause did not end",
                       interval=0.002)
            ended = time.monotonic() - started
            self.assert_ended(terminal, 0)
            return ended

        lone_escape = seconds_to_the_end(b"\x1b")
        for key in (b"k", b"\x1b[A", b"\x1bOP", b"\x1bx", "中".encode("utf-8"), gbk("中")):
            with self.subTest(key=key):
                # The quicker of two runs, against a stall of a busy machine.
                seconds = min(seconds_to_the_end(key) for _ in range(2))
                self.assertLess(seconds, lone_escape / 2, "the pause waited for more of the key")

    def test_every_ending_signal_in_the_pause_restores_the_terminal(self):
        def send(number):
            return lambda t: t.process.send_signal(number)

        cases = [
            ("Ctrl-C", signal.SIGINT, lambda t: t.type(b"\x03")),
            ("Ctrl-\\", signal.SIGQUIT, lambda t: t.type(b"\x1c")),
            *((signal.Signals(number).name, number, send(number)) for number in (
                signal.SIGTERM, signal.SIGHUP, signal.SIGALRM, signal.SIGUSR1, signal.SIGUSR2,
                signal.SIGPIPE, signal.SIGVTALRM, signal.SIGPROF, signal.SIGXCPU,
                signal.SIGXFSZ, signal.SIGABRT, signal.SIGTRAP, signal.SIGSYS,
                signal.SIGILL, signal.SIGSEGV, signal.SIGBUS, signal.SIGFPE)),
            # The system's own, where it has them, and both ends of the real-time range.
            *((name, getattr(signal, name), send(getattr(signal, name)))
              for name in ("SIGIO", "SIGPWR") if hasattr(signal, name)),
            ("SIGRTMIN", signal.SIGRTMIN, send(signal.SIGRTMIN)),
            ("SIGRTMAX", signal.SIGRTMAX, send(signal.SIGRTMAX)),
        ]
        # AddressSanitizer, in the sanitized build, would take the signals of
        # a fault for its own reports; here they are sent, not faults.
        asan = os.environ.get("ASAN_OPTIONS", "")
        env = dict(os.environ, ASAN_OPTIONS=asan + (":" if asan else "") +
                   "handle_segv=0:handle_sigbus=0:handle_sigill=0:handle_sigfpe=0:handle_abort=0")
        for name, number, interrupt in cases:
            with self.subTest(name):
                terminal = self.start(env=env)
                answer_to_pause(terminal)
                interrupt(terminal)
                self.assert_ended(terminal, -number)

    def test_a_signal_ignored_by_the_parent_stays_ignored(self):
        terminal = self.start(ignored=[signal.SIGHUP])
        answer_to_pause(terminal)
        terminal.process.send_signal(signal.SIGHUP)
        self.finish_at_the_pause(terminal)

    def test_ctrl_z_where_no_shell_can_continue_the_program(self):
        """The program's process group is orphaned (its parent is in another
        session), so the system does not stop it: the wait goes on in key
        mode, however often Ctrl-Z comes."""
        terminal = self.start()
        answer_to_pause(terminal)
        for _ in range(2):
            terminal.wait_for_key_mode()
            terminal.type(CTRL_Z)
            terminal.assert_still_running()
        self.finish_at_the_pause(terminal)

    def test_a_terminal_that_hangs_up_ends_the_pause(self):
        """Under nohup, with hang-ups ignored, the terminal goes away during
        the pause: the end of its input ends the wait, on a blocking and on a
        non-blocking terminal alike."""
        for nonblocking in (False, True):
            with self.subTest(nonblocking=nonblocking):
                terminal = self.start(ignored=[signal.SIGHUP], nonblocking=nonblocking)
                answer_to_pause(terminal)
                terminal.wait_for_key_mode()
                terminal.hang_up()
                self.assertEqual(terminal.exit_status(), 0)

    def test_the_pause_waits_with_the_output_in_a_file(self):
        with tempfile.TemporaryFile() as output:
            terminal = self.start(stdout=output)

            def expect_in_file(text):
                def written():
                    output.seek(0)
                    return gbk(text) in output.read()

                wait_until(written, f"not written: {text!r}")

            expect_in_file(ASK_COUNT)
            terminal.type(b"1\r")
            expect_in_file(prompt(1))
            terminal.type(b"5\r")
            expect_in_file(PAUSE)
            self.finish_at_the_pause(terminal)


class JobControlTest(ShellTestCase):
    """Ctrl-Z under an interactive bash with job control, then `fg` or `bg`;
    the uncatchable stop; and Ctrl-Z under dash."""

    def start_at_the_pause(self):
        self.shell.run(SEQLIST)
        answer_to_pause(self.shell)
        self.shell.wait_for_key_mode()

    def test_ctrl_z_at_the_pause_then_fg_then_one_key(self):
        self.start_at_the_pause()
        self.stop_and_continue()
        self.finish_at_the_pause()

    def test_ctrl_z_while_a_number_is_read_then_fg(self):
        self.shell.run(SEQLIST)
        self.stop_at_the_count_question_then_finish()

    def test_ctrl_z_then_bg_leaves_the_terminal_to_the_shell(self):
        """Continued in the background, the program keeps its hands off the
        terminal's modes; its read stops it until `fg`."""
        self.start_at_the_pause()
        self.suspend()
        self.shell.resume("bg")
        self.shell.wait_for_prompt()
        self.wait_until_stopped()
        self.assert_modes_at_prompt("the program in the background changed the modes")
        self.shell.resume()
        self.finish_at_the_pause()

    def test_stopped_by_sigstop_then_fg(self):
        """SIGSTOP cannot be caught: the shell puts its modes back, and on
        `fg` the program takes key mode again."""
        self.start_at_the_pause()
        os.kill(self.shell.child_pid(), signal.SIGSTOP)
        self.shell.expect(b"Stopped")
        self.shell.wait_for_prompt()
        self.assert_modes_at_prompt()
        self.shell.resume()
        self.finish_at_the_pause()


class DashJobControlTest(ShellTestCase):
    """Ctrl-Z under dash, which leaves the modes as a stopped job left them:
    the program puts them back itself, at every stop."""

    SHELL = "dash"

    def test_ctrl_z_twice_at_the_pause(self):
        self.shell.run(SEQLIST)
        answer_to_pause(self.shell)
        for _ in range(2):
            self.shell.wait_for_key_mode()
            self.stop_and_continue()
        self.finish_at_the_pause()


class NonBlockingInputTest(TerminalTestCase):
    """Standard input left in non-blocking mode is waited for, not taken for
    its end."""

    def test_a_pipe_whose_data_arrives_in_parts(self):
        read_end, write_end = os.pipe()
        os.set_blocking(read_end, False)
        process = subprocess.Popen([SEQLIST], stdin=read_end, stdout=subprocess.PIPE)
        os.close(read_end)
        data = SAMPLE_INPUT.encode()
        for start in range(0, len(data), 3):
            time.sleep(0.1)
            os.write(write_end, data[start:start + 3])
        os.close(write_end)
        output, _ = process.communicate(timeout=TIMEOUT_SECONDS)
        assert_output(self, output, SAMPLE_TRANSCRIPT + PAUSE + "\n")
        self.assertEqual(process.returncode, 0)

    def start_on_a_nonblocking_pipe(self):
        read_end, write_end = os.pipe()
        os.set_blocking(read_end, False)
        process = subprocess.Popen([SEQLIST], stdin=read_end, stdout=subprocess.PIPE)
        self.addCleanup(process.stdout.close)
        self.addCleanup(process.kill)
        os.close(read_end)
        return process, write_end

    def finish(self, process):
        """The rest of the output, and the processor time the run took."""
        output = process.stdout.read()
        return output, wait_for_exit(process)

    def test_a_pipe_answered_prompt_by_prompt(self):
        """Each answer only once its question is out, after a pause: the
        program waits for each, without spinning."""
        process, write_end = self.start_on_a_nonblocking_pipe()
        output = PipeOutput(process.stdout)
        questions = [ASK_COUNT] + [prompt(p) for p in range(1, 6)]
        for question, answer in zip(questions, SAMPLE_INPUT.encode().splitlines(keepends=True)):
            output.expect(gbk(question))
            time.sleep(0.3)
            os.write(write_end, answer)
        os.close(write_end)
        _, cpu = self.finish(process)
        self.assertEqual(process.returncode, 0)
        self.assertLess(cpu, MAX_CPU_SECONDS, "the program spun while it waited")

    def test_input_that_ends_while_waited_for(self):
        """Some of a line, a wait (EAGAIN), then the end of the input: what
        came is read, and the end is an end, not an error."""
        process, write_end = self.start_on_a_nonblocking_pipe()
        os.write(write_end, b"2\n7")
        time.sleep(1.5)  # a spinning wait would use three times MAX_CPU_SECONDS
        os.close(write_end)
        output, cpu = self.finish(process)
        assert_output(self, output, ASK_COUNT + announce(2) + prompts(1, 2) + input_ended(1) +
                      refused_insertion(7) + PAUSE + "\n")
        self.assertEqual(process.returncode, 0)
        self.assertLess(cpu, MAX_CPU_SECONDS, "the program spun while it waited")

    def test_a_terminal(self):
        screens = []
        for nonblocking in (False, True):
            terminal = self.start([SEQLIST], nonblocking=nonblocking)
            answer_to_pause(terminal)
            self.finish_at_the_pause(terminal)
            screens.append(terminal.screen)
        self.assertEqual(screens[1].decode("gbk"), screens[0].decode("gbk"))

    def test_the_pause_on_a_non_blocking_terminal_waits_without_spinning(self):
        terminal = self.start([SEQLIST], nonblocking=True)
        answer_to_pause(terminal)
        terminal.wait_for_key_mode()
        time.sleep(1.5)  # a spinning wait would use three times MAX_CPU_SECONDS
        terminal.type(b"k")
        cpu = wait_for_exit(terminal.process)
        self.assert_ended(terminal, 0)
        self.assertLess(cpu, MAX_CPU_SECONDS, "the pause spun while it waited")


class NonBlockingOutputTest(TerminalTestCase):
    """Standard output left in non-blocking mode: a write that finds no room
    waits for it, and no byte is lost. Each run writes far more than a pipe
    or a terminal holds (64 KiB and 4 KiB here) while the reader lags."""

    INVALID_COUNTS = 3000  # about 300 KB of warnings and questions

    def read_slowly(self, typed, interval, pipe_bytes=None):
        """The program with `typed` from a file, and its output into a
        non-blocking pipe (of `pipe_bytes` where given) read 4 KiB at a time
        every `interval` seconds; returns the process, not waited for, and
        its output."""
        with tempfile.TemporaryFile() as stdin:
            stdin.write(typed.encode())
            stdin.seek(0)
            read_end, write_end = os.pipe()
            if pipe_bytes:
                fcntl.fcntl(write_end, fcntl.F_SETPIPE_SZ, pipe_bytes)
            os.set_blocking(write_end, False)
            process = subprocess.Popen([SEQLIST], stdin=stdin, stdout=write_end)
            self.addCleanup(process.kill)
            os.close(write_end)
            output = b""

            def read_a_little():
                nonlocal output
                data = os.read(read_end, 4096)
                output += data
                return not data

            wait_until(read_a_little, "the output did not end", timeout=TIMEOUT_SECONDS * 2,
                       interval=interval)
            os.close(read_end)
        return process, output

    def test_a_pipe_read_slowly(self):
        typed = "x\n" * self.INVALID_COUNTS + SAMPLE_INPUT
        expected = ASK_COUNT + (INVALID_NUMBER + ASK_COUNT) * self.INVALID_COUNTS
        expected += SAMPLE_TRANSCRIPT[len(ASK_COUNT):] + PAUSE + "\n"
        # One read a millisecond, slower than the program writes.
        process, output = self.read_slowly(typed, 0.001)
        self.assertEqual(process.wait(timeout=TIMEOUT_SECONDS), 0)
        self.assertEqual(len(output), len(gbk(expected)), "bytes were lost")
        assert_output(self, output, expected)

    def test_a_slow_reader_is_waited_for_without_spinning(self):
        """A pipe that holds one page, read a page every 50 ms: for more than
        a second the program can write nothing, and waits."""
        typed = "x\n" * 1000 + SAMPLE_INPUT  # about 100 KB of warnings and questions
        process, output = self.read_slowly(typed, 0.05, pipe_bytes=4096)
        cpu = wait_for_exit(process)
        self.assertEqual(process.returncode, 0)
        self.assertTrue(output.endswith(gbk(PAUSE + "\n")))
        self.assertLess(cpu, MAX_CPU_SECONDS, "the program spun while the pipe was full")

    def test_a_terminal_that_shares_the_description(self):
        """The same screen as with a blocking terminal, though the test stops
        reading it while a long line of invalid counts is answered."""
        line = b" ".join([b"x"] * 2000) + b"\r"  # within a terminal line's 4095 bytes
        screens = []
        for nonblocking in (False, True):
            terminal = self.start([SEQLIST], nonblocking=nonblocking)
            terminal.expect(gbk(ASK_COUNT))
            terminal.type(line)
            time.sleep(0.5)  # the terminal fills up meanwhile
            for _ in range(2000):
                terminal.expect(on_terminal(INVALID_NUMBER + ASK_COUNT))
            terminal.type(b"1\r")
            terminal.expect(gbk(prompt(1)))
            terminal.type(b"5\r")
            terminal.expect(gbk(PAUSE))
            self.finish_at_the_pause(terminal)
            screens.append(terminal.screen)
        self.assertEqual(screens[1].decode("gbk"), screens[0].decode("gbk"))


# Started as the leader of a session of its own: starts the program in a
# process group of its own and ends at once, so that the program's group
# has no parent in the session (it is orphaned), then keeps the session and
# its terminal for a while. The program reads only once that is so, and
# says its process id first. The middle process's id is taken in it: there
# fork() returned 0, not the id. usage: ORPHANING PROGRAM
ORPHANING = """
import os, sys, time
if os.fork() == 0:
    middle = os.getpid()
    if os.fork() == 0:
        os.setpgid(0, 0)
        while os.getppid() == middle:
            time.sleep(0.01)
        os.write(1, b"pid %d\\n" % os.getpid())
        os.execv(sys.argv[1], sys.argv[1:])
    os._exit(0)
os.wait()
time.sleep(60)
"""
PR_SET_CHILD_SUBREAPER = 36


class ReadErrorTest(TerminalTestCase):
    """A read that fails for good is the end of the input, not something to
    try again: the run goes on as when the input ends at the count."""

    ENDED_AT_THE_COUNT = SESSIONS["empty input counts 0"][1] + PAUSE + "\n"

    def test_a_directory_as_the_input(self):
        """read() fails with EISDIR."""
        result = subprocess.run([SEQLIST], stdin=os.open(".", os.O_RDONLY), capture_output=True,
                                timeout=TIMEOUT_SECONDS)
        assert_output(self, result.stdout, self.ENDED_AT_THE_COUNT)
        self.assertEqual(result.returncode, 0)

    def test_a_background_read_in_an_orphaned_process_group(self):
        """read() fails with EIO: the system can stop no process of an
        orphaned group, and refuses it the terminal instead. Nor can the
        pause take the terminal's modes; it shows its prompt and ends."""
        libc = ctypes.CDLL(None, use_errno=True)
        if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
            self.skipTest("this system cannot make the test the program's parent")
        self.addCleanup(libc.prctl, PR_SET_CHILD_SUBREAPER, 0, 0, 0, 0)
        terminal = self.start([sys.executable, "-c", ORPHANING, SEQLIST])
        program = int(terminal.expect(b"\r\n").split()[-1])
        ended = []

        def waited_for():
            pid, status = os.waitpid(program, os.WNOHANG)
            if pid == program:
                ended.append(os.waitstatus_to_exitcode(status))
            return ended

        def kill_unless_ended():
            if not ended:
                os.kill(program, signal.SIGKILL)
                os.waitpid(program, 0)

        self.addCleanup(kill_unless_ended)
        wait_until(waited_for, "the program did not end")
        self.assertEqual(ended, [0])
        terminal.expect(on_terminal(self.ENDED_AT_THE_COUNT))


class PipesTest(unittest.TestCase):
    """Standard input and output are pipes, as under an IDE's console or
    another program that drives it; the C library then buffers the output
    fully unless the program makes a question visible itself."""

    def test_questions_show_before_reads(self):
        process = subprocess.Popen([SEQLIST], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.addCleanup(process.kill)
        output = PipeOutput(process.stdout)

        def type_line(line):
            process.stdin.write(line)
            process.stdin.flush()

        output.expect(gbk(ASK_COUNT))
        type_line(b"2\n")
        output.expect(gbk(prompt(1)))
        type_line(b"x\n")  # asked again, and visible again
        output.expect(gbk(prompt(1)))
        type_line(b"4\n")
        output.expect(gbk(prompt(2)))
        process.stdin.close()
        self.assertEqual(process.wait(timeout=TIMEOUT_SECONDS), 0)
        process.stdout.close()


if __name__ == "__main__":
    [SEQLIST] = take_paths(1)
    unittest.main(verbosity=2)
