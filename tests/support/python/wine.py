"""Running Windows programs under Wine for the tests.

Each test keeps a private Wine prefix in its build tree. Standard input and
output are files, not pipes: Wine's helper processes inherit the standard
handles, and a pipe would stay open until they end.
"""

import os
import subprocess
import tempfile

TIMEOUT_SECONDS = 120


class Wine:
    """`wine` (its path), with the prefix folder `prefix`. Wine's other
    commands are taken from beside it."""

    def __init__(self, wine, prefix):
        self.wine = wine
        self.prefix = prefix

    def command(self, name):
        return os.path.join(os.path.dirname(self.wine), name)

    def environment(self):
        env = dict(os.environ, WINEPREFIX=self.prefix, WINEDEBUG="-all",
                   # no dialogs offering to install .NET or a browser engine
                   WINEDLLOVERRIDES="mscoree,mshtml=")
        env.pop("DISPLAY", None)
        return env

    def start(self):
        """Makes the prefix on first use."""
        if not os.path.isdir(os.path.join(self.prefix, "drive_c")):
            subprocess.run([self.command("wineboot"), "--init"], env=self.environment(), check=True,
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=300)

    def stop(self):
        subprocess.run([self.command("wineserver"), "--kill"], env=self.environment(), check=False)

    def windows_path(self, path):
        return subprocess.run([self.command("winepath"), "-w", path], env=self.environment(),
                              check=True, capture_output=True, text=True).stdout.strip()

    def run(self, argv, typed, cwd=None):
        """Runs argv (after "wine") with `typed` (bytes) as standard input
        from a file, in folder `cwd`; returns (exit status, standard output)."""
        with tempfile.TemporaryDirectory() as work:
            stdin_path, stdout_path = (os.path.join(work, n) for n in ("stdin", "stdout"))
            with open(stdin_path, "wb") as f:
                f.write(typed)
            with open(stdin_path, "rb") as stdin, open(stdout_path, "wb") as stdout:
                result = subprocess.run([self.wine, *argv], stdin=stdin, stdout=stdout,
                                        stderr=subprocess.DEVNULL, env=self.environment(),
                                        cwd=cwd, timeout=TIMEOUT_SECONDS, check=False)
            with open(stdout_path, "rb") as f:
                return result.returncode, f.read()
