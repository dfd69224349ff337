"""Practice, in headless Chromium: the student predicts each store of a
recorded call, and with the lines each loop's test and guard, and is
checked against the program's own recording: the score, the marks and
what a mistake shows; the program waiting for input; exercise links, made
and replayed in a new browser, and refused; the keyboard, what is said,
and a phone.

Usage: test_practice.py, with the paths of page_runs.py.
"""

import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

import browsers
from browser_page import ENTER, Page
from page_runs import LabTestCase, fragment, main
from transcript import prompt

# What the practice shows: its heading, question, feedback, score and
# mistakes, the slots it offers, and which of its ways to answer show.
PRACTICE = """
const $ = (id) => document.getElementById(id);
const shown = (id) => !$(id).hidden && $(id).getClientRects().length > 0;
return {
  open: !$("practice").hidden,
  heading: $("practice-heading").textContent,
  question: $("practice-question").textContent,
  feedback: $("practice-feedback").textContent,
  mistakes: [...document.querySelectorAll(".practice-mistakes li")].map((li) => li.textContent),
  slots: [...document.querySelectorAll("#practice-slots button")].map(
    (b) => b.querySelector("code").textContent),
  store: shown("practice-store"),
  yesNo: shown("practice-yes-no"),
};
"""

# Every text the announcer is given, from the page's start.
ANNOUNCED = """
window.announced = [];
new MutationObserver((changes) => {
  for (const change of changes) {
    const announcer = document.getElementById("announcer");
    if (!announcer || !announcer.contains(change.target)) continue;
    if (announcer.textContent) window.announced.push(announcer.textContent);
  }
}).observe(document, {subtree: true, childList: true, characterData: true});
"""

STORE_QUESTION = "程序下一次写入表的哪里，写入什么？"
LOOP_QUESTION = "循环还会再运行一次吗？"
GUARD_QUESTION = "这次调用会被拒绝吗？"

# InsertList(L, 1, 9) on 1 2 0 3 4 5: six shifts, the element, the length.
INSERT_AT_1 = ["L.data[6] = 5", "L.data[5] = 4", "L.data[4] = 3", "L.data[3] = 0",
               "L.data[2] = 2", "L.data[1] = 1", "L.data[0] = 9", "L.length = 7"]


class PracticeTestCase(LabTestCase):
    def practice(self, page):
        return page.script(PRACTICE)

    def start(self, page):
        page.click("practice-start")
        page.wait(lambda: self.practice(page)["open"], "practice did not start")

    def answer(self, page, store):
        """Types `store` into the answer field, and Enter."""
        before = self.practice(page)["feedback"]
        self.engine.send_keys("practice-answer", Keys.CONTROL + "a" + Keys.NULL + store + ENTER)
        page.wait(lambda: self.practice(page)["feedback"] != before or
                  self.practice(page)["question"].startswith("得分"), f"no result of {store}")
        return self.practice(page)

    def yes_no(self, page, yes):
        before = self.practice(page)["question"] + self.practice(page)["feedback"]
        page.click("practice-yes" if yes else "practice-no")
        page.wait(lambda: self.practice(page)["question"] + self.practice(page)["feedback"]
                  != before, "no result")
        return self.practice(page)


