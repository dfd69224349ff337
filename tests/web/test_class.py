"""A class with no server, in headless Chromium: a set of exercises made
with the teacher's form and worked through; a list for each student, the
same for the same number and another for another; result codes scored
again in the class view, a forged one and an unreadable one flagged, and
the CSV of the table.

Usage: test_class.py, with the paths of page_runs.py.
"""

import base64
import csv
import io
import json
import re
import urllib.parse

from browser_page import ENTER
from page_runs import PRACTICE, PracticeTestCase, exercise_fragment, inserted_stores, main

# What the set's panel shows: its heading, the number's lists, each
# exercise's line, and which of its buttons show.
SET = """
const $ = (id) => document.getElementById(id);
return {
  open: !$("set").hidden,
  heading: $("set-heading").textContent,
  lists: $("set-lists").textContent,
  scores: [...document.querySelectorAll("#set-scores li")].map((li) => li.textContent),
  next: !$("set-next").hidden,
  handIn: !$("set-hand-in").hidden,
  code: $("set-code").hidden ? "" : $("set-code").value,
};
"""

# A set of two, each student drawing: InsertList(L, 3, 0) on five numbers,
# then InsertList(L, 1, 9) on three.
PER_STUDENT = {"e": [{"n": 5, "c": ["InsertList", 3, 0]}, {"n": 3, "c": ["InsertList", 1, 9]}],
               "u": 20270102}


def code_value(code):
    """The JSON a result code carries."""
    data = code.partition("r=1.")[2]
    return json.loads(base64.urlsafe_b64decode(data + "=" * (-len(data) % 4)))


def code_of(value):
    data = base64.urlsafe_b64encode(json.dumps(value, separators=(",", ":")).encode())
    return "r=1." + data.decode().rstrip("=")


