"""Exercises, in headless Chromium, as a student and a teacher meet them: a
link opens on its question, on a desktop's screen and a phone's, with
nothing on the page that shows an answer before it is given; a new list
each try, the tries kept on this device; and the teacher's form, which
says beforehand what the program will make of the call.

Usage: test_exercises.py, with the paths of page_runs.py.
"""

import re
import time

import browsers
from browser_page import ENTER, Page
from page_runs import (PRACTICE, STORE_QUESTION, PracticeTestCase, exercise_fragment,
                       inserted_stores, main)

# The teacher's exercise: InsertList(L, 3, 0) on 1 2 3 4 5, by store.
SAMPLE_EXERCISE = {"l": [1, 2, 3, 4, 5], "c": ["InsertList", 3, 0]}
SAMPLE_STORES = inserted_stores([1, 2, 3, 4, 5], 3, 0)

# What a page shows besides practice while a question waits: which of the
# call log's entries are in view, the console's lines in view, the view's
# sentence on the step's call, whether the step's count is in view, the
# stepper's own line, the slots outlined as stored and the strip, and the
# answer field's placeholder.
AROUND = """
const $ = (id) => document.getElementById(id);
const seen = (node) => node.getClientRects().length > 0;
return {
  calls: [...document.querySelectorAll("#call-log li")].filter(seen).map((li) => li.textContent),
  console: [...$("transcript").querySelectorAll("div, span")].filter(
    (node) => node.childElementCount === 0 && seen(node)).map((node) => node.textContent),
  sentence: $("list-step").textContent,
  count: seen($("step-count")),
  store: $("step-store").textContent,
  stored: [...document.querySelectorAll("#list-view .slot.stored")].map(
    (slot) => [Number(slot.dataset.position), slot.querySelector(".value").textContent]),
  strip: $("list-strip").textContent,
  placeholder: $("practice-answer").placeholder,
};
"""

# What the exercise's notice says the list is: "（1 2 3 4 5）".
NOTICE_LIST = re.compile(r"表（([0-9 ]+)）")


class ExerciseTestCase(PracticeTestCase):
    def setUp(self):
        super().setUp()
        # Each test's tries start afresh on this browser.
        self.open("index.html").script("localStorage.clear();")

    def open_exercise(self, value):
        page = self.open(f"index.html{exercise_fragment(value)}", question=None)
        page.wait(lambda: self.practice(page)["open"], "the exercise did not open")
        return page

    def notice_list(self, page):
        found = NOTICE_LIST.search(self.engine.visible_text("link-notice"))
        self.assertIsNotNone(found, self.engine.visible_text("link-notice"))
        return [int(n) for n in found.group(1).split()]