class PracticeTest(PracticeTestCase):
    def test_a_call_answered_right(self):
        page = self.open_lab()
        self.call(page, "InsertList", 1, 9)
        self.start(page)
        first = self.practice(page)
        self.assertEqual(first["heading"], "练习：InsertList(L, 1, 9)")
        self.assertTrue(first["question"].startswith(STORE_QUESTION), first)
        # The list's slots, the next free one and the length; not all 100.
        self.assertEqual(first["slots"], [f"data[{i}]" for i in range(7)] + ["length"])
        for store in INSERT_AT_1:
            result = self.answer(page, store)
            self.assertEqual(result["feedback"], f"对：{store}。")
        self.assertEqual(result["question"], "得分：8 / 8")
        self.assertEqual(result["mistakes"], [])
        self.assertFalse(result["store"] or result["yesNo"], "still asking")

    def test_a_wrong_value_and_a_wrong_slot(self):
        """Each mistake shows what the program wrote, its line and the ints
        that made it, and the practice goes on; the score and the mistakes,
        each a way to its step, at the end."""
        page = self.open_lab()
        self.call(page, "InsertList", 1, 9)
        self.start(page)
        given = list(INSERT_AT_1)
        given[1] = "L.data[5] = 99"  # the value wrong
        given[2] = "L.data[3] = 3"  # the slot wrong
        results = [self.answer(page, store)["feedback"] for store in given]
        self.assertEqual(results[1], "不对。程序写的是 L.data[5] = 4（第 56 行，"
                                     "index = 1, e = 9, slot = 5）。")
        self.assertEqual(results[2], "不对。程序写的是 L.data[4] = 3（第 56 行，"
                                     "index = 1, e = 9, slot = 4）。")
        self.assertEqual([r.startswith("对") for r in results],
                         [True, False, False, True, True, True, True, True])
        end = self.practice(page)
        self.assertEqual(end["question"], "得分：6 / 8")
        self.assertEqual(end["mistakes"], ["L.data[5] = 4（第 56 行）", "L.data[4] = 3（第 56 行）"])
        # A mistake leads to its step.
        page.script("document.querySelector('.practice-mistakes button').click();")
        self.assertFalse(self.practice(page)["open"])
        self.assertTrue(page.step()["store"].startswith("L.data[5] = 4"), page.step())

    def test_an_answer_that_is_not_a_store_is_not_counted(self):
        page = self.open_lab()
        self.call(page, "InitList")
        self.start(page)
        self.engine.send_keys("practice-answer", "length 0" + ENTER)
        page.wait(lambda: "写成" in self.practice(page)["feedback"], "not refused")
        self.assertEqual(self.answer(page, "L.length = 0")["question"], "得分：1 / 1")

    def test_the_loop_s_tests_and_the_guards_with_the_lines(self):
        """Line by line, InsertList(L, 6, 8) on the list of 6 asks whether
        each guard refuses the call and whether the loop runs again, between
        its stores."""
        page = self.open_lab()
        self.call(page, "InsertList", 6, 8)
        page.step_by("line")
        self.start(page)
        asked = [(GUARD_QUESTION, False), (GUARD_QUESTION, False), (LOOP_QUESTION, True),
                 ("L.data[6] = 5", None), (LOOP_QUESTION, False), ("L.data[5] = 8", None),
                 ("L.length = 7", None)]
        for question, yes in asked:
            shown = self.practice(page)
            if yes is None:
                self.assertTrue(shown["question"].startswith(STORE_QUESTION), shown)
                self.assertEqual(self.answer(page, question)["feedback"], f"对：{question}。")
            else:
                self.assertEqual((shown["question"], shown["yesNo"], shown["store"]),
                                 (question, True, False))
                self.assertEqual(self.yes_no(page, yes)["feedback"],
                                 f"对：{'是' if yes else '否'}。")
        self.assertEqual(self.practice(page)["question"], "得分：7 / 7")

    def test_a_refused_call_as_a_yes_or_no_question(self):
        page = self.open_lab()
        self.call(page, "InsertList", 8, 1)
        page.step_by("line")
        self.start(page)
        self.assertEqual(self.practice(page)["question"], GUARD_QUESTION)
        result = self.yes_no(page, False)  # wrong: position 8 of 6 is refused
        self.assertEqual(result["feedback"],
                         "不对：程序的回答是“是”（第 46 行，index = 8, e = 1）。")
        self.assertEqual(result["question"], "得分：0 / 1")

    def test_practice_waits_for_input_not_typed_yet(self):
        """PutSeqList's length waits for its batch: practice waits too, and
        asks once the numbers are typed; the numbers themselves, typed by
        the student, are no questions."""
        page = self.open_lab()
        page.lab_call("PutSeqList", 2)
        page.expect(prompt(7))
        self.start(page)
        self.assertIn("在等待输入", self.practice(page)["question"])
        page.type("7" + ENTER)
        page.expect(prompt(8))
        page.type("8" + ENTER)
        page.wait(lambda: self.practice(page)["question"].startswith(STORE_QUESTION),
                  "practice did not go on")
        self.assertEqual(self.answer(page, "L.length = 8")["question"], "得分：1 / 1")

    def test_leaving_gives_the_stepper_back_at_its_step(self):
        page = self.open_lab()
        self.call(page, "InsertList", 1, 9)
        page.go_to_step(4)
        before = page.step()
        page.click("step-end")  # the latest call, which practice starts at
        page.go_to_step(4)
        self.start(page)
        self.answer(page, INSERT_AT_1[0])
        page.click("practice-leave")
        self.assertFalse(self.practice(page)["open"])
        self.assertEqual(page.step(), before)
        self.assertEqual(self.engine.active_id(), "practice-start")

    def test_from_the_keyboard_and_what_is_said(self):
        """Tab to the slots, an arrow to the one written, Enter, the value
        and Enter; each question, each result and the score said once."""
        self.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": ANNOUNCED})
        page = self.open_lab()
        self.call(page, "InitList")
        page.script("window.announced = [];")
        self.engine.script("document.getElementById('practice-start').focus();")
        ActionChains(self.driver).send_keys(ENTER).perform()
        page.wait(lambda: self.practice(page)["open"], "practice did not start")
        self.assertEqual(self.engine.active_id(), "practice-answer")
        shift_tab = ActionChains(self.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB)
        shift_tab.key_up(Keys.SHIFT).perform()  # to the slots, at their first
        for _ in range(8):
            ActionChains(self.driver).send_keys(Keys.ARROW_RIGHT).perform()
        ActionChains(self.driver).send_keys(ENTER).perform()
        self.assertEqual((self.engine.active_id(), page.value("practice-answer")),
                         ("practice-answer", "L.length = "))
        ActionChains(self.driver).send_keys("0" + ENTER).perform()
        page.wait(lambda: self.practice(page)["question"] == "得分：1 / 1", "no score")
        time.sleep(0.2)
        announced = page.script("return window.announced;")
        self.assertEqual(len(announced), 2, announced)
        self.assertTrue(announced[0].startswith(STORE_QUESTION), announced)
        self.assertEqual(announced[1], "对：L.length = 0。 得分：1 / 1")


