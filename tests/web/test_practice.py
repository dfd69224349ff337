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
from page_runs import (ANNOUNCED, LOOP_QUESTION, POSITION_GUARD, CAPACITY_GUARD, PRACTICE,
                       STORE_QUESTION, PracticeTestCase, fragment, main)
from transcript import prompt

# InsertList(L, 1, 9) on 1 2 0 3 4 5: six shifts, the element, the length.
INSERT_AT_1 = ["L.data[6] = 5", "L.data[5] = 4", "L.data[4] = 3", "L.data[3] = 0",
               "L.data[2] = 2", "L.data[1] = 1", "L.data[0] = 9", "L.length = 7"]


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
        asked = [(POSITION_GUARD, False), (CAPACITY_GUARD, False), (LOOP_QUESTION, True),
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
        self.assertEqual(self.practice(page)["question"], POSITION_GUARD)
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

    def test_by_line_from_the_keyboard_alone(self):
        """A whole practice by line with keys only: after every answer the
        focus is on the next question's control (the answer field for a
        store, Yes for a yes-or-no question), and at the score on Try
        again; each result is said with the next question, once."""
        self.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": ANNOUNCED})
        page = self.open_lab()
        self.call(page, "InsertList", 3, 0)
        page.step_by("line")
        page.script("window.announced = [];")
        self.engine.script("document.getElementById('practice-start').focus();")
        ActionChains(self.driver).send_keys(ENTER).perform()
        page.wait(lambda: self.practice(page)["open"], "practice did not start")
        # InsertList(L, 3, 0) on 1 2 0 3 4 5: the guards, then each test and store.
        asked = [(POSITION_GUARD, False), (CAPACITY_GUARD, False)]
        for slot in (6, 5, 4, 3):
            asked += [(LOOP_QUESTION, True), (f"L.data[{slot}] = {[1, 2, 0, 3, 4, 5][slot - 1]}",
                                              None)]
        asked += [(LOOP_QUESTION, False), ("L.data[2] = 0", None), ("L.length = 7", None)]
        for question, yes in asked:
            shown = self.practice(page)
            if yes is None:
                self.assertTrue(shown["question"].startswith(STORE_QUESTION), shown)
                self.assertEqual(self.engine.active_id(), "practice-answer")
                keys = question + ENTER
            else:
                self.assertEqual(shown["question"], question)
                self.assertEqual(self.engine.active_id(), "practice-yes")
                keys = ENTER if yes else Keys.TAB + ENTER
            before = len(page.script("return window.announced;"))
            ActionChains(self.driver).send_keys(keys).perform()
            page.wait(lambda: len(page.script("return window.announced;")) > before,
                      f"nothing said after {question}")
        self.assertEqual(self.practice(page)["question"], f"得分：{len(asked)} / {len(asked)}")
        self.assertEqual(self.engine.active_id(), "practice-again")
        time.sleep(0.2)
        announced = page.script("return window.announced;")
        # The first question, then each result with what comes next.
        self.assertEqual(len(announced), len(asked) + 1, announced)
        self.assertTrue(announced[1].startswith("对：否。 "), announced[1])
        self.assertTrue(announced[-1].endswith(f"得分：{len(asked)} / {len(asked)}"), announced)

    def test_the_call_practised_is_the_call_shown(self):
        """Right after the run, the latest call that asks something (the
        insertion, not DestroyList); a call of the step on screen; a call
        with nothing to ask says so and does not start."""
        page = self.open()
        page.run_the_sample()
        page.type("k")
        page.wait_for_end()
        self.assertEqual(self.engine.visible_text("practice-start"), "练习 InsertList(L, 3, 0)")
        self.start(page)
        self.assertEqual(self.practice(page)["heading"], "练习：InsertList(L, 3, 0)")
        page.click("practice-leave")
        page.go_to_step(2)  # L.data[0] = 1, of PutSeqList
        self.assertEqual(self.engine.visible_text("practice-start"), "练习 PutSeqList(L, 5)")
        page.step_by("line")
        lines = page.go_to_step(1)
        for number in range(1, lines + 1):
            page.go_to_step(number)
            if "DestroyList" in page.step()["line"]:
                break
        self.assertEqual(self.engine.visible_text("practice-start"),
                         "DestroyList(L)：没有要回答的问题")
        page.click("practice-start")
        time.sleep(0.3)
        self.assertFalse(self.practice(page)["open"], "a call with nothing to ask started")

    def test_try_again(self):
        page = self.open_lab()
        self.call(page, "InsertList", 1, 9)
        self.start(page)
        for store in INSERT_AT_1:
            self.answer(page, store)
        self.assertEqual(self.engine.active_id(), "practice-again")
        page.click("practice-again")
        again = self.practice(page)
        self.assertEqual((again["heading"], again["feedback"]), ("练习：InsertList(L, 1, 9)", ""))
        self.assertTrue(again["question"].startswith(STORE_QUESTION), again)
        self.assertEqual(self.engine.active_id(), "practice-answer")
        self.assertEqual(self.answer(page, INSERT_AT_1[0])["feedback"], f"对：{INSERT_AT_1[0]}。")

    def test_what_an_input_method_types(self):
        """Full-width digits, brackets, ＝, blanks and a final 。 or ； are
        read as their ASCII forms, and said so; a number with a leading 0 is
        refused, since C++ reads it as octal; so is an answer too long to be
        one, at once, however it is made."""
        page = self.open_lab()
        self.call(page, "InsertList", 1, 9)
        self.start(page)
        cases = [
            ("L．data［６］＝５。", "对：L.data[6] = 5。（全角的符号按半角读作 L.data[6]=5;）"),
            ("L.data【5】 = ４；", "对：L.data[5] = 4。（全角的符号按半角读作 L.data[5] = 4;）"),
            ("L.data[04] = 3", "C++ 把以 0 开头的数读作八进制，04 不是十进制的 4：请去掉开头的 0。"),
            ("L.data[4] = 3;", "对：L.data[4] = 3。"),
        ]
        for typed, said in cases:
            with self.subTest(typed):
                self.assertEqual(self.answer(page, typed)["feedback"], said)
        page.script("document.getElementById('practice-answer').value ="
                    " 'L.data[3]=' + ' '.repeat(1400) + ';;';")
        started = time.monotonic()
        page.script("document.getElementById('practice-store').requestSubmit();")
        self.assertLess(time.monotonic() - started, 0.5)
        self.assertEqual(self.practice(page)["feedback"], "写得太长了：最多 80 个字符。")
        self.assertEqual(self.answer(page, "L.data[3] = 0")["feedback"], "对：L.data[3] = 0。")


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

    def test_yes_and_no_on_a_phone(self):
        """Yes and No are tap targets of 44 by 44 px at least."""
        self.phone(width=360, height=740)
        page = self.open_lab()
        self.call(page, "InsertList", 1, 9)
        page.step_by("line")
        self.start(page)
        self.assertTrue(self.practice(page)["yesNo"])
        sizes = page.script(
            "return [...document.querySelectorAll('#practice-yes-no button')].map((b) => {"
            "  const r = b.getBoundingClientRect(); return [r.width, r.height]; });")
        self.assertEqual(len(sizes), 2)
        self.assertTrue(all(w >= 44 and h >= 44 for w, h in sizes), sizes)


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
