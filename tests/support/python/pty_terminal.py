"""A program on a real pseudo-terminal, used as a person would use it.

The program runs on a fresh pseudo-terminal that is its controlling
terminal, as under a shell: Ctrl-C there sends SIGINT to it. A test answers
a prompt only after the prompt has appeared on the screen, so a prompt left
in a buffer makes the test fail by time-out instead of hanging.

TerminalTestCase and ShellTestCase are the bases of the tests that run on a
terminal: they close what a test starts, and hold the checks every such run
ends with. answer_to_the_pause answers a whole run on either.
"""

import fcntl
import os
import resource
import select
import signal
import struct
import subprocess
import termios
import time
import unittest

from transcript import ASK_COUNT, PAUSE, on_terminal, prompt
from waiting import TIMEOUT_SECONDS, wait_until

STILL_WAITING_SECONDS = 0.5
CTRL_Z = b"\x1a"
IUTF8 = getattr(termios, "IUTF8", 0o40000)  # the same on Linux and macOS


class Terminal:
    """`argv` on a new pseudo-terminal.

    stdin, stdout: file objects to take the program's standard input or
        output instead of the terminal.
    stderr_on_screen: the program's standard error goes to the terminal
        (a shell's prompt does), not to a pipe the test reads.
    ignored: signals the program starts with set to be ignored (as under
        nohup).
    nonblocking: the terminal is left in non-blocking mode, as an earlier
        program may leave it.
    utf8: the terminal edits lines in UTF-8 characters (IUTF8), as a
        terminal emulator that speaks UTF-8 sets it.
    echo: the terminal echoes what is typed (as `stty -echo` turns off).
    """

    def __init__(self, argv, env=None, stdin=None, stdout=None, stderr_on_screen=False,
                 ignored=(), nonblocking=False, size=(24, 80), utf8=False, echo=True, cwd=None):
        self.master, self.slave = os.openpty()
        self.resize(*size)
        modes = termios.tcgetattr(self.slave)
        if utf8:
            modes[0] |= IUTF8
        if not echo:
            modes[3] &= ~termios.ECHO
        termios.tcsetattr(self.slave, termios.TCSANOW, modes)
        self.modes_before = termios.tcgetattr(self.slave)
        self.screen = b""
        self.seen = 0  # where the next expect starts looking
        if nonblocking:
            os.set_blocking(self.slave, False)

        def become_session_leader():
            os.setsid()
            fcntl.ioctl(self.slave, termios.TIOCSCTTY, 0)
            for number in ignored:
                signal.signal(number, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_CORE, (0, 0))  # no core files

        self.process = subprocess.Popen(
            argv, stdin=stdin or self.slave, stdout=stdout or self.slave,
            stderr=self.slave if stderr_on_screen else subprocess.PIPE,
            preexec_fn=become_session_leader, env=env, cwd=cwd)

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self.process.stderr:
            self.process.stderr.close()
        if self.master is not None:
            os.close(self.master)
        os.close(self.slave)

    def hang_up(self):
        """Closes the terminal's side, as a terminal emulator does when its
        window is closed: the terminal hangs up, and its session leader gets
        SIGHUP."""
        os.close(self.master)
        self.master = None

    def _read(self, timeout):
        if self.master is None:
            time.sleep(timeout)
            return
        ready, _, _ = select.select([self.master], [], [], timeout)
        if ready:
            try:
                self.screen += os.read(self.master, 65536)
            except OSError:  # the program has gone and closed its side
                time.sleep(0.01)

    def read_some(self, size):
        """Reads at most `size` bytes of the screen, as a slow terminal does."""
        ready, _, _ = select.select([self.master], [], [], 0.05)
        if ready:
            try:
                self.screen += os.read(self.master, size)
            except OSError:  # the program has gone and closed its side
                pass

    def settle(self, quiet_seconds=0.15):
        """Reads the screen until nothing has arrived for a moment."""
        def quiet():
            before = len(self.screen)
            self._read(quiet_seconds)
            return len(self.screen) == before

        wait_until(quiet, "the screen never came to rest", interval=0)

    def matched_screen(self):
        """The screen as expect() looks through it: as it came, here."""
        return self.screen

    def expect(self, text):
        """Waits until `text` (bytes) appears after what was expected last;
        returns what stood between the two."""
        found = wait_until(
            lambda: self.matched_screen().find(text, self.seen) + 1,
            lambda: f"not on the screen: {text!r}\n"
                    f"screen: {self.screen.decode('gbk', 'backslashreplace')!r}",
            meanwhile=self._read, interval=TIMEOUT_SECONDS) - 1
        between = self.matched_screen()[self.seen:found]
        self.seen = found + len(text)
        return between

    def type(self, keys):
        os.write(self.master, keys)

    def paste(self, data):
        """Types `data` as fast as the terminal takes it, reading the screen
        meanwhile, as a terminal emulator does with a paste. Stops early if
        the program ends."""
        sent = 0

        def all_sent():
            nonlocal sent
            if sent >= len(data) or self.process.poll() is not None:
                return True
            sent += self._type_some(data, sent)
            return False

        os.set_blocking(self.master, False)
        try:
            wait_until(all_sent, lambda: f"the paste stalled after {sent} of {len(data)} bytes",
                       interval=0)
        finally:
            os.set_blocking(self.master, True)

    def flood(self, data, stall_seconds=2):
        """Types all of `data` as a terminal emulator types a paste, reading
        the screen meanwhile, whether or not the program still reads it;
        gives up on what is left once the terminal has taken nothing for
        `stall_seconds` (what nobody reads fills it)."""
        sent = 0
        last = time.monotonic()
        os.set_blocking(self.master, False)
        try:
            while sent < len(data) and time.monotonic() - last < stall_seconds:
                typed = self._type_some(data, sent)
                if typed:
                    sent += typed
                    last = time.monotonic()
        finally:
            os.set_blocking(self.master, True)

    def _type_some(self, data, sent):
        """One turn of a paste, with the terminal's side not blocking: reads
        what the screen has, and types as much of `data` from `sent` on as
        the terminal takes (up to 4 KiB). Returns how many bytes it typed."""
        readable, writable, _ = select.select([self.master], [self.master], [], 0.05)
        if readable:
            self._read(0)
        if writable:
            try:
                return os.write(self.master, data[sent:sent + 4096])
            except BlockingIOError:
                pass
        return 0

    def next_line_read(self):
        """What the next program to read the terminal, a shell, would read
        once Enter is pressed: its next line, and every line after it that
        waits there already (a paste's rest)."""
        self.type(b"\r")
        read = b""
        timeout = TIMEOUT_SECONDS
        while select.select([self.slave], [], [], timeout)[0]:
            read += os.read(self.slave, 4096)
            timeout = 0.2
        return read

    def modes(self):
        return termios.tcgetattr(self.slave)

    def child_pid(self, parent=None):
        """The process id of the program that `parent` has started, by
        default the terminal's own program (a shell, say)."""
        def children():
            return subprocess.run(["pgrep", "-P", str(parent or self.process.pid)],
                                  capture_output=True, text=True).stdout.split()

        return int(wait_until(children, "no program was started")[0])

    def wait_for_key_mode(self):
        """Waits until the terminal is in key mode (echo and line editing
        off), as the pause sets it."""
        wait_until(lambda: not self.modes()[3] & (termios.ECHO | termios.ICANON),
                   "the terminal did not enter key mode", meanwhile=self._read)

    def resize(self, rows, columns):
        """Changes the window size; the terminal's foreground processes get
        SIGWINCH."""
        fcntl.ioctl(self.master, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))

    def exit_status(self):
        """Waits for the program to end, reading the screen meanwhile."""
        wait_until(lambda: self.process.poll() is not None, "the program did not end",
                   meanwhile=self._read, interval=0.05)
        while True:  # what it wrote last may still wait in the terminal
            before = len(self.screen)
            self._read(0.1)
            if len(self.screen) == before:
                return self.process.returncode

    def assert_still_running(self):
        deadline = time.monotonic() + STILL_WAITING_SECONDS
        while time.monotonic() < deadline:
            self._read(0.05)
        assert self.process.poll() is None, "the program ended before a key was pressed"


