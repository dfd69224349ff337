"""The faulty versions of InsertList in the page, in headless Chromium: each
version's stores, made by the program on 1 2 3 4 5, against a table written
out by hand; a find-the-fault exercise from the teacher's form to the fault
named, and its link shared back; practice naming the version a wrong answer
is of; a faulty call stepped through with its own source; and the lab,
which offers the program's operations only.

Usage: test_faults.py, with the paths of page_runs.py.
"""

import re
import time

from browser_page import ENTER
from page_runs import (PRACTICE, PracticeTestCase, exercise_fragment, fragment, main,
                       recorded_steps, session_of)

LIST = [1, 2, 3, 4, 5]
# The versions by their names in the program, as the tests know them.
FRONT = "InsertListShiftedFromTheFront"
BOUND = "InsertListMovingOneTooFew"
LENGTH = "InsertListForgettingTheLength"
ZERO = "InsertListAtTheZeroBasedIndex"
# Each version's stores with 0 at positions 1, 3 and 5 of 1 2 3 4 5, by
# hand: the real InsertList moves the last element first; the front shift
# copies from the position up, each over the next; "one too few" leaves
# the element at the position where it is; the length's fault stores no
# length; the zero-based one stores e one slot too far.
STORES = {
    ("InsertList", 1): "d5=5 d4=4 d3=3 d2=2 d1=1 d0=0 n=6",
    ("InsertList", 3): "d5=5 d4=4 d3=3 d2=0 n=6",
    ("InsertList", 5): "d5=5 d4=0 n=6",
    (FRONT, 1): "d1=1 d2=1 d3=1 d4=1 d5=1 d0=0 n=6",
    (FRONT, 3): "d3=3 d4=3 d5=3 d2=0 n=6",
    (FRONT, 5): "d5=5 d4=0 n=6",
    (BOUND, 1): "d5=5 d4=4 d3=3 d2=2 d0=0 n=6",
    (BOUND, 3): "d5=5 d4=4 d2=0 n=6",
    (BOUND, 5): "d4=0 n=6",
    (LENGTH, 1): "d5=5 d4=4 d3=3 d2=2 d1=1 d0=0",
    (LENGTH, 3): "d5=5 d4=4 d3=3 d2=0",
    (LENGTH, 5): "d5=5 d4=0",
    (ZERO, 1): "d5=5 d4=4 d3=3 d2=2 d1=1 d1=0 n=6",
    (ZERO, 3): "d5=5 d4=4 d3=3 d3=0 n=6",
    (ZERO, 5): "d5=5 d5=0 n=6",
}

# What the hunt shows: each try's text, the lines to pick, the feedback,
# and the links to step through the calls.
HUNT = """
const $ = (id) => document.getElementById(id);
return {
  open: !$("hunt").hidden,
  tries: [...document.querySelectorAll("#hunt-tries > li")].map((li) => li.textContent),
  lines: $("hunt-lines").hidden ? [] : [...document.querySelectorAll("#hunt-source button")]
    .map((b) => Number(b.dataset.line)),
  feedback: $("hunt-feedback").textContent,
  steps: [...document.querySelectorAll("#hunt-found a")].map((a) => a.href),
};
"""


def spelled(stores):
    """"d5=5 n=6" as the page writes the stores: L.data[5] = 5, L.length = 6."""
    return [f"L.length = {s[2:]}" if s.startswith("n=") else
            f"L.data[{s[1:s.index('=')]}] = {s[s.index('=') + 1:]}" for s in stores.split()]


def made_on_the_list(name, position):
    """The session that builds 1 2 3 4 5 and calls `name` with 0 at
    `position`, as the page's links carry it."""
    return {"a": ["0\n", 1, ["PutSeqList", len(LIST)], *(f"{e}\n" for e in LIST),
                  [name, position, 0]], "s": 0}


