"""Where a student's code is built and run: in bubblewrap, with no network,
the file system read-only but for one folder of its own, and limits on its
CPU time, memory, file size and processes.

The process limit counts every process of a user, so the sandbox runs as
a user of its own where it can: run as root, each command runs as a user
id that nothing else on the machine has, a new one each time, so that the
processes a forking student left dying count against no other command.
Run as anyone else, it runs as that user, and the limit is what the user
has running now and a margin.
"""

import itertools
import os
import shutil
import subprocess
import threading

# A student's file is built in a sandbox too: the compiler reads what the
# file includes, and its messages quote it.
MEMORY_BYTES = 1 << 30
FILE_BYTES = 16 << 20
PROCESSES = 64
# The user ids the sandboxes run as when the check is run as root: far
# above any a system gives its users, and below 2**31, which a user
# namespace cannot map. Each check (each process) has a block of its own,
# by its process id, so that two checks at once never share a user; within
# it the ids go round, each command taking the next. The largest process
# id Linux gives (2**22) still keeps the blocks below 2**31.
FIRST_UID = 1_000_000_000
UIDS_EACH = 256
KILL_PASSES = 10
_uids = itertools.count()
_uids_lock = threading.Lock()


def uids_of(pid):
    """The user ids that the check of process `pid` runs its commands as."""
    return range(FIRST_UID + pid * UIDS_EACH, FIRST_UID + (pid + 1) * UIDS_EACH)


def _new_uid():
    with _uids_lock:
        return uids_of(os.getpid())[next(_uids) % UIDS_EACH]


class SandboxError(Exception):
    """The sandbox cannot run here: why, to say before stopping."""


def own_processes():
    uid = os.getuid()
    count = 0
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                count += os.stat(f"/proc/{entry}").st_uid == uid
            except OSError:
                pass  # it has ended
    return count


class Sandbox:
    """Runs commands confined to `folder` (writable, and the only folder
    that is). The sandbox has a /tmp of its own; `readable` are the folders
    it sees as they are even where they are in the machine's /tmp (the
    project's, the check's own). `confined`: False runs them with the
    limits only (--no-sandbox)."""

    def __init__(self, folder, readable=(), confined=True):
        self.folder = folder
        self.readable = readable
        self.confined = confined
        self.own_users = os.getuid() == 0
        self.uid = None

    def command(self, argv, cpu_seconds):
        """The command that runs `argv` confined, as a new user where it can
        (whom the folder is given to)."""
        if self.own_users:
            self.uid = _new_uid()
            os.chown(self.folder, self.uid, self.uid)
        limit = PROCESSES if self.uid is not None else own_processes() + PROCESSES
        cpu = max(1, round(cpu_seconds))
        limits = ["prlimit", f"--cpu={cpu}:{cpu + 1}", f"--as={MEMORY_BYTES}",
                  f"--fsize={FILE_BYTES}", f"--nproc={limit}", "--"]
        user = [] if self.uid is None else [
            "setpriv", f"--reuid={self.uid}", f"--regid={self.uid}", "--clear-groups", "--"]
        if not self.confined:
            return [*user, *limits, *argv]
        # A bind given later is laid over those before it.
        confine = ["bwrap", "--ro-bind", "/", "/", "--dev", "/dev", "--proc", "/proc",
                   "--tmpfs", "/tmp"]
        for folder in self.readable:
            confine += ["--ro-bind", folder, folder]
        confine += ["--bind", self.folder, self.folder, "--chdir", self.folder,
                    "--unshare-all", "--die-with-parent", "--new-session", "--"]
        return [*user, *limits, *confine, *argv]

    def run(self, argv, cpu_seconds, wall_seconds, feed=b"", **kwargs):
        """Runs `argv` in the sandbox with `feed` on its standard input: the
        CompletedProcess, or None where it was still running after
        `wall_seconds` (it is killed, with all it started)."""
        process = subprocess.Popen(self.command(argv, cpu_seconds), cwd=self.folder,
                                   stdin=subprocess.PIPE, start_new_session=True, **kwargs)
        try:
            process.communicate(feed, timeout=wall_seconds)
            timed_out = False
        except subprocess.TimeoutExpired:
            timed_out = True
        self.end_all(process)
        process.communicate()
        return None if timed_out else subprocess.CompletedProcess(process.args,
                                                                  process.returncode)

    def end_all(self, process):
        """Kills whatever the command left running: in bubblewrap its end
        ends them all, but without it a process it forked lives on, in its
        process group and as its user."""
        try:
            os.killpg(process.pid, 9)
        except ProcessLookupError:
            pass  # they have ended
        # One that forks meanwhile is found at the next pass.
        for _ in range(KILL_PASSES if self.uid is not None else 0):
            found = False
            for entry in filter(str.isdigit, os.listdir("/proc")):
                try:
                    if os.stat(f"/proc/{entry}").st_uid == self.uid:
                        os.kill(int(entry), 9)
                        found = True
                except OSError:
                    pass  # it has ended
            if not found:
                return


def check_available(folder):
    """Raises SandboxError where bubblewrap is missing or cannot run here."""
    if shutil.which("bwrap") is None:
        raise SandboxError("bubblewrap (bwrap) is not installed: install Debian's bubblewrap")
    sandbox = Sandbox(folder)
    tried = subprocess.run(sandbox.command(["true"], 1), cwd=folder, capture_output=True,
                           text=True)
    if tried.returncode != 0:
        said = tried.stderr.strip().splitlines()
        raise SandboxError("bubblewrap cannot run here"
                           + (f" ({said[-1]})" if said else "")
                           + ", perhaps for want of user namespaces")