def answer_to_the_pause(terminal, numbers, encoding="gbk"):
    """Answers a run of the demonstration on `terminal` (a Terminal or a
    Shell) with the count of `numbers` and then the numbers, each answer
    once its question is on the screen, and waits for the pause text; the
    texts as a terminal that speaks `encoding` shows them."""
    questions = [ASK_COUNT] + [prompt(p) for p in range(1, len(numbers) + 1)]
    for question, answer in zip(questions, [len(numbers), *numbers]):
        terminal.expect(on_terminal(question, encoding))
        terminal.type(b"%d\r" % answer)
    terminal.expect(on_terminal(PAUSE, encoding))


class Shell(Terminal):
    """An interactive shell with job control on the terminal, without
    start-up files or line editing, so that the terminal's modes at its
    prompt are its plain ones.

    bash puts its own modes back when a job stops; dash does not, so under
    dash a stopped program must have put them back itself."""

    PROMPT = b"[shell]$ "
    COMMANDS = {
        "bash": ["bash", "--norc", "--noprofile", "--noediting", "-i"],
        "dash": ["dash", "-i"],
    }

    def __init__(self, name="bash", env=None):
        env = dict(env or os.environ, PS1=self.PROMPT.decode(), ENV="")
        super().__init__(self.COMMANDS[name], env=env, stderr_on_screen=True)
        self.expect(self.PROMPT)

    def run(self, command):
        """Types a command line; returns once the shell has echoed it."""
        self.type(command.encode() + b"\r")
        self.expect(command.encode() + b"\r\n")

    def wait_for_prompt(self):
        return self.expect(self.PROMPT)

    def suspend(self):
        """Ctrl-Z to the job in the foreground; returns the terminal's modes
        once the shell reports the job stopped and prompts again, and every
        process of the job has stopped."""
        self.type(CTRL_Z)
        self.expect(b"Stopped")
        self.wait_for_prompt()
        # The shell reports the job stopped once its own child has. A process
        # further down (the program behind a bridge) may not have run since
        # the signal, and Linux lets a read that the signal woke still take
        # a line typed meanwhile: the next command would go to the program.
        wait_until(self._job_stopped, "the job's processes did not all stop", meanwhile=self._read)
        return self.modes()

    def _job_stopped(self):
        group = str(self.child_pid())
        listed = subprocess.run(["ps", "-A", "-o", "pgid=,stat="],
                                capture_output=True, text=True, check=True).stdout
        states = [stat for pgid, stat in (line.split() for line in listed.splitlines())
                  if pgid == group]
        return all(state.startswith("T") for state in states)

    def resume(self, command="fg"):
        """`fg` (or `bg`); returns once the shell has named the job it
        continues."""
        self.run(command)
        self.expect(b"\r\n")

    def jobs(self):
        """What `jobs` lists, once the shell has collected what its children
        did."""
        # bash learns that a job changed from SIGCHLD. When the job's "went
        # on" and "ended" come as one signal while it prints a prompt, it
        # puts the collecting off until it next waits for a child, and its
        # builtins never do: an outside command (`env`) first.
        self.run("env true; jobs; echo listed")
        listed = self.expect(b"listed\r\n")
        self.wait_for_prompt()
        return listed

    def last_status(self):
        self.run("echo status=$?")
        line = self.expect(b"\r\n")
        self.wait_for_prompt()
        return int(line.split(b"=")[1])


