"""The page's console, in headless Chromium: the program as WebAssembly
answered line by line, every key the console handles and those it leaves
to the browser, pastes, the pause, and a second run. The transcript must
equal the expected one, written in readable Chinese, with the typed
answers echoed after their prompts.

Usage: test_console.py, with the paths of page_runs.py.
"""

import time

from selenium.webdriver.common.keys import Keys

from browser_page import CTRL_D, ENTER, STILL_WAITING_SECONDS, BrowserTestCase
from page_runs import SAMPLE, main, typed
from whole_runs import accepted_insertion, refused_insertion
from transcript import (ASK_COUNT, INVALID_NUMBER, PAUSE, SIZE_WARNING, announce, input_ended,
                        prompt)
from demonstration import CAPACITY

# Keys typed ahead: Enter sends the line, and more is typed in the same
# moment, before the program has gone on.
TYPE_AHEAD = """
const [line, ahead] = arguments;
const input = document.getElementById("entry");
input.value = line;
input.dispatchEvent(new KeyboardEvent("keydown", {key: "Enter", bubbles: true, cancelable: true}));
for (const key of ahead) {
  input.dispatchEvent(new KeyboardEvent("keydown", {key, bubbles: true, cancelable: true}));
  input.value += key;
}
"""

# One keydown in the input box, as the browser sends it, with the event's
# other fields in `fields` (keyCode among them, which no constructor sets);
# returns whether the page took the key.
KEY = """
const [key, fields] = arguments;
const event = new KeyboardEvent("keydown", {key, bubbles: true, cancelable: true, ...fields});
if ("keyCode" in fields) Object.defineProperty(event, "keyCode", {value: fields.keyCode});
document.getElementById("entry").dispatchEvent(event);
return event.defaultPrevented;
"""
MODIFIERS = ["Shift", "Control", "Alt", "Meta", "Tab", "CapsLock"]
# How much slower than this machine a long paste is read, as a phone would.
SLOWER = 4

# The page's turns while a paste is read: each time the console's lines
# are drawn (a task of the page's own, seen by an observer, whatever the
# machine's frame rate or the order the browser runs its tasks in) from the
# first lines drawn to the pause, the gaps between those times, and whether
# any lines were drawn before the paste had been read.
TURNS = """
window.turns = {gaps: [], drawnBefore: false};
let last = null;
new MutationObserver(() => {
  // The console's last line and its count of finished ones, not its whole
  // text, which is long.
  const transcript = document.getElementById("transcript");
  const paused = (transcript.lastChild?.textContent ?? "").endsWith(". . .");
  const finished = transcript.firstElementChild?.childElementCount ?? 0;
  const now = performance.now();
  if (finished > 1 && !paused) window.turns.drawnBefore = true;
  if (finished > 1) {
    if (last !== null) window.turns.gaps.push(now - last);
    last = now;
  }
}).observe(document.getElementById("transcript"), {childList: true, subtree: true});
"""

# A line put in the box whole and sent with Enter: a line no one would type
# key by key, or a character that WebDriver cannot type.
SEND_LINE = """
const input = document.getElementById("entry");
input.value = arguments[0];
input.dispatchEvent(new KeyboardEvent("keydown", {key: "Enter", bubbles: true, cancelable: true}));
"""

# (name, keys typed at each question, expected console text); each run then
# gets one key at the pause.
RUNS = [
    ("count 0", ["0"], typed((ASK_COUNT, "0"), (announce(0) + refused_insertion() + PAUSE, None))),
    ("count 2", ["2", "-1", "-2"],
     typed((ASK_COUNT, "2"), (announce(2), None), (prompt(1), "-1"), (prompt(2), "-2"),
           (refused_insertion(-1, -2) + PAUSE, None))),
    (f"count {CAPACITY}", [str(CAPACITY)],
     typed((ASK_COUNT, str(CAPACITY)), (SIZE_WARNING + refused_insertion() + PAUSE, None))),
    ("invalid count", ["abc", "1", "7"],
     typed((ASK_COUNT, "abc"), (INVALID_NUMBER + ASK_COUNT, "1"), (announce(1), None),
           (prompt(1), "7"), (refused_insertion(7) + PAUSE, None))),
    ("invalid element", ["1", "1.5", "8"],
     typed((ASK_COUNT, "1"), (announce(1), None), (prompt(1), "1.5"),
           (INVALID_NUMBER + prompt(1), "8"), (refused_insertion(8) + PAUSE, None))),
    ("a Chinese character typed and erased", ["五" + Keys.BACKSPACE + "1", "9"],
     typed((ASK_COUNT, "1"), (announce(1), None), (prompt(1), "9"),
           (refused_insertion(9) + PAUSE, None))),
    ("a Chinese character is an invalid token", ["五", "1", "6"],
     typed((ASK_COUNT, "五"), (INVALID_NUMBER + ASK_COUNT, "1"), (announce(1), None),
           (prompt(1), "6"), (refused_insertion(6) + PAUSE, None))),
    ("blanks inside a line", ["2", " 4  5 "],
     typed((ASK_COUNT, "2"), (announce(2), None), (prompt(1), " 4  5 "),
           (prompt(2) + refused_insertion(4, 5) + PAUSE, None))),
]


