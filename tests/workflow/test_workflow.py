"""The GitHub Actions workflows (.github/workflows: ci.yml, and pages.yml,
which publishes the page), checked for form by a pinned validator from npm
(package.json and package-lock.json beside this file; the build installs
it). They cannot run here: their jobs run on a push. To show that the
validator checks at all, a copy of ci.yml without a job's runner must fail.
The publishing workflow asks for no more than it needs: to read the
sources, and in its deployment alone to write the Pages site. The example
of GitHub Classroom's autograding (examples/classroom) is checked the same
way.

Usage: test_workflow.py WORKFLOW_DIR VALIDATOR
"""

import os
import subprocess
import tempfile
import unittest

from arguments import take_paths

WORKFLOWS = VALIDATOR = None


def validate(path):
    return subprocess.run([VALIDATOR, path], capture_output=True, text=True, timeout=60)


class WorkflowTest(unittest.TestCase):
    def test_the_workflows_are_valid(self):
        for name in ("ci.yml", "pages.yml"):
            with self.subTest(name):
                result = validate(os.path.join(WORKFLOWS, name))
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_the_classroom_example_is_valid(self):
        root = os.path.dirname(os.path.dirname(WORKFLOWS))
        example = os.path.join(root, "examples", "classroom", ".github", "workflows",
                               "classroom.yml")
        result = validate(example)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_the_publishing_asks_for_the_least(self):
        with open(os.path.join(WORKFLOWS, "pages.yml"), encoding="utf-8") as f:
            text = f.read()
        top, _, jobs = text.partition("\njobs:\n")
        self.assertIn("\npermissions:\n  contents: read\n", top)
        build, _, deploy = jobs.partition("\n  deploy:\n")
        self.assertNotIn("permissions", build)
        self.assertIn("    permissions:\n      pages: write\n      id-token: write\n", deploy)
        for action in ("actions/upload-pages-artifact@", "actions/deploy-pages@"):
            self.assertIn(action, text)

    def test_a_job_without_a_runner_is_not(self):
        with open(os.path.join(WORKFLOWS, "ci.yml"), encoding="utf-8") as f:
            text = f.read()
        self.assertIn("    runs-on: windows-latest\n", text)
        with tempfile.TemporaryDirectory() as folder:
            broken = os.path.join(folder, "ci.yml")
            with open(broken, "w", encoding="utf-8") as f:
                f.write(text.replace("    runs-on: windows-latest\n", ""))
            self.assertNotEqual(validate(broken).returncode, 0)


if __name__ == "__main__":
    WORKFLOWS, VALIDATOR = take_paths(2)
    unittest.main(verbosity=2)