class TerminalTestCase(unittest.TestCase):
    """Tests that run a program on a terminal of their own."""

    def start(self, argv, **options):
        """`argv` on a new Terminal (see its options), closed after the test."""
        terminal = Terminal(argv, **options)
        self.addCleanup(terminal.close)
        return terminal

    def assert_ended(self, terminal, status):
        """The run ends with `status` (minus the number of the signal that
        ended it), and the terminal's modes are exactly as before it."""
        self.assertEqual(terminal.exit_status(), status)
        self.assertEqual(terminal.modes(), terminal.modes_before, "the modes were not put back")

    def finish_at_the_pause(self, terminal, key=b"k"):
        """At the pause: the program waits, in key mode, and one key without
        Enter ends the run with status 0, unechoed."""
        terminal.assert_still_running()
        terminal.wait_for_key_mode()
        terminal.type(key)
        self.assert_ended(terminal, 0)
        self.assertNotIn(key, terminal.screen[terminal.seen:], "the key was echoed")


class ShellTestCase(unittest.TestCase):
    """Tests that run a program under an interactive shell with job
    control, `SHELL` ("bash" or "dash") in `ENV` (None: the tests' own),
    on a terminal whose encoding is `ENCODING`."""

    SHELL = "bash"
    ENV = None
    ENCODING = "gbk"

    def setUp(self):
        self.shell = Shell(self.SHELL, env=self.ENV)
        self.addCleanup(self.shell.close)
        self.modes_at_prompt = self.shell.modes()

    def assert_modes_at_prompt(self, why="the modes were not put back"):
        self.assertEqual(self.shell.modes(), self.modes_at_prompt, why)

    def suspend(self):
        """Ctrl-Z: the job stops, and the shell prompts with its own modes."""
        self.assertEqual(self.shell.suspend(), self.modes_at_prompt, "the modes were not put back")

    def stop_and_continue(self):
        """Ctrl-Z, then `fg`."""
        self.suspend()
        self.shell.resume()

    def wait_until_no_job(self, what):
        """Waits until `jobs` lists no job, stopped or running: once the last
        one has taken its signals in and ended."""
        def no_job_left():
            listed = self.shell.jobs()
            return b"Stopped" not in listed and b"Running" not in listed

        wait_until(no_job_left, what, interval=0.1)

    def wait_until_stopped(self, what="the job was not stopped by its read"):
        """Waits until `jobs` lists the job as stopped (a read of the
        terminal from the background stops it)."""
        wait_until(lambda: b"Stopped" in self.shell.jobs(), what)

    def stop_at_the_count_question_then_finish(self):
        """A run just started: Ctrl-Z and `fg` at the count question, then
        the rest of the run to its end."""
        self.shell.expect(on_terminal(ASK_COUNT, self.ENCODING))
        self.stop_and_continue()
        self.shell.type(b"1\r")
        self.shell.expect(on_terminal(prompt(1), self.ENCODING))
        self.shell.type(b"4\r")
        self.shell.expect(on_terminal(PAUSE, self.ENCODING))
        self.finish_at_the_pause()

    def finish(self):
        """Once the run has ended: its status was 0, and the shell's modes
        are as they were."""
        self.assertEqual(self.shell.last_status(), 0)
        self.assert_modes_at_prompt()

    def finish_at_the_pause(self):
        """At the pause: in key mode, and one key without Enter ends the run,
        unechoed."""
        self.shell.wait_for_key_mode()
        self.shell.type(b"k")
        self.assertNotIn(b"k", self.shell.wait_for_prompt(), "the key was echoed")
        self.finish()
