"""The lab, in headless Chromium: once a run has ended, the student calls
each of the list's operations by hand on the run's record, through the
program's own compiled functions: their messages in the console, each call
written as C++ with its result, its stores recorded for the stepper, the
program's own limits, and arguments refused before they reach it.

Usage: test_lab.py, with the paths of page_runs.py.
"""

from browser_page import ENTER, LAB_CALL
from demonstration import BATCH_LIMIT, CAPACITY, NO_SUCH_ELEMENT
from page_runs import LabTestCase, main, numbered, session_of
from transcript import (ACCESS_WARNING, INVALID_NUMBER, SIZE_WARNING, announce,
                        input_ended, inserted, listing, prompt)

# Each operation's button and the accessible names of its inputs.
FORMS = """
return [...document.querySelectorAll("#lab-operations form")].map((form) => ({
  button: form.querySelector("button").textContent,
  inputs: [...form.querySelectorAll("input")].map(
    (input) => document.querySelector(`label:has(#${input.id})`).textContent),
}));
"""

# The aria-disabled of each of the lab's call buttons.
BUTTONS_DISABLED = """
return [...document.querySelectorAll("#lab-operations button")]
  .map((b) => b.getAttribute("aria-disabled"));
"""


class LabTest(LabTestCase):
    def test_a_form_for_each_operation_with_its_parameters_named(self):
        page = self.open_lab()
        self.assertEqual(page.script(FORMS), [
            {"button": "InitList", "inputs": []},
            {"button": "DestroyList", "inputs": []},
            {"button": "PutSeqList", "inputs": ["n（个数）"]},
            {"button": "LengthList", "inputs": []},
            {"button": "PositionList", "inputs": ["index（位置）"]},
            {"button": "InsertList", "inputs": ["index（位置）", "e（元素）"]},
            {"button": "OutputSeqList", "inputs": []},
        ])

    def test_each_call_on_the_run_s_record(self):
        """(call, its arguments, its result as written, what the console
        says, the list after it), one after the other on 1 2 0 3 4 5."""
        cases = [
            ("LengthList", [], "LengthList(L) → 6", "", [1, 2, 0, 3, 4, 5]),
            ("PositionList", [3], "PositionList(L, 3) → 0", "", [1, 2, 0, 3, 4, 5]),
            ("PositionList", [7], f"PositionList(L, 7) → {NO_SUCH_ELEMENT}", ACCESS_WARNING,
             [1, 2, 0, 3, 4, 5]),
            ("InsertList", [7, 1], "InsertList(L, 7, 1) → 0", ACCESS_WARNING, [1, 2, 0, 3, 4, 5]),
            ("InsertList", [6, 8], "InsertList(L, 6, 8) → 1", inserted(6, 8),
             [1, 2, 0, 3, 4, 8, 5]),
            ("OutputSeqList", [], "OutputSeqList(L)", listing(1, 2, 0, 3, 4, 8, 5),
             [1, 2, 0, 3, 4, 8, 5]),
            ("DestroyList", [], "DestroyList(L)", "", [1, 2, 0, 3, 4, 8, 5]),
            ("InitList", [], "InitList(L)", "", []),
            ("LengthList", [], "LengthList(L) → 0", "", []),
            ("OutputSeqList", [], "OutputSeqList(L)", listing(), []),
            ("PositionList", [1], f"PositionList(L, 1) → {NO_SUCH_ELEMENT}", ACCESS_WARNING, []),
        ]
        page = self.open_lab()
        for name, values, written, console, after in cases:
            with self.subTest(written):
                before = page.text()
                result = self.call(page, name, *values)
                self.assertTrue(result.startswith(written), result)
                self.assertEqual(page.text()[len(before):], console)
                self.assertEqual(page.view()["values"], numbered(after))
                self.assertTrue(self.calls(page)[-1].startswith(written))

    def test_an_insertion_says_how_many_elements_moved(self):
        for values, moved in (([1, 9], 6), ([6, 9], 1)):
            with self.subTest(values):
                page = self.open_lab()
                self.assertIn(f"{moved} 个元素", self.call(page, "InsertList", *values))
                view = page.view()
                self.assertEqual(view["inserted"], [values[0]])
                self.assertEqual(view["moved"], list(range(values[0] + 1, 8)))

    def test_the_calls_are_recorded_for_the_stepper(self):
        page = self.open_lab()
        self.call(page, "InsertList", 1, 9)
        page.view()
        step = page.step()
        self.assertEqual(step["count"], "第 20 步，共 20 步")
        self.assertEqual(step["store"], "L.length = 7，由 InsertList(L, 1, 9) 写入（第 59 行）")
        self.assertEqual(step["line"], "++L.length;")
        page.go_to_step(13)  # the call's first store: the last element moves up
        self.assertEqual(page.step()["store"],
                         "L.data[6] = 5，由 InsertList(L, 1, 9) 写入（第 56 行）")
        self.assertEqual(page.view_at_step()["stored"], [7])
        # The element stored into slot 1 of the long list: the row beside
        # the stepper shows slot 1, not the slots around the length.
        page.go_to_step(19)
        page.view_at_step()
        self.assertEqual(page.step_slots()["slots"][0], [1, "9", True])

    def test_a_click_while_a_call_is_under_way(self):
        """A double click, and a click while PutSeqList waits for its
        numbers: the second call is neither run nor shared in a link, and
        the lab's buttons say that a call is under way."""
        def made(name):
            return [c for c in self.calls(page) if c.startswith(name)]

        page = self.open_lab()
        lengths = made("LengthList")  # the demonstration's own
        page.script(LAB_CALL + "form.querySelector('button').click();", "InsertList", ["1", "9"])
        page.wait(lambda: page.lab_result().startswith("InsertList(L, 1, 9)"), "no result")
        page.wait(page.lab_idle, "the program did not wait for the next call")
        self.assertEqual(page.view()["values"], numbered([9, 1, 2, 0, 3, 4, 5]))
        self.assertEqual(len(made("InsertList(L, 1, 9)")), 1)
        page.lab_call("PutSeqList", 1)
        page.expect(prompt(8))
        self.assertEqual(set(page.script(BUTTONS_DISABLED)), {"true"})
        page.script(LAB_CALL, "LengthList", [])
        page.wait(lambda: "上一次调用还没有结束" in page.script(
            "return document.getElementById('announcer').textContent;"), "the refusal not said")
        page.type("8" + ENTER)
        page.wait(lambda: page.lab_result().startswith("PutSeqList(L, 1)"), "no result")
        page.wait(page.lab_idle, "the program did not wait for the next call")
        self.assertEqual(set(page.script(BUTTONS_DISABLED)), {"false"})
        self.assertEqual((len(made("PutSeqList(L, 1)")), made("LengthList")), (1, lengths))
        page.click("copy-link")
        page.wait(lambda: page.value("link"), "no link shown")
        self.assertEqual([a for a in session_of(page.value("link"))["a"] if isinstance(a, list)],
                         [["InsertList", 1, 9], ["PutSeqList", 1]])

    def test_put_seq_list_reads_from_the_console(self):
        """Prompts numbered from length + 1, an invalid token asked again,
        and the end-input button ending the batch early."""
        page = self.open_lab()
        before = page.text()
        page.lab_call("PutSeqList", 3)
        page.expect(announce(3) + prompt(7))
        page.wait(lambda: "第 7 个数据（这一批 3 个中的第 1 个）" in page.status(),
                  f"status: {page.status()}")
        page.type("x" + ENTER)
        page.expect(INVALID_NUMBER + prompt(7))
        page.type("8" + ENTER)
        page.expect(prompt(8))
        page.click("end-input")
        page.wait(lambda: page.lab_result().startswith("PutSeqList(L, 3)"), "no result")
        self.assertEqual(page.text()[len(before):], announce(3) + prompt(7) + "x\n" +
                         INVALID_NUMBER + prompt(7) + "8\n" + prompt(8) + input_ended(1))
        self.assertEqual(page.view()["values"], numbered([1, 2, 0, 3, 4, 5, 8]))
        # The next batch reads afresh: the end of the last one is not this one's.
        page.lab_call("PutSeqList", 1)
        page.expect(prompt(8))
        page.type("9" + ENTER)
        page.wait(lambda: page.lab_result().startswith("PutSeqList(L, 1)"), "no result")
        self.assertEqual(page.view()["values"], numbered([1, 2, 0, 3, 4, 5, 8, 9]))

    def test_the_program_decides_the_limits(self):
        page = self.open_lab()
        before = page.text()
        self.call(page, "PutSeqList", BATCH_LIMIT - 6 + 1)
        self.assertEqual(page.text()[len(before):], SIZE_WARNING, "a batch past the limit")
        page.lab_call("PutSeqList", BATCH_LIMIT - 6)
        page.expect(prompt(7))
        page.paste("".join(f"{v}\n" for v in range(7, BATCH_LIMIT + 1)))
        page.wait(lambda: page.lab_result().startswith(f"PutSeqList(L, {BATCH_LIMIT - 6})"),
                  "the batch to the limit did not end")
        self.assertIn("".join(f"{prompt(p)}{p}\n" for p in range(7, BATCH_LIMIT + 1)), page.text())
        self.assertTrue(self.call(page, "InsertList", BATCH_LIMIT, 5).startswith(
            f"InsertList(L, {BATCH_LIMIT}, 5) → 1"), "no insertion into the last slot")
        self.assertEqual(page.view()["length"], CAPACITY)
        steps = page.go_to_step(1)
        before = page.text()
        self.assertTrue(self.call(page, "InsertList", 1, 5).startswith("InsertList(L, 1, 5) → 0"))
        self.assertEqual(page.text()[len(before):], SIZE_WARNING)
        self.assertEqual(page.go_to_step(1), steps, "the full list's refusal stored something")
        self.assertIn("表已满", self.calls(page)[-1])

    def test_a_bad_argument_is_refused_before_the_call(self):
        page = self.open_lab()
        calls, text = len(self.calls(page)), page.text()
        for value in ("abc", "1.5", "", "2147483648", "-2147483649", "0x10", "五"):
            with self.subTest(value=value):
                page.lab_call("PositionList", value)
                invalid = page.script(
                    "const i = document.getElementById('lab-PositionList-index');"
                    "return [i.getAttribute('aria-invalid'), document.getElementById("
                    "i.getAttribute('aria-describedby')).textContent,"
                    " document.activeElement === i];")
                self.assertEqual(invalid, [
                    "true", "index 必须是 -2147483648 到 2147483647 之间的整数。", True])
        self.assertEqual((len(self.calls(page)), page.text()), (calls, text),
                         "a refused argument reached the program")
        self.assertTrue(self.call(page, "PositionList", "-2147483648").startswith(
            f"PositionList(L, -2147483648) → {NO_SUCH_ELEMENT}"))

    def test_from_the_keyboard_and_said_once(self):
        """Enter in an input calls; the result is said to a screen reader
        once, and the focus goes back to the operation's button."""
        page = self.open_lab()
        self.engine.send_keys("lab-PositionList-index", "2" + ENTER)
        page.wait(lambda: page.lab_result().startswith("PositionList(L, 2) → 2"), "no result")
        page.wait(lambda: "PositionList(L, 2) → 2" in page.script(
            "return document.getElementById('announcer').textContent;"), "the result was not said")
        self.assertEqual(page.script("return document.activeElement.textContent;"),
                         "PositionList")


if __name__ == "__main__":
    main()