class OpeningTest(ExerciseTestCase):
    def test_an_exercise_opens_on_its_question(self):
        """On a desktop's screen and a phone's, the question, the list's
        slots and the answer field are on the screen, the focus in the
        field; nothing pressed in the console loses the exercise, and it
        stays in the address."""
        for screen in ("desktop", "phone"):
            with self.subTest(screen):
                if screen == "phone":
                    self.phone(width=360, height=640)
                page = self.open_exercise(SAMPLE_EXERCISE)
                for part in ("practice-question", "practice-slots", "practice-answer"):
                    self.assertTrue(page.on_screen(part), f"{part} is out of view")
                self.assertEqual(self.engine.active_id(), "practice-answer")
                self.assertFalse(page.displayed("again"), "Run again offered meanwhile")
                self.assertIn("正在练习 InsertList(L, 3, 0)", page.status())
                address = page.script("return location.href;")
                self.engine.send_keys("entry", ENTER)
                time.sleep(0.5)
                self.assertTrue(self.practice(page)["open"], "Enter in the console left it")
                self.assertEqual(self.practice(page)["heading"], "练习：InsertList(L, 3, 0)")
                self.assertEqual(page.script("return location.href;"), address)
                # Left, the exercise goes from the address.
                page.click("practice-leave")
                self.assertNotIn("#", page.script("return location.href;"))

    def test_nothing_shows_an_answer_before_it_is_given(self):
        """At the first question: the call's entry in the call log, its
        line in the console and the view's sentence on it are out of view,
        and so is the count of steps; the stepper stands before the store,
        the placeholder is no answer, and the lab waits. Once the last
        answer is given, all of it is there as before."""
        page = self.open_exercise(SAMPLE_EXERCISE)
        around = page.script(AROUND)
        inserted = "[WARNING] 线性表在 3 位置插入数据 0\n"
        self.assertNotIn(inserted, around["console"])
        self.assertIn(inserted, page.text(), "the console's text is not the program's")
        self.assertFalse([c for c in around["calls"] if c.startswith("InsertList(L, 3, 0) → 1")],
                         around["calls"])
        self.assertNotIn("InsertList", around["sentence"])
        self.assertFalse(around["count"], "the count of steps tells how many are left")
        # Just before the first store: the batch's length, not data[5].
        self.assertTrue(around["store"].startswith("L.length = 5"), around["store"])
        self.assertEqual(around["stored"], [])
        self.assertIn("[ 1 2 3 4 5 ]", around["strip"])
        self.assertFalse(re.search(r"\d", around["placeholder"]), around["placeholder"])
        self.assertEqual(page.script(
            "return document.querySelector('#lab-operations button')"
            ".getAttribute('aria-disabled');"), "true")
        page.script("document.querySelector('#lab-operations form button').click();")
        page.wait(lambda: "结束练习后" in page.script(
            "return document.getElementById('announcer').textContent;"), "the lab did not wait")
        for store in SAMPLE_STORES:
            self.answer(page, store)
        self.assertEqual(self.practice(page)["question"], f"得分：{len(SAMPLE_STORES)} / "
                                                          f"{len(SAMPLE_STORES)}")
        around = page.script(AROUND)
        self.assertIn(inserted, around["console"])
        self.assertTrue([c for c in around["calls"] if c.startswith("InsertList(L, 3, 0) → 1")])
        self.assertIn("InsertList", around["sentence"])

    def test_a_link_with_more_elements_than_a_batch(self):
        """A hand-made exercise of 100 elements says the limit, the form's
        own, not that the run does not fit."""
        page = self.open(f"index.html{exercise_fragment({'l': [1] * 100, 'c': ['LengthList']})}")
        page.wait(lambda: "最多 99 个" in self.engine.visible_text("link-notice"), "no notice")
        self.assertIn("100 个", self.engine.visible_text("link-notice"))
        self.assertFalse(self.practice(page)["open"])
        page.run_to_the_pause([7])  # the page runs as usual


class TriesTest(ExerciseTestCase):
    def test_a_new_list_each_try(self):
        """Each try of an exercise with a seed draws a new list, the same for
        the same seed and try in another browser; answered right from the
        list each try shows, and the tries kept, newest first."""
        exercise = {"n": 5, "r": 20270101, "c": ["InsertList", 3, 0]}
        page = self.open_exercise(exercise)
        lists = []
        for attempt in (1, 2):
            with self.subTest(attempt=attempt):
                if attempt == 2:
                    self.assertIn("第 2 次", self.engine.visible_text("link-notice"))
                listed = self.notice_list(page)
                self.assertEqual(len(listed), 5)
                self.assertEqual(len(set(listed)), 5, listed)
                self.assertTrue(all(1 <= n <= 10 for n in listed), listed)
                lists.append(listed)
                for store in inserted_stores(listed, 3, 0):
                    self.assertTrue(self.answer(page, store)["feedback"].startswith("对"), store)
                self.assertEqual(self.practice(page)["question"], "得分：5 / 5")
                self.assertEqual(self.engine.active_id(), "practice-again")
                if attempt == 1:
                    page.click("practice-again")
                    page.wait(lambda: "第 2 次" in self.engine.visible_text("link-notice"),
                              "no second try")
                    page.wait(lambda: self.practice(page)["open"], "no second try's practice")
        self.assertNotEqual(lists[0], lists[1])
        self.assertEqual(self.engine.visible_text("practice-tries"),
                         "第 2 次：5 / 5；第 1 次：5 / 5")
        # Try 1 in another browser is the same list.
        engine = browsers.start(self.ENGINE, self.LANGUAGES)
        self.addCleanup(engine.quit)
        there = Page(engine, f"{self.server.origin}/index.html{exercise_fragment(exercise)}",
                     question=None)
        there.wait(lambda: there.script(PRACTICE)["open"], "the exercise did not open there")
        self.assertIn(" ".join(map(str, lists[0])), engine.visible_text("link-notice"))

    def test_try_again_with_the_same_list(self):
        page = self.open_exercise(SAMPLE_EXERCISE)
        self.answer(page, "L.data[5] = 4")  # wrong
        for store in SAMPLE_STORES[1:]:
            self.answer(page, store)
        page.click("practice-again")
        page.wait(lambda: self.practice(page)["question"].startswith(STORE_QUESTION),
                  "no second try")
        self.assertIn("1 2 3 4 5", self.engine.visible_text("link-notice"))
        for store in SAMPLE_STORES:
            self.answer(page, store)
        self.assertEqual(self.engine.visible_text("practice-tries"),
                         "第 2 次：5 / 5；第 1 次：4 / 5")


