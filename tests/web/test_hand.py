"""The lab in a student's hand, in headless Chromium: a call tapped on a
phone with its result and the list's slots in view, PutSeqList's batch
typed in the console the page takes the student to, each call's output on
a line of its own, and the words: every text in the language chosen, no
bare number said, the calls numbered as calls, fields named with their
operation, Play from the start, full-width digits taken as digits.

Usage: test_hand.py, with the paths of page_runs.py.
"""

from browser_page import ENTER
from page_runs import LabTestCase, fragment, main
from transcript import ACCESS_WARNING, ASK_COUNT, prompt

# The middle of the element that a selector finds, where a finger taps it.
MIDDLE = """
const r = document.querySelector(arguments[0]).getBoundingClientRect();
return [r.left + r.width / 2, r.top + r.height / 2];
"""

# The console's heads of the lab's calls, and its blocks' texts.
CONSOLE = """
const transcript = document.getElementById("transcript");
return {
  heads: [...transcript.querySelectorAll(".call-head")].map((h) => h.dataset.call),
  blocks: [...transcript.querySelectorAll(".lines > div")].map(
    (b) => b.className === "call-head" ? "▶ " + b.dataset.call : b.textContent),
};
"""


# The lab's row under its result: its length, and each slot as [position,
# value].
LAB_ROW = """
const row = document.getElementById("lab-slots");
return {
  length: row.querySelector(".step-length").textContent,
  slots: [...row.querySelectorAll(".slot")].map((s) => [
    Number(s.dataset.position), s.querySelector(".value").textContent]),
};
"""