class ClassTest(PracticeTestCase):
    def set_shown(self, page):
        return page.script(SET)

    def practise_right(self, page, elements, index, e):
        """Answers the exercise on screen right, store by store."""
        page.wait(lambda: page.script(PRACTICE)["open"], "the exercise did not open")
        for store in inserted_stores(elements, index, e):
            self.answer(page, store)

    def lists_of(self, page):
        """The lists the panel says the number's exercises have."""
        return re.findall(r"的表 ([0-9 ]+)", self.set_shown(page)["lists"])

    def work_through(self, number):
        """The per-student set, done right by the student `number`: the
        lists it showed and the result code."""
        page = self.open(f"index.html{exercise_fragment(PER_STUDENT)}", question=None)
        page.wait(lambda: self.set_shown(page)["open"], "the set did not open")
        self.engine.send_keys("set-number", number + ENTER)
        page.wait(lambda: self.lists_of(page), "no lists shown")
        lists = [[int(n) for n in text.split()] for text in self.lists_of(page)]
        self.practise_right(page, lists[0], 3, 0)
        page.click("set-next")
        page.wait(lambda: "第 2 道" in self.set_shown(page)["heading"], "no second exercise")
        self.practise_right(page, lists[1], 1, 9)
        page.wait(lambda: self.set_shown(page)["handIn"], "no hand-in")
        page.click("set-hand-in")
        code = page.wait(lambda: self.set_shown(page)["code"], "no result code")
        return lists, code

    def test_a_set_made_with_the_form_and_worked_through(self):
        page = self.open_lab()
        page.script("document.getElementById('exercise').open = true;")
        self.engine.send_keys("exercise-list", "1 2 3 4 5")
        self.engine.send_keys("exercise-call", "InsertList(L, 3, 0)")
        page.click("exercise-add")
        self.assertEqual(page.value("exercise-list"), "")
        self.assertIn("已有 1 道", self.engine.visible_text("exercise-set-note"))
        self.engine.send_keys("exercise-list", "7 8 9")
        self.engine.send_keys("exercise-call", "InsertList(L, 1, 9)" + ENTER)
        link = page.wait(lambda: page.value("exercise-link"), "no link")
        there = self.open(link[link.index("index.html"):], question=None)
        there.wait(lambda: self.set_shown(there)["open"], "the set did not open")
        self.assertEqual(self.set_shown(there)["heading"], "一组练习：第 1 道，共 2 道")
        self.practise_right(there, [1, 2, 3, 4, 5], 3, 0)
        shown = self.set_shown(there)
        self.assertTrue(shown["next"] and not shown["handIn"], shown)
        self.assertEqual(shown["scores"], ["InsertList(L, 3, 0) 得分 5 / 5",
                                           "InsertList(L, 1, 9) 还没做"])
        there.click("set-next")
        there.wait(lambda: "第 2 道" in self.set_shown(there)["heading"], "no second exercise")
        there.wait(lambda: there.script(PRACTICE)["open"], "the second did not open")
        self.answer(there, "L.data[3] = 1")  # wrong: the last element moves first
        for store in inserted_stores([7, 8, 9], 1, 9)[1:]:
            self.answer(there, store)
        shown = self.set_shown(there)
        self.assertEqual(shown["scores"], ["InsertList(L, 3, 0) 得分 5 / 5",
                                           "InsertList(L, 1, 9) 得分 4 / 5", "总分：9 / 10"])
        self.assertTrue(shown["handIn"] and not shown["next"], shown)
        there.click("set-hand-in")
        code = there.wait(lambda: self.set_shown(there)["code"], "no result code")
        value = code_value(code)
        self.assertEqual(value["s"], [[5, 5], [4, 5]])
        self.assertEqual(value["a"][1][0], "L.data[3] = 1")
        self.assertEqual(value["u"], "")

    def test_a_list_for_each_student(self):
        """The same number draws the same lists every time, another number
        others, and the number and the lists are shown."""
        first, code = self.work_through("A001")
        other, _ = self.work_through("B002")
        again, _ = self.work_through("A001")
        self.assertEqual(first, again)
        self.assertNotEqual(first, other)
        self.assertEqual([len(list_) for list_ in first], [5, 3])
        self.assertEqual(code_value(code)["u"], "A001")

    def test_result_codes_scored_again_in_the_class_view(self):
        """Two students' codes are scored again and counted; a code whose
        stated score its answers do not earn is flagged, and so is one that
        cannot be read; the CSV has the table's rows."""
        _, honest = self.work_through("A001")
        _, other = self.work_through("B002")
        forged = code_value(other)
        forged["a"][1] = ["L.data[0] = 0"]  # a wrong answer, its score left as it was
        codes = "\n".join([honest, other, code_of(forged), honest, "r=1.not-a-code"])
        page = self.open_lab()
        page.script("document.getElementById('exercise').open = true;")
        page.click("class-open")
        page.script("document.getElementById('class-codes').value = arguments[0];", codes)
        page.click("class-score")
        page.wait(lambda: "已计算 5 个" in self.engine.visible_text("class-status"),
                  "the codes were not scored", timeout=120)
        rows = page.script("return [...document.querySelectorAll('#class-table tr')].map("
                           "(tr) => [...tr.children].map((c) => c.textContent));")
        self.assertEqual(rows[0], ["学号", "第 1 道", "第 2 道", "总分", "结果码个数", "问题"])
        by_number = {row[0]: row for row in rows[1:]}
        self.assertEqual(by_number["A001"], ["A001", "5 / 5", "5 / 5", "10 / 10", "2", ""])
        # The forged code's answers earn what they earn, not what it says.
        self.assertEqual(by_number["B002"][1:5], ["5 / 5", "0 / 5", "5 / 10", "2"])
        self.assertIn("第 2 道：码里写的得分是 5 / 5", by_number["B002"][5])
        self.assertIn("无法读取的结果码", by_number[""][5])
        href = page.script("return document.getElementById('class-csv').href;")
        text = urllib.parse.unquote(href.partition(",")[2])
        self.assertTrue(text.startswith("\ufeff"), "no byte-order mark for spreadsheets")
        self.assertEqual(list(csv.reader(io.StringIO(text[1:]))), rows)


if __name__ == "__main__":
    main()
