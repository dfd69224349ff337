"""The faulty versions of InsertList, as the web build writes them from the
project's own seq_list.cpp: each edit applies, on the line it is about, and
leaves every line where it was; and each is refused once the code it edits
is another.

Usage: test_faulty_versions.py SOURCE_DIR COMPILER
"""

import json
import os
import subprocess
import sys
import tempfile
import unittest

from arguments import take_paths

SOURCE = COMPILER = None

# Each version: its file's id, the line its edit is on, and that line as
# the version has it.
EDITED = {
    "front": (55, "  for (int slot = index; slot <= L.length; ++slot) {"),
    "bound": (55, "  for (int slot = L.length; slot > index; --slot) {"),
    "length": (59, "  "),
    "zero": (58, "  L.data[index] = e;"),
}
# Each piece of code an edit is made on, changed in the source: no edit
# there applies then.
CHANGED = {
    "the loop's start": ("int slot = L.length;", "int slot = L.length + 0;"),
    "the loop's test": ("slot >= index", "index <= slot"),
    "the loop's step": ("--slot) {", "slot--) {"),
    "the length's step": ("  ++L.length;", "  L.length++;"),
    "the slot stored to": ("L.data[index - 1] = e;", "L.data[index + 0 - 1] = e;"),
}


def write_versions(source, folder):
    """Runs the generator on `source` into `folder`: its exit status and
    standard error."""
    script = os.path.join(SOURCE, "web", "faulty_versions.py")
    result = subprocess.run(
        [sys.executable, script, source, folder, os.path.join(folder, "table.json"),
         os.path.join(folder, "faulty_versions_web.h"), "--", COMPILER, "-std=c++17",
         f"-I{os.path.join(SOURCE, 'src')}"], capture_output=True, text=True, timeout=120)
    return result.returncode, result.stderr


class FaultyVersionsTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="versions ")
        with open(os.path.join(SOURCE, "src", "seq_list.cpp"), encoding="utf-8") as f:
            self.text = f.read()

    def test_each_edit_applies_on_its_own_line(self):
        status, errors = write_versions(os.path.join(SOURCE, "src", "seq_list.cpp"), self.folder)
        self.assertEqual(status, 0, errors)
        original = self.text.split("\n")
        with open(os.path.join(self.folder, "table.json"), encoding="utf-8") as f:
            table = {v["id"]: v for v in json.load(f)}
        self.assertEqual(set(table), set(EDITED))
        for fault, (line, text) in EDITED.items():
            with self.subTest(fault):
                with open(os.path.join(self.folder, f"{fault}.cpp"), encoding="utf-8") as f:
                    version = f.read().split("\n")
                self.assertEqual(len(version), len(original), "its lines moved")
                self.assertEqual(version[line - 1], text)
                self.assertEqual(table[fault]["line"], line)
                first, last = table[fault]["first"], table[fault]["last"]
                changed = [n for n in range(first, last + 1) if version[n - 1] != original[n - 1]]
                # The edit's line, and the first, which renames the function.
                self.assertEqual(changed, [first, line])
                self.assertIn(table[fault]["function"], version[first - 1])
                self.assertTrue(table[fault]["words"]["zh"]["what"])
                self.assertTrue(table[fault]["words"]["en"]["what"])

    def test_an_edit_whose_code_has_changed_is_refused(self):
        for code, (old, new) in CHANGED.items():
            with self.subTest(code):
                self.assertEqual(self.text.count(old), 1)
                changed = os.path.join(self.folder, "seq_list.cpp")
                with open(changed, "w", encoding="utf-8") as f:
                    f.write(self.text.replace(old, new))
                status, errors = write_versions(changed, self.folder)
                self.assertNotEqual(status, 0)
                self.assertIn("the source has changed", errors)


if __name__ == "__main__":
    SOURCE, COMPILER = take_paths(2)
    unittest.main(verbosity=2)