class FaultsTest(PracticeTestCase):
    def hunt(self, page):
        return page.script(HUNT)

    def try_ints(self, page, index, e):
        before = len(self.hunt(page)["tries"])
        page.script("document.getElementById('hunt-index').value = arguments[0];"
                    "document.getElementById('hunt-e').value = arguments[1];", index, e)
        self.engine.send_keys("hunt-e", ENTER)
        page.wait(lambda: len(self.hunt(page)["tries"]) > before, f"no try of {index}, {e}")
        return self.hunt(page)["tries"][-1]

    def test_each_version_s_stores_on_1_to_5(self):
        for (name, position), stores in STORES.items():
            with self.subTest(version=name, position=position):
                page = self.open(f"index.html{fragment(made_on_the_list(name, position))}",
                                 question=None)
                page.wait(lambda: "已重放" in self.engine.visible_text("link-notice"),
                          "not replayed")
                page.view()
                label = f"InsertList(L, {position}, 0)"
                made = [s["store"].partition("，由 ")[0] for s in recorded_steps(page)
                        if f"由 {label} 写入" in s["store"]]
                self.assertEqual(made, spelled(stores))

    def test_the_lab_offers_the_program_s_operations_only(self):
        page = self.open_lab()
        self.assertEqual(page.script(
            "return [...document.querySelectorAll('#lab-operations form')]"
            ".map((f) => f.dataset.operation);"),
            ["InitList", "DestroyList", "PutSeqList", "LengthList", "PositionList",
             "InsertList", "OutputSeqList"])

    def test_find_the_fault_from_the_form_to_the_fault_named(self):
        """The teacher makes the link; the student tries an input that
        hides the fault and one that shows it, picks a line like the
        program's, then the wrong one, and is told what the version does;
        the link shared back tries the same again."""
        page = self.open_lab()
        page.script("document.getElementById('exercise').open = true;"
                    "document.getElementById('exercise-finds-fault').click();")
        page.script("document.getElementById('exercise-fault').value = 'front';")
        self.engine.send_keys("exercise-list", "1 2 3 4 5" + ENTER)
        link = page.wait(lambda: page.value("exercise-link"), "no link")
        there = self.open(link[link.index("index.html"):], question=None)
        there.wait(lambda: self.hunt(there)["open"], "the hunt did not open")
        self.assertIn("1 2 3 4 5", self.engine.visible_text("link-notice"))
        hidden = self.try_ints(there, 5, 0)
        self.assertIn("一样：这组输入看不出错误。", hidden)
        self.assertEqual(self.hunt(there)["lines"], [])
        shown = self.try_ints(there, 3, 0)
        self.assertIn("不一样：这组输入暴露了错误。", shown)
        self.assertIn("→ 表：1 2 0 3 4 5", shown)
        self.assertIn("→ 表：1 2 0 3 3 3", shown)
        self.assertEqual(self.hunt(there)["lines"], list(range(45, 63)))
        there.script("document.querySelector('#hunt-source [data-line=\"56\"]').click();")
        self.assertEqual(self.hunt(there)["feedback"], "第 56 行和程序自己的版本一样，不是这一行。")
        there.script("document.querySelector('#hunt-source [data-line=\"55\"]').click();")
        found = self.hunt(there)
        self.assertTrue(found["feedback"].startswith("对：第 55 行。这个版本从前往后移："),
                        found["feedback"])
        self.assertEqual(len(found["steps"]), 2)
        self.assertEqual(session_of(found["steps"][0])["a"][-1], [FRONT, 3, 0])
        self.assertEqual(session_of(found["steps"][1])["a"][-1], ["InsertList", 3, 0])
        there.click("hunt-copy")
        shared = there.wait(lambda: there.value("hunt-link"), "no link to share back")
        again = self.open(shared[shared.index("index.html"):], question=None)
        again.wait(lambda: len(self.hunt(again)["tries"]) == 2 and self.hunt(again)["feedback"],
                   "the shared link's tries were not tried again")
        self.assertEqual(self.hunt(again)["tries"], self.hunt(there)["tries"])
        self.assertEqual(self.hunt(again)["feedback"], found["feedback"])

    def test_a_wrong_answer_named_for_the_version_it_is_of(self):
        """Practising InsertList(L, 3, 0) on 1 2 3 4 5, the front shift's
        first store: the feedback names it, with the list it would leave,
        and leads to that version's call."""
        page = self.open(f"index.html{exercise_fragment({'l': LIST, 'c': ['InsertList', 3, 0]})}",
                         question=None)
        page.wait(lambda: page.script(PRACTICE)["open"], "the exercise did not open")
        # The versions' calls are made meanwhile, in runs that nobody sees.
        time.sleep(1)
        feedback = self.answer(page, "L.data[3] = 3")["feedback"]
        self.assertTrue(feedback.startswith("不对。程序写的是 L.data[5] = 5"), feedback)
        self.assertIn("你写的是从前往后移的版本", feedback)
        self.assertIn("表会变成 1 2 0 3 3 3。", feedback)
        step = page.script("return document.querySelector('#practice-feedback a').href;")
        self.assertEqual(session_of(step)["a"][-1], [FRONT, 3, 0])
        # A wrong answer that no version writes is only wrong.
        feedback = self.answer(page, "L.data[0] = 9")["feedback"]
        self.assertNotIn("版本", feedback)

    def test_a_faulty_call_stepped_through_shows_its_own_lines(self):
        page = self.open(f"index.html{fragment(made_on_the_list(FRONT, 3))}", question=None)
        page.wait(lambda: "已重放" in self.engine.visible_text("link-notice"), "not replayed")
        page.step_by("line")
        count = page.go_to_step(1)
        shown = set()
        for number in range(1, count + 1):
            page.go_to_step(number)
            state = page.line_step()
            if state["line"] == 55 and state["frames"][0]["function"] == FRONT:
                shown.add((state["file"], page.step()["line"]))
        self.assertEqual(shown,
                         {("front.cpp", "for (int slot = index; slot <= L.length; ++slot) {")})
        names = page.script("return [...document.querySelectorAll('#source .file')]"
                            ".filter((f) => !f.hidden).map((f) => f.querySelector('.file-name')"
                            ".textContent);")
        self.assertEqual(names, ["seq_list.cpp", "demonstration.cpp"])
        self.assertNotRegex(page.script(
            "return document.getElementById('step-frames').textContent;"), re.escape(FRONT))


if __name__ == "__main__":
    main()
