"""The GitHub Actions workflow (.github/workflows/ci.yml), checked for form by
a pinned validator from npm (package.json and package-lock.json beside this
file), installed into WORK_DIR. It cannot run here: its jobs run on a push.
To show that the validator checks at all, a copy without a job's runner
must fail.

Usage: test_workflow.py WORKFLOW WORK_DIR
Exits 77 (skipped) when npm is not installed.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from arguments import take_paths

WORKFLOW = WORK = None
HERE = os.path.dirname(os.path.abspath(__file__))


def install_validator():
    """npm ci into WORK, again only when the lock file has changed."""
    os.makedirs(WORK, exist_ok=True)
    lock = os.path.join(HERE, "package-lock.json")
    installed = os.path.join(WORK, "package-lock.json")
    if not (os.path.exists(installed) and open(installed).read() == open(lock).read()):
        for name in ("package.json", "package-lock.json"):
            shutil.copy(os.path.join(HERE, name), WORK)
        subprocess.run(["npm", "ci", "--no-audit", "--no-fund"], cwd=WORK, check=True,
                       stdout=subprocess.DEVNULL, timeout=300)
    return os.path.join(WORK, "node_modules", ".bin", "action-validator")


def validate(validator, path):
    return subprocess.run([validator, path], capture_output=True, text=True, timeout=60)


class WorkflowTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.validator = install_validator()

    def test_the_workflow_is_valid(self):
        result = validate(self.validator, WORKFLOW)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_a_job_without_a_runner_is_not(self):
        with open(WORKFLOW, encoding="utf-8") as f:
            text = f.read()
        self.assertIn("    runs-on: windows-latest\n", text)
        with tempfile.TemporaryDirectory() as folder:
            broken = os.path.join(folder, "ci.yml")
            with open(broken, "w", encoding="utf-8") as f:
                f.write(text.replace("    runs-on: windows-latest\n", ""))
            self.assertNotEqual(validate(self.validator, broken).returncode, 0)


if __name__ == "__main__":
    if shutil.which("npm") is None:
        print("SKIPPED: npm is not installed")
        sys.exit(77)
    WORKFLOW, WORK = take_paths(2)
    unittest.main(verbosity=2)
