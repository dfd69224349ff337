"""The build's and the developers' Python scripts say how to call them: with
nothing, or with too little, each exits with status 2 and its usage on
standard error, with no traceback; with --help it prints its usage and what
it does, and exits with 0.

Usage: test_usage.py SOURCE_DIR
"""

import os
import subprocess
import sys
import unittest

from arguments import take_paths

# Each script, with arguments it cannot do with (too few).
SCRIPTS = [
    ("web/line_probes.py", []),
    ("web/line_probes.py", ["out", "table.json", "--calls", "demonstration.cpp", "--", "em++"]),
    ("web/service_worker.py", ["service_worker.js", "sw.js", "site"]),
    ("web/program_source.py", ["program_source.js", "probes.json"]),
    ("web/one_file_page.py", ["index.html"]),
    ("web/site_file.py", ["index.html", "out.html", "page.js"]),
    ("web/wasm_integrity.py", ["out.js"]),
    ("tools/draw_icons.py", []),
    ("tools/gbk_literal.py", []),
    ("tools/serve_site.py", []),
]

SOURCE = None


def run(script, args):
    return subprocess.run([sys.executable, os.path.join(SOURCE, script), *args],
                          capture_output=True, text=True, timeout=60, cwd=SOURCE)


class UsageTest(unittest.TestCase):
    def test_called_wrongly(self):
        for script, args in SCRIPTS:
            with self.subTest(script=script, args=args):
                result = run(script, args)
                self.assertEqual(result.returncode, 2, result.stderr)
                name = os.path.basename(script)
                self.assertTrue(result.stderr.startswith(f"usage: {name} "), result.stderr)
                self.assertIn(f"{name}: error: ", result.stderr)
                self.assertNotIn("Traceback", result.stderr)
                self.assertEqual(result.stdout, "")

    def test_help(self):
        for script in sorted({script for script, _ in SCRIPTS}):
            with self.subTest(script):
                result = run(script, ["--help"])
                self.assertEqual(result.returncode, 0, result.stderr)
                name = os.path.basename(script)
                self.assertTrue(result.stdout.startswith(f"usage: {name} "), result.stdout)
                # What it does: the first line of its own description.
                with open(os.path.join(SOURCE, script), encoding="utf-8") as f:
                    first = f.read().split('"""')[1].splitlines()[0]
                self.assertIn(first, result.stdout)


if __name__ == "__main__":
    [SOURCE] = take_paths(1)
    unittest.main(verbosity=2)