class HandTest(LabTestCase):
    def tap(self, selector):
        """A finger's tap, as touch events, on what `selector` finds."""
        x, y = self.engine.script(MIDDLE, selector)
        for kind in ("touchStart", "touchEnd"):
            points = [{"x": x, "y": y}] if kind == "touchStart" else []
            self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                        {"type": kind, "touchPoints": points})

    def test_a_call_tapped_on_a_phone(self):
        """On a 360x640 phone, after a tap on an operation, its result and
        the list's slots are on the screen together, without scrolling; no
        ")" stands on a line of its own; no blank band under the
        introduction."""
        self.phone(width=360, height=640)
        page = self.open_lab()
        page.script("document.getElementById('lab-InsertList-index').scrollIntoView("
                    "{block: 'center'});")
        page.script("document.getElementById('lab-InsertList-index').value = '1';"
                    "document.getElementById('lab-InsertList-e').value = '9';")
        self.tap("form[data-operation=InsertList] button")
        page.wait(lambda: page.lab_result().startswith("InsertList(L, 1, 9) → 1"), "no result")
        page.view()
        for part in ("lab-result", "lab-slots"):
            self.assertTrue(page.on_screen(part), f"{part} is not on the screen")
        self.assertIn("L.length = 7", self.engine.visible_text("lab-slots"))
        # Each argument with its comma, the last with its parenthesis, on one line.
        broken = page.script(
            "return [...document.querySelectorAll('#lab .argument-group')].filter((g) =>"
            "  new Set([...g.getClientRects()].map((r) => Math.round(r.bottom))).size > 1)"
            ".map((g) => g.textContent);")
        self.assertEqual(broken, [])
        self.assertLessEqual(*page.script(
            "return [document.documentElement.scrollWidth, innerWidth];"))
        band = page.script(
            "const p = document.getElementById('intro'); const range = document.createRange();"
            "range.selectNodeContents(p);"
            "return p.getBoundingClientRect().height - range.getBoundingClientRect().height;")
        # The lines' leading, not a line's worth of blank.
        self.assertLess(band, 12, "a blank band under the introduction")

    def test_a_focused_control_is_clear_of_the_result_s_row(self):
        """On a 360x640 phone the lab's result and row stand at the foot of
        the screen: a button that takes the focus is never under them."""
        self.phone(width=360, height=640)
        page = self.open_lab()
        self.call(page, "InsertList", 1, 9)
        covered = page.script(
            "return [...document.querySelectorAll('#lab-operations button')].filter((b) => {"
            "  b.focus();"
            "  const r = b.getBoundingClientRect();"
            "  const at = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);"
            "  return !b.contains(at);"
            "}).map((b) => b.textContent);")
        self.assertEqual(covered, [])

    def test_the_row_under_the_result_shows_the_list_as_it_stands(self):
        """Around the slots the last call stored to (InsertList(L, 2, 42)
        writes position 2), and before any lab call the list as it stands,
        wherever the stepper was left."""
        page = self.open_lab()
        self.assertEqual(page.script(LAB_ROW), {"length": "L.length = 6", "slots": [
            [3, "0"], [4, "3"], [5, "4"], [6, "5"], [7, ""], [8, ""], [9, ""]]})
        # Practice left with the stepper inside the insertion, at L.length = 5.
        page.go_to_step(9)
        page.click("practice-start")
        page.click("practice-leave")
        self.assertEqual(page.script(LAB_ROW)["length"], "L.length = 6")
        self.call(page, "InsertList", 2, 42)
        row = page.script(LAB_ROW)
        self.assertEqual(row["length"], "L.length = 7")
        self.assertEqual(row["slots"][:3], [[1, "1"], [2, "42"], [3, "2"]])

    def test_put_seq_list_takes_the_student_to_the_console(self):
        """The console's input box is scrolled into view and focused, says
        how many numbers it waits for; once the batch has ended the focus
        is back on the call's button, and the next call goes."""
        self.phone(width=360, height=640)
        page = self.open_lab()
        page.script("document.getElementById('lab-operations').scrollIntoView();")
        page.lab_call("PutSeqList", 2)
        page.expect(prompt(7))
        page.wait(lambda: self.engine.active_id() == "entry", "the input box has no focus")
        self.assertTrue(page.on_screen("entry"), page.script(
            "return [JSON.stringify(document.getElementById('entry').getBoundingClientRect()),"
            " innerHeight, innerWidth];"))
        self.assertIn("还要 2 个", page.script(
            "return document.getElementById('entry').placeholder;"))
        page.type("7" + ENTER)
        page.expect(prompt(8))
        self.assertIn("还要 1 个", page.script(
            "return document.getElementById('entry').placeholder;"))
        page.type("8" + ENTER)
        page.wait(lambda: page.lab_result().startswith("PutSeqList(L, 2)"), "no result")
        page.wait(lambda: page.script("return document.activeElement.textContent;")
                  == "PutSeqList", "the focus did not come back to the lab")
        self.assertTrue(self.call(page, "LengthList").startswith("LengthList(L) → 8"))

    def test_each_call_s_output_on_a_line_of_its_own(self):
        """Two refusals in a row: each under its call as C++, the page's own
        line, while the transcript's text stays the program's bytes."""
        page = self.open_lab()
        before = page.text()
        self.call(page, "InsertList", 9, 1)
        self.call(page, "PositionList", 9)
        self.assertEqual(page.text(), before + ACCESS_WARNING + ACCESS_WARNING)
        shown = page.script(CONSOLE)
        self.assertEqual(shown["heads"], ["InsertList(L, 9, 1)", "PositionList(L, 9)"])
        self.assertEqual(shown["blocks"][-3:], [
            "▶ InsertList(L, 9, 1)", ACCESS_WARNING, "▶ PositionList(L, 9)"])

    def test_a_refused_argument_clears_the_last_result(self):
        page = self.open_lab()
        self.call(page, "LengthList")
        page.lab_call("PositionList", "x")
        page.wait(lambda: page.lab_result() == "", "the last result stayed")

    def test_every_text_follows_the_language_switch(self):
        page = self.open_lab()
        self.call(page, "PositionList", 2)
        self.cdp("Browser.grantPermissions",
                 {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        page.click("copy-link")
        page.wait(lambda: page.value("link"), "no link")
        page.click("language")
        texts = page.script(
            "return [document.getElementById('share-note').textContent,"
            " document.getElementById('lab-result').textContent];")
        self.assertIn("copied", texts[0])
        self.assertIn("The element at position 2 is 2.", texts[1])
        page.click("language")

    def test_the_words(self):
        """No bare length said; the calls numbered as calls, not counting
        the lab's heading; each index named with its operation; Enter's
        key on a phone named; Play at the last step starts from the first."""
        page = self.open_lab()
        self.call(page, "LengthList")
        self.assertFalse(page.script(
            "return Boolean(document.getElementById('list-length').closest("
            "'[aria-live], [role=status], [role=log], [role=alert], output'));"))
        numbers = page.script(
            "return [...document.querySelectorAll('#call-log li')]"
            ".filter((li) => !li.classList.contains('lab-start')).map((li) => li.value);")
        self.assertEqual(numbers, list(range(1, len(numbers) + 1)))
        names = page.script(
            "return ['PositionList', 'InsertList'].map((o) => document.getElementById("
            "`lab-${o}-index`).getAttribute('aria-label'));")
        self.assertEqual(names, ["PositionList 的 index（位置）", "InsertList 的 index（位置）"])
        self.assertEqual(set(page.script(
            "return [...document.querySelectorAll('#lab .argument')].map((i) => i.enterKeyHint);")),
            {"go"})
        page.click("step-end")
        page.click("step-play")
        page.wait(lambda: page.step()["count"].startswith("第 2 步"), "Play did not start over")
        page.click("step-play")

    def test_a_replay_s_notice_is_said_once(self):
        said = ("window.said = []; new MutationObserver(() => {"
                " for (const id of ['announcer', 'link-notice']) {"
                "  const t = document.getElementById(id)?.textContent;"
                "  if (t && t.includes('已重放') && !window.said.includes(id + t))"
                "   window.said.push(id + t); } })"
                ".observe(document, {subtree: true, childList: true, characterData: true});")
        self.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": said})
        page = self.open("index.html" + fragment({"a": ["1\n", "5\n", 1], "s": 0}),
                         question=None)
        page.wait(lambda: page.script("return window.said.length;"), "not said")
        page.wait_for_end()
        self.assertEqual(len(page.script("return window.said;")), 1)

    def test_full_width_digits_are_digits(self):
        """What a Chinese input method types: taken as the digits they are,
        in the console and in the lab, and the box says so."""
        page = self.open()
        page.answer(ASK_COUNT, "２")
        page.answer(prompt(1), "－５")
        page.answer(prompt(2), "１０")
        self.assertIn(ASK_COUNT + "2\n", page.text())
        self.assertIn(prompt(1) + "-5\n", page.text())
        self.assertIn("１０ → 10", page.script(
            "return document.getElementById('entry-note').textContent;"))
        page.type("k")
        page.wait_for_end()
        page.wait(page.lab_idle, "the lab did not open")
        page.lab_call("PositionList", "２")
        page.wait(lambda: page.lab_result().startswith("PositionList(L, 2) → 10"), "no result")


if __name__ == "__main__":
    main()