class PhonePracticeTest(PracticeTestCase):
    def test_on_a_360_px_phone(self):
        """The slots to choose from are tap targets of 44 by 44 px at least,
        and the question, the slots and the answer field are on the screen
        together, with nothing that scrolls sideways."""
        self.phone(width=360, height=740)
        page = self.open_lab()
        self.call(page, "InsertList", 1, 9)
        self.start(page)
        sizes = page.script(
            "return [...document.querySelectorAll('#practice-slots button')].map((b) => {"
            "  const r = b.getBoundingClientRect(); return [r.width, r.height]; });")
        self.assertEqual(len(sizes), 8)
        self.assertTrue(all(w >= 44 and h >= 44 for w, h in sizes), sizes)
        for part in ("practice-question", "practice-slots", "practice-answer"):
            self.assertTrue(page.on_screen(part), f"{part} is out of view")
        self.assertLessEqual(*page.script(
            "return [document.documentElement.scrollWidth, innerWidth];"))


class ExerciseTest(PracticeTestCase):
    def test_an_exercise_link_in_a_new_browser(self):
        """A teacher's list and call become a link; opened in another
        browser, the program builds the list and makes the call, and the
        page practises it from its first store."""
        page = self.open_lab()
        self.cdp("Browser.grantPermissions",
                 {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        page.script("document.getElementById('exercise').open = true;")
        self.engine.send_keys("exercise-list", "5 4 3 2 1")
        self.engine.send_keys("exercise-call", "InsertList(L, 2, 7)" + ENTER)
        page.wait(lambda: page.value("exercise-link"), "no link")
        link = page.value("exercise-link")
        self.assertIn("#x=1.", link)
        engine = browsers.start(self.ENGINE, self.LANGUAGES)
        self.addCleanup(engine.quit)
        there = Page(engine, link, question=None)
        there.wait(lambda: there.script(PRACTICE)["open"], "the exercise did not open")
        shown = there.script(PRACTICE)
        self.assertEqual(shown["heading"], "练习：InsertList(L, 2, 7)")
        self.assertEqual(shown["slots"], [f"data[{i}]" for i in range(6)] + ["length"])
        self.assertIn("5 4 3 2 1", engine.visible_text("link-notice"))
        # A reload keeps the exercise, not the answers.
        engine.send_keys("practice-answer", "L.data[5] = 1" + ENTER)
        there.wait(lambda: there.script(PRACTICE)["feedback"], "no result")
        there = Page(engine, link, question=None)
        there.wait(lambda: there.script(PRACTICE)["open"], "the exercise did not open again")
        self.assertEqual(there.script(PRACTICE)["feedback"], "")

    def test_an_exercise_link_that_cannot_be_set_up_is_refused(self):
        cases = [
            ("not base64", "#x=1.@@@", "已损坏"),
            ("not a list", fragment({"l": "5 4", "c": ["LengthList"]}).replace("s=", "x="),
             "已损坏"),
            ("a call of nothing", fragment({"l": [1], "c": [7]}).replace("s=", "x="), "已损坏"),
            ("an operation the program lacks",
             fragment({"l": [1], "c": ["SortList"]}).replace("s=", "x="), "已损坏"),
            ("another version", fragment({"l": [1], "c": ["LengthList"]}, version=2)
             .replace("s=", "x="), "版本（2）"),
        ]
        for name, link, words in cases:
            with self.subTest(name):
                page = self.open(f"index.html{link}")
                page.wait(lambda: words in self.engine.visible_text("link-notice"), "no notice")
                self.assertFalse(self.practice(page)["open"])
                page.run_to_the_pause([7])  # the page runs as usual


if __name__ == "__main__":
    main()