class ConsoleTest(BrowserTestCase):
    """The page's console: what is typed, what the program writes, the pause."""

    def test_the_sample_run_then_run_again(self):
        page = self.open()
        print(f"\nfigure: page load to first question: {page.first_question_seconds * 1000:.0f} ms")
        page.run_the_sample()
        page.assert_still_waiting()
        self.assertEqual(page.text(), SAMPLE)
        page.type("k")
        page.wait_for_end()
        self.assertEqual(page.text(), SAMPLE + "\n", "the key was echoed")
        self.assertIn("退出状态 0", page.status())
        # Run again, with the button and then with Enter: a fresh run each time.
        for again in (lambda: page.click("again"), lambda: page.type(ENTER)):
            again()
            page.wait(lambda: page.text() == ASK_COUNT, "no fresh run")
            page.seen = 0
            page.run_the_sample()
            self.assertEqual(page.text(), SAMPLE)
            page.type("k")
            page.wait_for_end()

    def test_runs(self):
        for name, answers, expected in RUNS:
            with self.subTest(name):
                page = self.open()
                for answer in answers:
                    page.type(answer + ENTER)
                    time.sleep(0.05)
                page.expect(PAUSE)
                self.assertEqual(page.text(), expected)
                page.type("k")
                page.wait_for_end()

    def test_ctrl_d_and_the_end_input_button(self):
        """Ctrl-D on an empty line ends the input, inside a batch; so does the
        button, which sends what is typed first."""
        for name, end in (("Ctrl-D", lambda p: p.type(CTRL_D)),
                          ("the button", lambda p: (p.type("3"), p.click("end-input")))):
            with self.subTest(name):
                page = self.open()
                page.answer(ASK_COUNT, "4")
                for position in (1, 2):
                    page.answer(prompt(position), str(position))
                page.expect(prompt(3))
                end(page)
                page.expect(PAUSE)
                ended_after = 2 if name == "Ctrl-D" else 3
                tail = (prompt(3) + ("3" if ended_after == 3 else "") +
                        (prompt(4) if ended_after == 3 else "") +
                        input_ended(ended_after))
                self.assertIn(tail, page.text())
                page.type("k")
                page.wait_for_end()

    def test_the_pause_takes_one_key_or_a_tap_and_no_key_typed_before(self):
        for name, press in (("a key", lambda p: p.type("k")),
                            ("a tap", lambda p: p.click("press-key"))):
            with self.subTest(name):
                page = self.open()
                page.answer(ASK_COUNT, "1")
                page.expect(prompt(1))
                page.script(TYPE_AHEAD, "5", "xyz")
                page.expect(PAUSE)
                page.assert_still_waiting()
                self.assertEqual(page.value("entry"), "", "typed-ahead keys kept")
                self.assertTrue(page.displayed("press-key"))
                press(page)
                page.wait_for_end()
                self.assertFalse(page.displayed("press-key"), "the button stayed after the key")
                self.assertEqual(page.text(), typed((ASK_COUNT, "1"), (announce(1), None),
                                                    (prompt(1), "5"),
                                                    (refused_insertion(5) + PAUSE + "\n", None)))

    def test_the_status_names_what_the_program_waits_for(self):
        page = self.open()
        page.wait(lambda: "个数" in page.status(), f"status: {page.status()}")
        page.answer(ASK_COUNT, "2")
        page.expect(prompt(1))
        page.wait(lambda: "第 1 个数据（共 2 个）" in page.status(), f"status: {page.status()}")
        page.type("8" + ENTER)
        page.expect(prompt(2))
        page.wait(lambda: "第 2 个数据（共 2 个）" in page.status(), f"status: {page.status()}")
        page.type("9" + ENTER)
        page.expect(PAUSE)
        page.wait(lambda: "按任意键" in page.status(), f"status: {page.status()}")
        page.type("k")
        page.wait_for_end()
        self.assertIn("已结束", page.status())
        self.assertNotIn("个数", page.status())

    def test_a_second_run_is_a_whole_run(self):
        """After Run again the button is gone and the input has the focus,
        so Enter goes to the program; the end-input button works for the
        whole of the second run."""
        page = self.open()
        page.run_to_the_pause([4])
        page.type("k")
        page.wait_for_end()
        page.click("again")
        page.wait(lambda: page.text() == ASK_COUNT, "no fresh run")
        page.seen = 0
        self.assertFalse(page.displayed("again"), "Run again stayed during the run")
        self.assertEqual(self.engine.active_id(), "entry")
        page.answer(ASK_COUNT, "3")
        page.answer(prompt(1), "6")
        page.expect(prompt(2))
        self.assertFalse(page.displayed("again"))
        page.click("end-input")
        page.expect(input_ended(1))
        page.expect(PAUSE)

    def test_a_pasted_spreadsheet_row_keeps_its_tabs(self):
        page = self.open()
        page.paste("3\n1\t2\t3\n")
        page.expect(PAUSE)
        self.assertEqual(page.text(), typed(
            (ASK_COUNT, "3"), (announce(3), None), (prompt(1), "1\t2\t3"),
            (prompt(2) + prompt(3) + accepted_insertion(1, 2, 3) + PAUSE, None)))

    def test_a_mebibyte_paste_reaches_the_program_whole(self):
        lines = 1 << 14
        text = ("n" * 63 + "\n") * lines  # 1 MiB, each line an invalid count
        page = self.open()
        started = time.monotonic()
        page.paste(text + "1\n5\n")
        page.wait(lambda: PAUSE in page.text(), "the paste did not get through", timeout=60)
        seconds = time.monotonic() - started
        print(f"\nfigure: a 1 MiB paste of {lines} lines to the pause: {seconds:.1f} s")
        self.assertLess(seconds, 30)
        self.assertEqual(page.text().count(INVALID_NUMBER), lines, "lines were lost")
        self.assertTrue(page.text().endswith(refused_insertion(5) + PAUSE))

    def test_a_long_paste_leaves_the_page_its_turns(self):
        """While a mebibyte is read, the console is drawn before all of it is
        read, and drawn as it goes, not once at the end: the page takes its
        turns meanwhile."""
        lines = 1 << 14
        # At a phone's speed, slower than this machine's however loaded it
        # is: the paste takes long enough for the page to have turns in it,
        # each of which may take SLOWER times as long.
        self.slower_processor(SLOWER)
        page = self.open()
        page.script(TURNS)
        page.paste(("n" * 63 + "\n") * lines + "0\n")
        page.wait(lambda: PAUSE in page.text(), "the paste did not get through", timeout=60)
        turns = page.script("return window.turns;")
        self.assertTrue(turns["drawnBefore"], "nothing was drawn until the paste was read")
        self.assertTrue(turns["gaps"], "the console was drawn once, at the end")
        self.assertLess(max(turns["gaps"]), 250 * SLOWER, "the console was not drawn for a while")

    def test_a_line_longer_than_one_read(self):
        """More than the 4096 bytes the program takes at a time: the line's
        tail is read too, and the line is echoed once."""
        line = "1" + " " * 5000 + "9"
        page = self.open()
        page.script(SEND_LINE, line)
        page.expect(PAUSE)
        self.assertEqual(page.text(), typed(
            (ASK_COUNT, line), (announce(1) + prompt(1) + refused_insertion(9) + PAUSE, None)))

    def test_a_character_that_gbk_lacks(self):
        """An emoji goes to the program as "?", as a console in GBK's code
        page sends it: 1😀2 is one invalid token, not the numbers 1 and 2."""
        page = self.open()
        page.script(SEND_LINE, "1😀2")
        page.expect(INVALID_NUMBER + ASK_COUNT)
        page.type("0" + ENTER)
        page.expect(PAUSE)
        self.assertNotIn(announce(1), page.text())