class FormTest(ExerciseTestCase):
    def make(self, page, elements, call, new_list=False):
        """The link the form makes of `elements` and `call`, and its note."""
        page.script("document.getElementById('exercise').open = true;"
                    "document.getElementById('exercise-link').value = '';"
                    "document.getElementById('exercise-note').textContent = '';"
                    "document.getElementById('exercise-new-list').checked = arguments[0];",
                    new_list)
        for field, text in (("exercise-list", elements), ("exercise-call", call)):
            page.script("document.getElementById(arguments[0]).value = arguments[1];", field, text)
        self.engine.send_keys("exercise-call", ENTER)
        page.wait(lambda: page.script(
            "return document.getElementById('exercise-note').textContent;"), f"no note for {call}")
        return page.value("exercise-link"), self.engine.visible_text("exercise-note")

    def test_the_form_says_what_the_program_makes_of_the_call(self):
        page = self.open_lab()
        cases = [
            # (list, call, in the note, a link)
            ("1 2 3 4 5", "InsertList(L, 6, 7)",
             "程序会拒绝这次调用：第 46 行的 index < 1 || index > L.length 成立"
             "（index = 6, e = 7, L.length = 5）。", True),
            ("1 2 3 4 5", "DestroyList(L)", "这次调用没有要回答的问题", True),
            ("1 2 3 4 5", "InsertList(L, 5, 7);", "练习链接", True),
            ("1 2 3 4 5", "InsertList(L, 2)", "调用要写成 C++", False),
            ("1 2 3 4 5", "InsertList(L, 010, 7)", "010 不是十进制的 10", False),
            ("1 2 3", "InsertList（L，２，７）", "练习链接", True),
        ]
        for elements, call, said, linked in cases:
            with self.subTest(call):
                link, note = self.make(page, elements, call)
                self.assertIn(said, note)
                self.assertEqual(bool(link), linked, link)
                if call == "InsertList(L, 5, 7);":
                    self.assertNotIn("注意", note)

    def test_a_new_list_each_try_from_the_form(self):
        page = self.open_lab()
        link, note = self.make(page, "9 9 9 9", "InsertList(L, 2, 0)", new_list=True)
        self.assertIn("每次练习换一组 4 个 1 到 9 之间的数", note)
        firsts = re.findall(r"第 \d 次 ([0-9 ]+)", note)
        self.assertEqual(len(firsts), 3, note)
        there = self.open(link[link.index("index.html"):], question=None)
        there.wait(lambda: self.practice(there)["open"], "the exercise did not open")
        self.assertEqual(" ".join(map(str, self.notice_list(there))), firsts[0].strip())


if __name__ == "__main__":
    main()
