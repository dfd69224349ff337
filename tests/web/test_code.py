"""A student's own code in the page, in headless Chromium: the link that
scripts/check gives for a failed case opens the page on that case, the
program runs it, and the page shows both sides' stores with the first that
differs marked, the stepper at the program's store there, and the student's
store beside its line of the student's source; the source is shown as text,
never as markup; and a link that is malformed, too long or of another
version is refused as a shared run's is.

Usage: test_code.py, with the paths of page_runs.py.
"""

import base64
import os
import subprocess

from browser_page import BrowserTestCase, Page
from page_runs import PATHS, SHIFT_LINE, fragment, main

STUDENT = ("tests", "check", "students", "front_shift.cpp")
CASE = "InsertList(L, 3, 0) on [1 2 3 4 5]"
WRONG_LINE_TEXT = "L.data[i + 1] = L.data[i];"

# What the part shows.
SHOWN = """
const $ = (id) => document.getElementById(id);
return {
  open: !$("student").hidden,
  summary: $("student-summary").textContent,
  rows: [...document.querySelectorAll("#student-stores tbody tr")].map((tr) =>
    ({cells: [...tr.cells].map((td) => td.textContent), marked: tr.className})),
  lines: [...document.querySelectorAll("#student-source li")].map((li) => li.textContent),
  heading: $("student-source-heading").textContent,
  store: $("step-store").textContent,
  notice: $("link-notice").hidden ? "" : $("link-notice").textContent,
  markup: document.querySelectorAll("#student-source *:not(li):not(code):not(span)").length,
};
"""


def check_fragment(value, version=1):
    return fragment(value, version).replace("#s=", "#c=", 1)


class StudentCodeTest(BrowserTestCase):
    def opened(self, link):
        page = Page(self.engine, link, question=None)
        page.wait(lambda: page.script(SHOWN)["open"], "the student's code is not shown")
        return page, page.script(SHOWN)

    def test_a_checks_link_shows_the_first_difference_at_the_students_line(self):
        student = os.path.join(PATHS.source, *STUDENT)
        done = subprocess.run([os.path.join(PATHS.source, "scripts", "check"), "--link",
                               f"{self.server.origin}/index.html", student],
                              capture_output=True, text=True, timeout=300)
        lines = done.stdout.splitlines()
        link = lines[next(k for k, line in enumerate(lines) if CASE in line) + 1].strip()
        wrong = line_of(student, WRONG_LINE_TEXT)
        shift = line_of(os.path.join(PATHS.source, "src", "seq_list.cpp"), SHIFT_LINE)
        page, shown = self.opened(link)
        self.assertIn("InsertList(L, 3, 0)：第 1 次写入不同", shown["summary"])
        self.assertIn("程序写 L.data[5] = 5", shown["summary"])
        self.assertIn(f"你的代码写 L.data[3] = 3（第 {wrong} 行）", shown["summary"])
        first = shown["rows"][0]
        self.assertEqual(first["marked"], "first-difference")
        self.assertEqual(first["cells"][1:],
                         [f"L.data[5] = 5（第 {shift} 行）", f"L.data[3] = 3（第 {wrong} 行）"])
        self.assertEqual([row["marked"] for row in shown["rows"][1:]], [""] * 4)
        # The stepper stands at the program's store that differs.
        self.assertIn("L.data[5] = 5", shown["store"])
        # Each of the student's stores stands beside the line that made it.
        self.assertTrue(shown["lines"][wrong - 1].endswith(
            "#1 L.data[3] = 3#2 L.data[4] = 3#3 L.data[5] = 3"), shown["lines"][wrong - 1])
        self.assertEqual(shown["heading"], "你的代码：front_shift.cpp")
        self.assertEqual(len(shown["lines"]), done_lines(student))

    def test_the_source_is_shown_as_text(self):
        source = '<img src=x onerror="document.title=\'ran\'">\n<b>bold</b>\n'
        value = {"c": ["InsertList", 3, 0], "l": [1, 2, 3, 4, 5], "i": [],
                 "s": [[3, 3, 2]], "f": source, "n": "<i>student</i>.cpp"}
        page, shown = self.opened(f"{self.server.origin}/index.html{check_fragment(value)}")
        self.assertEqual(shown["markup"], 0)
        self.assertEqual(shown["lines"][0], '<img src=x onerror="document.title=\'ran\'">')
        self.assertTrue(shown["lines"][1].startswith("<b>bold</b>#1 L.data[3] = 3"))
        self.assertEqual(shown["heading"], "你的代码：<i>student</i>.cpp")
        self.assertNotEqual(page.script("return document.title;"), "ran")

    def test_a_full_list_is_set_up_and_a_store_past_data_named(self):
        """The full list's case: the program refuses, the student's store
        lands on the length, and one past the record is named so."""
        value = {"c": ["InsertList", 50, 7], "l": list(range(1, 101)), "i": [],
                 "s": [[100, 100, 5], [101, 9, 5]], "f": "a\nb\nc\nd\nshift\n", "n": "s.cpp"}
        _, shown = self.opened(f"{self.server.origin}/index.html{check_fragment(value)}")
        self.assertIn("程序没有这次写入", shown["summary"])
        self.assertIn("你的代码写 L.length = 100（第 5 行）", shown["summary"])
        self.assertEqual([row["cells"][1] for row in shown["rows"]], ["无", "无"])
        self.assertIn("L.data[101]（在表的记录之外）= 9", shown["rows"][1]["cells"][2])

    def test_a_batch_with_its_input_ending_early(self):
        value = {"c": ["PutSeqList", 3], "l": [], "i": ["4", "5"], "e": 1,
                 "s": [[0, 4, 9], [1, 5, 9], [100, 2, 12]], "f": "", "n": "s.cpp"}
        _, shown = self.opened(f"{self.server.origin}/index.html{check_fragment(value)}")
        self.assertIn("两边的写入完全相同", shown["summary"])
        self.assertEqual([row["marked"] for row in shown["rows"]], [""] * 3)

    def test_a_link_that_cannot_be_read_is_refused(self):
        good = {"c": ["InsertList", 3, 0], "l": [1, 2, 3], "i": [], "s": [], "f": "", "n": "a.cpp"}
        cases = [
            ("not base64", "#c=1.@@@", "已损坏"),
            ("not JSON", "#c=1." + base64.urlsafe_b64encode(b"{oops").decode(), "已损坏"),
            ("a store that is not one", check_fragment({**good, "s": [[1, 2]]}), "已损坏"),
            ("a list longer than the record", check_fragment({**good, "l": [1] * 101}), "已损坏"),
            ("a name with a line break", check_fragment({**good, "n": "a\n.cpp"}), "已损坏"),
            ("too long", check_fragment({**good, "f": "x" * 40000}), "太长"),
            ("another version", check_fragment(good, version=2), "版本（2）"),
        ]
        for name, link, words in cases:
            with self.subTest(name):
                page = self.open(f"index.html{link}")
                page.wait(lambda: words in page.script(SHOWN)["notice"], "no notice")
                self.assertFalse(page.script(SHOWN)["open"])
                page.run_to_the_pause([7])  # the page runs as usual


def line_of(path, text):
    with open(path, encoding="utf-8") as source:
        return next(n for n, line in enumerate(source, 1) if text in line)


def done_lines(path):
    with open(path, encoding="utf-8") as source:
        return len(source.read().split("\n"))


if __name__ == "__main__":
    main()
