"""The GitHub Actions workflow (.github/workflows/ci.yml), checked for form by
a pinned validator from npm (package.json and package-lock.json beside this
file; the build installs it). It cannot run here: its jobs run on a push.
To show that the validator checks at all, a copy without a job's runner
must fail.

Usage: test_workflow.py WORKFLOW VALIDATOR
"""

import os
import subprocess
import tempfile
import unittest

from arguments import take_paths

WORKFLOW = VALIDATOR = None


def validate(path):
    return subprocess.run([VALIDATOR, path], capture_output=True, text=True, timeout=60)


class WorkflowTest(unittest.TestCase):
    def test_the_workflow_is_valid(self):
        result = validate(WORKFLOW)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_a_job_without_a_runner_is_not(self):
        with open(WORKFLOW, encoding="utf-8") as f:
            text = f.read()
        self.assertIn("    runs-on: windows-latest\n", text)
        with tempfile.TemporaryDirectory() as folder:
            broken = os.path.join(folder, "ci.yml")
            with open(broken, "w", encoding="utf-8") as f:
                f.write(text.replace("    runs-on: windows-latest\n", ""))
            self.assertNotEqual(validate(broken).returncode, 0)


if __name__ == "__main__":
    WORKFLOW, VALIDATOR = take_paths(2)
    unittest.main(verbosity=2)
