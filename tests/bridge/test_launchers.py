"""What runs the program behind the bridge: scripts/run, the developer's
build-and-run, and bin/seqlist-utf8 of the packages, on a UTF-8 terminal;
each also started through symbolic links, and scripts/run under a shell
with job control (test_bridge.py has the bridge itself).

Usage: test_launchers.py SEQLIST BRIDGE RUN_SCRIPT SEQLIST_UTF8
"""

import os
import shutil
import signal
import subprocess
import tempfile
import unittest

from arguments import take_paths
from bridge_runs import SAMPLE_INPUT, SAMPLE_TRANSCRIPT, UTF8, on_utf8
from pty_terminal import ShellTestCase, TerminalTestCase, answer_to_the_pause
from transcript import ASK_COUNT, PAUSE, gbk

SEQLIST = BRIDGE = RUN_SCRIPT = SEQLIST_UTF8 = None


def installed_tree(root):
    """An installed tree in `root`, as the packages lay it out; returns its
    bin/seqlist-utf8."""
    prefix = os.path.join(root, "prefix")
    os.makedirs(os.path.join(prefix, "bin"))
    os.makedirs(os.path.join(prefix, "share", "seqlist"))
    shutil.copy(SEQLIST, os.path.join(prefix, "bin", "seqlist"))
    shutil.copy(BRIDGE, os.path.join(prefix, "share", "seqlist", "gbk_terminal.py"))
    return shutil.copy(SEQLIST_UTF8, os.path.join(prefix, "bin", "seqlist-utf8"))


def links_to(target, root):
    """A relative symbolic link to `target` in a folder of `root` (as stow
    makes them), and an absolute link to that link: (name, path) pairs."""
    links = os.path.join(root, "links", os.path.basename(target))
    os.makedirs(links)
    relative = os.path.join(links, "run-it")
    os.symlink(os.path.relpath(target, links), relative)
    absolute = os.path.join(root, "run-it-too")
    os.symlink(relative, absolute)
    return [("directly", target), ("a relative link", relative),
            ("a link to a link", absolute)]


class LauncherTest(TerminalTestCase):
    """Each launcher finds the bridge and the program from where it really
    is, however it is started: readable Chinese, exactly what a direct run
    writes, decoded from GBK."""

    def test_started_directly_and_through_symbolic_links(self):
        root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, root)
        launchers = {"scripts/run": RUN_SCRIPT, "seqlist-utf8": installed_tree(root)}
        for launcher, path in launchers.items():
            for how, command in links_to(path, os.path.join(root, launcher.replace("/", "-"))):
                with self.subTest(launcher=launcher, started=how), \
                        tempfile.TemporaryFile() as numbers:
                    numbers.write(SAMPLE_INPUT.encode())
                    numbers.seek(0)
                    terminal = self.start([command], env=UTF8, stdin=numbers, cwd=root)
                    self.assertEqual(terminal.exit_status(), 0, terminal.process.stderr.read())
                    self.assertEqual(terminal.screen, on_utf8(SAMPLE_TRANSCRIPT + PAUSE + "\n"))

    def test_scripts_run_on_a_fresh_clone_through_a_link(self):
        """A clone that has never been built, its scripts/run started through
        a link from elsewhere: it configures and builds the program in the
        clone's own build folder, and runs it."""
        root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, root)
        project = os.path.dirname(os.path.dirname(os.path.realpath(RUN_SCRIPT)))
        clone = shutil.copytree(project, os.path.join(root, "a clone"),
                                ignore=shutil.ignore_patterns("build", ".git"))
        _, link = links_to(os.path.join(clone, "scripts", "run"), root)[-1]  # a link to a link
        with tempfile.TemporaryFile() as numbers:
            numbers.write(SAMPLE_INPUT.encode())
            numbers.seek(0)
            result = subprocess.run([link], stdin=numbers, capture_output=True, env=UTF8,
                                    cwd=root, timeout=600, check=False)
        self.assertEqual(result.returncode, 0, result.stderr.decode(errors="replace"))
        self.assertIn(b"building seqlist into build/default", result.stderr)
        self.assertEqual(result.stdout, gbk(SAMPLE_TRANSCRIPT + PAUSE + "\n"))
        self.assertTrue(os.access(os.path.join(clone, "build", "default", "src", "seqlist"),
                                  os.X_OK), "not built in the clone")


class RunScriptJobControlTest(ShellTestCase):
    """scripts/run under an interactive shell with job control: Ctrl-Z stops
    the whole run as one job, `fg` goes on where it was, and `kill %1` ends
    the stopped job at once."""

    ENV = UTF8
    ENCODING = "utf-8"

    @classmethod
    def setUpClass(cls):
        # scripts/run builds the program the first time; not within a prompt's wait.
        subprocess.run([RUN_SCRIPT], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       check=True, timeout=600)

    def start(self):
        self.shell.run(RUN_SCRIPT)

    def reach_the_pause(self):
        answer_to_the_pause(self.shell, [8], self.ENCODING)
        self.shell.wait_for_key_mode()

    def test_ctrl_z_and_fg_at_the_pause(self):
        self.start()
        self.reach_the_pause()
        self.stop_and_continue()
        self.finish_at_the_pause()

    def test_ctrl_z_and_fg_at_a_prompt(self):
        self.start()
        self.stop_at_the_count_question_then_finish()

    def test_kill_ends_the_stopped_job(self):
        for stage, reach in (("at a prompt", lambda: self.shell.expect(on_utf8(ASK_COUNT))),
                             ("at the pause", self.reach_the_pause)):
            with self.subTest(stage):
                self.start()
                reach()
                self.suspend()
                killed_at = len(self.shell.screen)
                self.shell.run("kill %1")
                self.shell.wait_for_prompt()
                self.wait_until_no_job("the job did not end")
                self.assertIn(b"Terminated", self.shell.screen[killed_at:])
                self.assert_modes_at_prompt()

    def test_killed_in_the_background_the_modes_stay_the_shell_s(self):
        """The program killed while the run is in the background, after the
        user changed the terminal's modes at the shell's prompt: the bridge
        leaves those alone (from the background, changing them would stop
        it) and ends as the program did."""
        self.start()
        self.shell.expect(on_utf8(ASK_COUNT))
        self.suspend()
        self.shell.run("stty ixany; bg")
        self.shell.wait_for_prompt()
        changed = self.shell.modes()
        self.assertNotEqual(changed, self.modes_at_prompt)
        # The program's read of the terminal stops the whole job again.
        self.wait_until_stopped()
        os.kill(self.shell.child_pid(self.shell.child_pid()), signal.SIGKILL)
        self.shell.resume("bg")
        self.shell.wait_for_prompt()
        self.wait_until_no_job("the bridge did not end")
        self.assertIn(b"Killed", self.shell.screen)
        self.assertEqual(self.shell.modes(), changed)


if __name__ == "__main__":
    SEQLIST, BRIDGE, RUN_SCRIPT, SEQLIST_UTF8 = take_paths(4)
    unittest.main(verbosity=2)