class ConsoleKeysTest(BrowserTestCase):
    """Every key the console handles, and the keys it leaves to the browser:
    whether the page takes each, and what the program reads after it."""

    def press(self, key, **fields):
        return self.engine.script(KEY, key, fields)

    def at_the_pause(self):
        page = self.open()
        page.answer(ASK_COUNT, "0")
        page.expect(PAUSE)
        return page

    def test_a_modifier_alone_does_not_end_the_pause(self):
        page = self.at_the_pause()
        for key in MODIFIERS:
            self.assertFalse(self.press(key), key)
        page.assert_still_waiting()
        self.assertTrue(self.press("k"))
        page.wait_for_end()

    def test_keys_that_compose_a_character_are_the_input_method_s(self):
        page = self.open()
        page.type("3")
        for fields in ({"isComposing": True}, {"keyCode": 229}):
            self.assertFalse(self.press("Enter", **fields), fields)
        page.assert_still_waiting()
        self.assertNotIn(announce(3), page.text())
        self.assertTrue(self.press("Enter"))
        page.expect(announce(3))

    def test_ctrl_d(self):
        """With text typed, Ctrl-D sends it without a line end, as a terminal
        does; on an empty line it ends the input, shifted or not; with Alt (as
        AltGr sends it) it is no Ctrl-D."""
        page = self.open()
        page.type("1")
        self.assertTrue(self.press("d", ctrlKey=True))
        page.type("0" + ENTER)  # the same number as the 1 before it
        page.expect(announce(10))
        page.expect(prompt(1))
        self.assertFalse(self.press("d", ctrlKey=True, altKey=True))
        page.assert_still_waiting()
        self.assertTrue(self.press("D", ctrlKey=True, shiftKey=True))
        page.expect(input_ended(0))
        page.expect(PAUSE)

    def test_after_the_run_only_enter_starts_another(self):
        page = self.at_the_pause()
        page.type("k")
        page.wait_for_end()
        finished = page.text()
        for key in ("k", "Escape", " "):
            self.assertFalse(self.press(key), key)
        self.assertFalse(self.press("Enter", isComposing=True))
        time.sleep(STILL_WAITING_SECONDS)
        self.assertEqual(page.text(), finished)
        self.assertTrue(page.ended())
        self.assertTrue(self.press("Enter"))
        page.wait(lambda: page.text() == ASK_COUNT, "no fresh run")

    def test_pastes(self):
        """A paste joins what is typed before the caret; CR LF and a lone CR
        break lines as LF does; a paste at the pause is no key."""
        page = self.open()
        page.type("2")
        page.paste("\r\n7\r\n8")
        page.expect(prompt(2))
        self.assertEqual(page.value("entry"), "8", "the line after the last break")
        page.type(ENTER)
        page.expect(PAUSE)
        page.paste("1\n2\n")
        page.assert_still_waiting()
        page.type("k")
        page.wait_for_end()
        self.assertEqual(page.text(), typed(
            (ASK_COUNT, "2"), (announce(2), None), (prompt(1), "7"), (prompt(2), "8"),
            (refused_insertion(7, 8) + PAUSE + "\n", None)))
        page = self.open()
        page.paste("2\r5\r6\r")
        page.expect(PAUSE)
        self.assertEqual(page.text(), typed(
            (ASK_COUNT, "2"), (announce(2), None), (prompt(1), "5"), (prompt(2), "6"),
            (refused_insertion(5, 6) + PAUSE, None)))

    def test_a_paste_inside_typed_text(self):
        """What stood after the caret stays after what the paste leaves."""
        page = self.open()
        page.type("25")
        page.script("document.getElementById('entry').setSelectionRange(1, 1);")
        page.paste("\n7\n")
        page.expect(prompt(2))
        self.assertEqual(page.value("entry"), "5")
        page.type(ENTER)
        page.expect(PAUSE)
        self.assertEqual(page.text(), typed(
            (ASK_COUNT, "2"), (announce(2), None), (prompt(1), "7"), (prompt(2), "5"),
            (refused_insertion(7, 5) + PAUSE, None)))
        page.type("k")
        page.wait_for_end()


if __name__ == "__main__":
    main()
