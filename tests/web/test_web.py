"""The browser page: the program as WebAssembly in the page's own console, in
headless Chromium, served from the build's site folder on 127.0.0.1, with
the view of the program's list beside it.

The page is driven from outside (browser_page.py); besides what a user
meets, the tests read what axe-core finds and the browser's network log.
The transcript must equal the expected one written in readable Chinese,
with the typed answers echoed after their prompts.

It asserts the site's size budget, reports the sizes and the time from
loading the page to the first question, and writes screenshots of the
finished sample run (the page, and the view alone) into the build folder.

To show that the stepper's steps are the program's own stores, one test
builds the page again from a copy of the sources with one store added to
InsertList (with the web preset) and finds that store among the steps.

Usage: test_web.py SITE_DIR ONE_FILE_PAGE AXE_SCRIPT SCREENSHOT_DIR
                   SOURCE_DIR CHROMIUM CHROMEDRIVER
"""

import json
import os
import shutil
import subprocess
import tempfile
import time
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import browser_page
from browser_page import (CTRL_D, STILL_WAITING_SECONDS, VIEW_STATE, BrowserTestCase, Page,
                          chromium)
from waiting import wait_until
from demonstration import (BATCH_LIMIT, CAPACITY, INSERT_POSITION, INSERTED_ELEMENT,
                           numbers_to_the_limit, with_insertion)
from serve_site import SiteServer
from whole_runs import accepted_insertion, refused_insertion
from transcript import (ASK_COUNT, INVALID_NUMBER, PAUSE, SIZE_WARNING, announce, input_ended,
                        listing, prompt)
from arguments import take_paths

SITE = ONE_FILE_PAGE = AXE_SCRIPT = SCREENSHOTS = SOURCE_DIR = None
# The longest change the view plays; after it the view shows what the
# console has said.
SHIFT_SECONDS = 1.2
SITE_BUDGET_BYTES = 120 * 1000
FIRST_QUESTION_BUDGET_SECONDS = 0.15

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


def typed(*answers):
    """What the page's console shows for a transcript: `answers` is a
    sequence of (text the program writes, what the user types) pairs."""
    shown = ""
    for written, keys in answers:
        shown += written
        if keys is not None:
            shown += keys + "\n"
    return shown


def sample_run(page):
    page.answer(ASK_COUNT, "5")
    for position in range(1, 6):
        page.answer(prompt(position), str(position))
    page.expect(PAUSE)


SAMPLE = typed((ASK_COUNT, "5"), (announce(5), None),
               *((prompt(p), str(p)) for p in range(1, 6)),
               (accepted_insertion(1, 2, 3, 4, 5) + PAUSE, None))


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


def numbered(elements):
    """Slots as the view shows them: [position, text] from position 1."""
    return [[position, str(e)] for position, e in enumerate(elements, start=1)]


class ConsoleTest(BrowserTestCase):
    """The page's console: what is typed, what the program writes, the pause."""

    def test_the_sample_run_then_run_again(self):
        page = self.open()
        print(f"\nfigure: page load to first question: {page.first_question_seconds * 1000:.0f} ms")
        sample_run(page)
        page.assert_still_waiting()
        self.assertEqual(page.text(), SAMPLE)
        page.type("k")
        page.wait_for_end()
        self.assertEqual(page.text(), SAMPLE + "\n", "the key was echoed")
        self.assertIn("退出状态 0", page.status())
        # Run again, with the button and then with Enter: a fresh run each time.
        for again in (lambda: page.click("again"), lambda: page.type(Keys.ENTER)):
            again()
            page.wait(lambda: page.text() == ASK_COUNT, "no fresh run")
            page.seen = 0
            sample_run(page)
            self.assertEqual(page.text(), SAMPLE)
            page.type("k")
            page.wait_for_end()

    def test_runs(self):
        for name, answers, expected in RUNS:
            with self.subTest(name):
                page = self.open()
                questions = [ASK_COUNT] * len(answers)
                for answer in answers:
                    page.type(answer + Keys.ENTER)
                    time.sleep(0.05)
                page.expect(PAUSE)
                self.assertEqual(page.text(), expected, questions)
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
                self.driver.execute_script(TYPE_AHEAD, "5", "xyz")
                page.expect(PAUSE)
                page.assert_still_waiting()
                self.assertEqual(page.entry().get_attribute("value"), "", "typed-ahead keys kept")
                self.assertTrue(self.driver.find_element(By.ID, "press-key").is_displayed())
                press(page)
                page.wait_for_end()
                self.assertEqual(page.text(), typed((ASK_COUNT, "1"), (announce(1), None),
                                                    (prompt(1), "5"),
                                                    (refused_insertion(5) + PAUSE + "\n", None)))

    def test_the_status_names_what_the_program_waits_for(self):
        page = self.open()
        page.wait(lambda: "个数" in page.status(), f"status: {page.status()}")
        page.answer(ASK_COUNT, "2")
        page.expect(prompt(1))
        page.wait(lambda: "第 1 个数据（共 2 个）" in page.status(), f"status: {page.status()}")
        page.type("8" + Keys.ENTER)
        page.expect(prompt(2))
        page.wait(lambda: "第 2 个数据（共 2 个）" in page.status(), f"status: {page.status()}")
        page.type("9" + Keys.ENTER)
        page.expect(PAUSE)
        page.wait(lambda: "按任意键" in page.status(), f"status: {page.status()}")
        page.type("k")
        page.wait_for_end()
        self.assertIn("已结束", page.status())
        self.assertNotIn("个数", page.status())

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

    def test_the_page_loads_nothing_from_another_host(self):
        self.driver.get_log("performance")  # what earlier tests loaded
        page = self.open()
        sample_run(page)
        urls = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                urls.append(message["params"]["request"]["url"])
        self.assertTrue(urls, "no requests were logged")
        for url in urls:
            with self.subTest(url):
                self.assertTrue(url.startswith(self.server.origin + "/") or url.startswith("data:"),
                                url)

    def test_the_site_stays_within_its_budget(self):
        sizes = {name: os.path.getsize(os.path.join(SITE, name))
                 for name in sorted(os.listdir(SITE))
                 if name != "seqlist.html"}
        print()
        for name, size in sizes.items():
            print(f"figure: site file {name}: {size / 1024:.1f} KiB")
        total = sum(sizes.values())
        print(f"figure: the site without the one-file page: {total / 1024:.1f} KiB;"
              f" the one-file page: {os.path.getsize(ONE_FILE_PAGE) / 1024:.1f} KiB")
        self.assertLessEqual(total, SITE_BUDGET_BYTES)
        for name in sizes:
            if name.endswith(".js"):
                with open(os.path.join(SITE, name), encoding="utf-8") as f:
                    self.assertNotIn("sourceMappingURL", f.read(), name)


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


class ConsoleKeysTest(BrowserTestCase):
    """Every key the console handles, and the keys it leaves to the browser:
    whether the page takes each, and what the program reads after it."""

    def press(self, key, **fields):
        return self.driver.execute_script(KEY, key, fields)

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
        page.type("0" + Keys.ENTER)  # the same number as the 1 before it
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
        """A paste joins what is typed before the caret; CR LF breaks lines as
        LF does; a paste at the pause is no key."""
        page = self.open()
        page.type("2")
        page.paste("\r\n7\r\n8")
        page.expect(prompt(2))
        self.assertEqual(page.entry().get_attribute("value"), "8", "the line after the last break")
        page.type(Keys.ENTER)
        page.expect(PAUSE)
        page.paste("1\n2\n")
        page.assert_still_waiting()
        page.type("k")
        page.wait_for_end()
        self.assertEqual(page.text(), typed(
            (ASK_COUNT, "2"), (announce(2), None), (prompt(1), "7"), (prompt(2), "8"),
            (refused_insertion(7, 8) + PAUSE + "\n", None)))

    def test_a_paste_inside_typed_text(self):
        """What stood after the caret stays after what the paste leaves."""
        page = self.open()
        page.type("25")
        self.driver.execute_script("document.getElementById('entry').setSelectionRange(1, 1);")
        page.paste("\n7\n")
        page.expect(prompt(2))
        self.assertEqual(page.entry().get_attribute("value"), "5")
        page.type(Keys.ENTER)
        page.expect(PAUSE)
        self.assertEqual(page.text(), typed(
            (ASK_COUNT, "2"), (announce(2), None), (prompt(1), "7"), (prompt(2), "5"),
            (refused_insertion(7, 5) + PAUSE, None)))
        page.type("k")
        page.wait_for_end()


class ViewTest(BrowserTestCase):
    """The view of the slots, read from the program's memory."""

    def run_through(self, count, elements):
        page = self.open()
        page.answer(ASK_COUNT, str(count))
        for position, e in enumerate(elements, start=1):
            page.answer(prompt(position), str(e))
        page.expect(PAUSE)
        return page

    def test_the_sample_run(self):
        page = self.open()
        self.assertEqual(page.view()["slots"], CAPACITY)
        page.answer(ASK_COUNT, "5")
        for position in (1, 2, 3):
            page.answer(prompt(position), str(position))
        page.expect(prompt(4))
        during = page.view()
        self.assertEqual((during["length"], during["values"]), (0, []),
                         "the batch showed in the list before its end")
        self.assertEqual(during["outside"], numbered([1, 2, 3]), "the stores were not shown")
        page.type("4" + Keys.ENTER)
        page.answer(prompt(5), "5")
        page.expect(listing(1, 2, 0, 3, 4, 5))
        # Once a shift's time has passed, the view is where the console is.
        time.sleep(SHIFT_SECONDS + 0.1)
        after = self.driver.execute_script(VIEW_STATE)
        self.assertFalse(after["animating"])
        self.assertEqual(after["length"], 6)
        self.assertEqual(after["values"], numbered([1, 2, 0, 3, 4, 5]))
        self.assertEqual(after["shown"], 6, "a slot at or above the length shows a value")
        self.assertEqual((after["inserted"], after["moved"]), ([3], [4, 5, 6]))
        self.assertIn("[ 1 2 0 3 4 5 ]", after["strip"])
        self.assertIn("位置 3–5", after["step"])
        os.makedirs(SCREENSHOTS, exist_ok=True)
        self.driver.save_screenshot(os.path.join(SCREENSHOTS, "web-sample-run.png"))
        self.driver.find_element(By.ID, "list-view").screenshot(
            os.path.join(SCREENSHOTS, "web-list-view.png"))

    def test_what_the_view_says(self):
        cases = [
            ("a refused batch", 150, [], ["150", str(BATCH_LIMIT)], 0),
            ("a refused insertion", 2, [7, 8], ["位置 3 不存在", "表长为 2"], 2),
            ("one element moved", 3, [7, 8, 9], ["位置 3 的 1 个元素"], 4),
        ]
        for name, count, elements, words, length in cases:
            with self.subTest(name):
                page = self.run_through(count, elements)
                view = page.view()
                said = " ".join(view["history"])
                for word in words:
                    self.assertIn(word, said)
                self.assertEqual(view["length"], length)
                self.assertNotIn("3–3", said)

    def test_equal_neighbours(self):
        """5 0 7: the console says 0 went in at position 3."""
        page = self.run_through(3, [5, 0, 7])
        view = page.view()
        self.assertEqual(view["values"], numbered([5, 0, 0, 7]))
        self.assertEqual(view["length"], 4)

    def test_the_batch_limit_reaches_the_last_slot_by_the_shift(self):
        elements = list(range(1, BATCH_LIMIT + 1))
        page = self.open()
        page.paste(numbers_to_the_limit())
        page.expect(PAUSE)
        view = page.view()
        self.assertEqual((view["length"], view["values"]),
                         (CAPACITY, numbered(with_insertion(elements))))
        self.assertEqual(view["inserted"], [INSERT_POSITION])
        self.assertEqual(view["moved"], list(range(INSERT_POSITION + 1, CAPACITY + 1)))

    def test_run_again_starts_from_an_empty_view(self):
        page = self.run_through(3, [4, 5, 6])
        page.type("k")
        page.wait_for_end()
        page.click("again")
        page.wait(lambda: page.text() == ASK_COUNT, "no fresh run")
        view = page.view()
        self.assertEqual((view["length"], view["shown"]), (0, 0))

    def test_reduced_motion_shows_each_change_at_once(self):
        self.media(prefers_reduced_motion="reduce")
        self.run_through(5, [1, 2, 3, 4, 5])
        state = self.driver.execute_script(VIEW_STATE)
        self.assertFalse(state["animating"])
        self.assertEqual(state["values"], numbered([1, 2, 0, 3, 4, 5]))
        durations = self.driver.execute_script(
            "return [...document.querySelectorAll('*')]"
            ".map((e) => getComputedStyle(e).transitionDuration)"
            ".filter((d) => d.split(', ').some((t) => parseFloat(t) > 0));")
        self.assertEqual(durations, [])


# Each step as the stepper shows it: the store as C++ writes it, its call,
# and the source line it marks.
STEP_STATE = """
const current = document.querySelector("#source [aria-current='step']");
const source = document.getElementById("source").getBoundingClientRect();
const line = current ? current.getBoundingClientRect() : null;
return {
  count: document.getElementById("step-count").textContent,
  store: document.getElementById("step-store").textContent,
  line: current ? current.textContent.replace(/^\\d+/, "").trim() : "",
  lineVisible: line !== null && line.top >= source.top && line.bottom <= source.bottom,
};
"""

GO_TO_STEP = """
const slider = document.getElementById("step-slider");
slider.value = String(arguments[0]);
slider.dispatchEvent(new Event("input", {bubbles: true}));
return Number(slider.max);
"""

# The lines of the list's source that make its stores.
INIT_LINE = "void InitList(ArrayList& L) { L.length = 0; }"
BATCH_LINE = "L.data[i] = *inputData;"
BATCH_LENGTH_LINE = "L.length += stored;"
SHIFT_LINE = "L.data[slot] = L.data[slot - 1];"
INSERT_LINE = "L.data[index - 1] = e;"
INSERT_LENGTH_LINE = "++L.length;"
INSERT_CALL = f"InsertList(L, {INSERT_POSITION}, {INSERTED_ELEMENT})"


def sample_steps():
    """The stores of the sample run: (store, call, line)."""
    steps = [("L.length = 0", "InitList(L)", INIT_LINE)]
    steps += [(f"L.data[{i}] = {i + 1}", "PutSeqList(L, 5)", BATCH_LINE) for i in range(5)]
    steps += [("L.length = 5", "PutSeqList(L, 5)", BATCH_LENGTH_LINE)]
    steps += [(f"L.data[{i}] = {i}", INSERT_CALL, SHIFT_LINE) for i in (5, 4, 3)]
    steps += [(f"L.data[2] = {INSERTED_ELEMENT}", INSERT_CALL, INSERT_LINE),
              ("L.length = 6", INSERT_CALL, INSERT_LENGTH_LINE)]
    return steps


class StepperTestCase(BrowserTestCase):
    """A run's recording read step by step through the stepper."""

    def run_with(self, typed):
        page = self.open()
        page.paste(typed)
        page.expect(PAUSE)
        page.view()
        return page

    def steps(self):
        """Every recorded step, from the first to the last, with the view."""
        count = self.driver.execute_script(GO_TO_STEP, 1)
        steps = []
        for number in range(1, count + 1):
            self.driver.execute_script(GO_TO_STEP, number)
            state = self.driver.execute_script(STEP_STATE)
            view = self.driver.execute_script(VIEW_STATE)
            call = state["store"].split(" by ")[-1].split("，由 ")[-1]
            steps.append({**state, "view": (view["length"], view["values"], view["outside"]),
                          "call": call})
        return steps

    @staticmethod
    def said(step):
        """(store, call, line) of a step, as the page says it in Chinese."""
        store, _, rest = step["store"].partition("，由 ")
        call = rest.split(" 写入")[0]
        return store, call, step["line"]

    def wait_for_step(self, step):
        wait_until(lambda: self.driver.execute_script(STEP_STATE)["count"].startswith(
            f"第 {step} 步"), f"not at step {step}: {self.driver.execute_script(STEP_STATE)}")


class StepperTest(StepperTestCase):
    """The recording of the program's stores, and the stepper through it."""

    def test_the_sample_run_records_exactly_its_stores(self):
        self.run_with("5\n1\n2\n3\n4\n5\n")
        steps = self.steps()
        self.assertEqual([self.said(s) for s in steps], sample_steps())
        self.assertEqual(steps[6]["count"], "第 7 步，共 12 步")
        self.assertTrue(all(s["lineVisible"] for s in steps), "a marked line was out of view")
        # During the shift data[5] is written before length grows.
        self.assertEqual(steps[7]["view"],
                         (5, numbered([1, 2, 3, 4, 5]), [[6, "5"]]))
        self.assertEqual(steps[11]["view"], (6, numbered([1, 2, 0, 3, 4, 5]), []))
        # Back from the end to the first step, and forward again: the same states.
        backward = []
        for number in range(len(steps), 0, -1):
            self.driver.execute_script(GO_TO_STEP, number)
            view = self.driver.execute_script(VIEW_STATE)
            backward.append((view["length"], view["values"], view["outside"]))
        self.assertEqual(backward[::-1], [s["view"] for s in steps])
        self.assertEqual([s["view"] for s in self.steps()], [s["view"] for s in steps])

    def test_equal_neighbours_insert_at_position_three(self):
        self.run_with("3\n5\n0\n7\n")
        inserted = [self.said(s) for s in self.steps() if "InsertList" in s["store"]]
        self.assertEqual(inserted, [
            (f"L.data[{INSERT_POSITION}] = 7", INSERT_CALL, SHIFT_LINE),
            (f"L.data[{INSERT_POSITION - 1}] = {INSERTED_ELEMENT}", INSERT_CALL, INSERT_LINE),
            ("L.length = 4", INSERT_CALL, INSERT_LENGTH_LINE)])
        self.assertEqual(self.driver.execute_script(VIEW_STATE)["inserted"], [3])

    def test_a_refused_insertion_stores_nothing(self):
        self.run_with("2\n7\n8\n")
        self.assertFalse([s for s in self.steps() if "InsertList" in s["store"]])

    def test_the_batch_limit(self):
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
            window.longTasks = [];
            new PerformanceObserver((list) => {
              for (const entry of list.getEntries()) window.longTasks.push(entry.duration);
            }).observe({type: "longtask", buffered: true});"""})
        self.run_with(numbers_to_the_limit())
        said = [self.said(s) for s in self.steps()]
        batch = [s for s in said if s[1] == f"PutSeqList(L, {BATCH_LIMIT})"]
        insertion = [s for s in said if s[1] == INSERT_CALL]
        moved = BATCH_LIMIT - INSERT_POSITION + 1
        self.assertEqual([s[2] for s in batch], [BATCH_LINE] * BATCH_LIMIT + [BATCH_LENGTH_LINE])
        self.assertEqual([s[2] for s in insertion],
                         [SHIFT_LINE] * moved + [INSERT_LINE, INSERT_LENGTH_LINE])
        self.assertEqual(insertion[0][0], f"L.data[{BATCH_LIMIT}] = {BATCH_LIMIT}")
        self.assertEqual(len(said), 1 + (BATCH_LIMIT + 1) + (moved + 2))
        long_tasks = self.driver.execute_script("return window.longTasks;")
        print(f"\nfigure: count {BATCH_LIMIT}: {len(said)} steps, long tasks {long_tasks}")
        self.assertEqual(long_tasks, [], "a task took over 50 ms")

    def test_play_and_pause(self):
        self.run_with("3\n4\n5\n6\n")
        self.driver.find_element(By.ID, "step-home").click()
        self.assertTrue(self.driver.execute_script(STEP_STATE)["count"].startswith("第 1 步"))
        play = self.driver.find_element(By.ID, "step-play")
        play.click()
        self.assertEqual(play.get_attribute("aria-pressed"), "true")
        time.sleep(0.5)
        play.click()
        self.assertEqual(play.get_attribute("aria-pressed"), "false")
        stopped = self.driver.execute_script(STEP_STATE)["count"]
        self.assertNotIn("第 1 步", stopped)
        time.sleep(0.4)
        self.assertEqual(self.driver.execute_script(STEP_STATE)["count"], stopped)
        self.driver.find_element(By.ID, "step-end").click()
        self.assertEqual(self.driver.execute_script(STEP_STATE)["count"], "第 8 步，共 8 步")

    def test_the_controls(self):
        """Each button, at the ends and between them: the step it shows, and
        which buttons say they can do nothing there."""
        self.run_with("3\n4\n5\n6\n")  # 8 steps
        buttons = ["step-home", "step-back", "step-forward", "step-end"]

        def state():
            disabled = [self.driver.find_element(By.ID, b).get_attribute("aria-disabled")
                        == "true" for b in buttons]
            return self.driver.execute_script(STEP_STATE)["count"], disabled

        at_first = [True, True, False, False]
        between = [False, False, False, False]
        at_last = [False, False, True, True]
        cases = [
            ("step-end", 8, at_last),
            ("step-forward", 8, at_last),  # stays at the last
            ("step-back", 7, between),
            ("step-home", 1, at_first),
            ("step-back", 1, at_first),  # stays at the first
            ("step-forward", 2, between),
            ("step-play", 8, at_last),  # after playing to the end
        ]
        for button, step, disabled in cases:
            with self.subTest(button=button, step=step):
                self.driver.find_element(By.ID, button).click()
                self.wait_for_step(step)
                self.assertEqual(state(), (f"第 {step} 步，共 8 步", disabled))
        play = self.driver.find_element(By.ID, "step-play")
        self.assertEqual(play.get_attribute("aria-pressed"), "false", "still playing at the end")

    def test_the_keyboard_stays_on_forward_to_the_last_step(self):
        self.run_with("3\n4\n5\n6\n")
        self.driver.find_element(By.ID, "step-home").click()
        forward = self.driver.find_element(By.ID, "step-forward")
        forward.send_keys(Keys.ENTER)
        for _ in range(8):
            ActionChains(self.driver).send_keys(Keys.ENTER).perform()
        self.wait_for_step(8)
        self.assertEqual(self.driver.switch_to.active_element.get_attribute("id"), "step-forward")


class RecordingIsRealTest(StepperTestCase):
    """The page built from a copy of the sources whose InsertList makes one
    store more: the stepper shows it, with its line."""

    EXTRA = "  L.data[kListCapacity - 1] = e;  // one store more\n"

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="recording ")
        copy = os.path.join(cls.work, "source")
        shutil.copytree(SOURCE_DIR, copy, ignore=shutil.ignore_patterns(
            ".git", "build", "node_modules"))
        list_source = os.path.join(copy, "src", "seq_list.cpp")
        with open(list_source, encoding="utf-8") as f:
            text = f.read()
        end_of_insert = "  ConsoleWrite(kInserted, {index, e});\n"
        assert text.count(end_of_insert) == 1
        with open(list_source, "w", encoding="utf-8") as f:
            f.write(text.replace(end_of_insert, end_of_insert + cls.EXTRA))
        build = os.path.join(cls.work, "build")
        subprocess.run(["cmake", "--preset", "web", "-S", copy, "-B", build], check=True,
                       stdout=subprocess.DEVNULL, timeout=600)
        subprocess.run(["cmake", "--build", build, "--target", "site"], check=True,
                       stdout=subprocess.DEVNULL, timeout=600)
        cls.server = SiteServer(os.path.join(build, "site"))
        cls.driver, cls.profile = chromium(cls.LANGUAGES)

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        shutil.rmtree(cls.work, ignore_errors=True)

    def test_the_sample_run_records_exactly_its_stores(self):
        self.run_with("5\n1\n2\n3\n4\n5\n")
        said = [self.said(s) for s in self.steps()]
        extra = (f"L.data[{CAPACITY - 1}] = {INSERTED_ELEMENT}", INSERT_CALL, self.EXTRA.strip())
        self.assertEqual(said, sample_steps() + [extra])


class AccessibilityTest(BrowserTestCase):
    """axe-core finds nothing, Tab moves through the page with focus shown,
    and the language follows the browser's, or the switch."""

    def axe(self, stage):
        with open(AXE_SCRIPT, encoding="utf-8") as f:
            self.driver.execute_script(f.read())
        result = self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "axe.run(document).then((r) => done(r.violations.map("
            "(v) => ({id: v.id, nodes: v.nodes.map((n) => n.target.join(' '))}))));")
        self.assertEqual(result, [], stage)

    def test_axe_at_every_stage(self):
        for scheme in ("light", "dark"):
            with self.subTest(scheme):
                self.media(prefers_color_scheme=scheme)
                page = self.open()
                self.axe("at the first question")
                page.answer(ASK_COUNT, "3")
                page.answer(prompt(1), "1")
                page.expect(prompt(2))
                self.axe("in the middle of the batch")
                page.type("2" + Keys.ENTER)
                page.answer(prompt(3), "3")
                page.expect(PAUSE)
                page.view()
                self.axe("at the pause")
                page.type("k")
                page.wait_for_end()
                self.axe("after the run")

    def test_tab_moves_through_the_page_with_focus_shown(self):
        page = self.open()
        page.answer(ASK_COUNT, "1")
        page.answer(prompt(1), "4")
        page.expect(PAUSE)
        page.view()  # the stepper has caught up
        self.driver.execute_script("document.getElementById('language').focus();")
        visited = []
        while "download" not in visited:
            self.assertLess(len(visited), 15, f"Tab never reached the end: {visited}")
            ActionChains(self.driver).send_keys(Keys.TAB).perform()
            focused = self.driver.switch_to.active_element
            visited.append(focused.get_attribute("id"))
            outline = self.driver.execute_script(
                "const s = getComputedStyle(arguments[0]);"
                " return [s.outlineStyle, s.outlineWidth];",
                focused)
            self.assertNotEqual(outline[0], "none", f"no focus shown on {visited[-1]}")
        self.assertEqual(visited, ["entry", "press-key", "step-slider", "step-home", "step-back",
                                   "step-play", "step-forward", "step-end", "source", "download"])
        shift_tab = ActionChains(self.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB)
        shift_tab.key_up(Keys.SHIFT).perform()
        self.assertNotEqual(self.driver.switch_to.active_element.get_attribute("id"), visited[-1])

    def test_the_language_switch(self):
        page = self.open()
        html = self.driver.find_element(By.TAG_NAME, "html")
        self.assertEqual(html.get_attribute("lang"), "zh-CN")
        self.assertIn("程序", page.status())
        self.driver.find_element(By.ID, "language").click()
        self.assertEqual(html.get_attribute("lang"), "en")
        self.assertIn("count", page.status())
        self.assertIn("The list in memory", self.driver.find_element(By.ID, "list-view").text)
        self.assertIn("L.length", self.driver.find_element(By.ID, "list-view").text)
        page = self.open()  # remembered
        self.assertEqual(self.driver.find_element(By.TAG_NAME, "html").get_attribute("lang"), "en")
        self.driver.find_element(By.ID, "language").click()
        self.assertEqual(self.driver.find_element(By.TAG_NAME, "html").get_attribute("lang"),
                         "zh-CN")


class BrowserLanguageTest(unittest.TestCase):
    """The browser's preferred languages choose the page's."""

    def test_the_browser_languages_decide(self):
        server = SiteServer(SITE)
        self.addCleanup(server.stop)
        for languages, lang, word in (("en-US,en", "en", "count"), ("zh-TW,en", "zh-CN", "个数"),
                                      ("fr-FR,de", "zh-CN", "个数"), ("de-DE,en", "en", "count")):
            with self.subTest(languages):
                driver, profile = chromium(languages)
                self.addCleanup(shutil.rmtree, profile, ignore_errors=True)
                self.addCleanup(driver.quit)
                page = Page(driver, f"{server.origin}/index.html")
                html = driver.find_element(By.TAG_NAME, "html")
                self.assertEqual(html.get_attribute("lang"), lang)
                page.wait(lambda: word in page.status(), f"status: {page.status()}")


# The layout shifts the page has made, summed (the browser's CLS).
LAYOUT_SHIFTS = """
window.layoutShifts = 0;
new PerformanceObserver((list) => {
  for (const entry of list.getEntries()) window.layoutShifts += entry.value;
}).observe({type: "layout-shift", buffered: true});
"""
# Below what browsers call a good page (0.1).
MAX_LAYOUT_SHIFT = 0.05


class LayoutShiftTest(unittest.TestCase):
    """Nothing moves while the page starts, in either language, on a small
    phone, a phone and a desktop: the page shows once its words are in."""

    def test_the_page_holds_still_as_it_starts(self):
        server = SiteServer(SITE)
        self.addCleanup(server.stop)
        for languages in ("zh-CN,zh", "en-US,en"):
            driver, profile = chromium(languages)
            self.addCleanup(shutil.rmtree, profile, ignore_errors=True)
            self.addCleanup(driver.quit)
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                   {"source": LAYOUT_SHIFTS})
            for width in (320, 390, 1400):
                with self.subTest(languages=languages, width=width):
                    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                        "width": width, "height": 844, "deviceScaleFactor": 2,
                        "mobile": width < 1000})
                    Page(driver, f"{server.origin}/index.html")
                    time.sleep(STILL_WAITING_SECONDS)  # the stepper and the view settle
                    self.assertLess(driver.execute_script("return window.layoutShifts;"),
                                    MAX_LAYOUT_SHIFT)

    def test_a_page_whose_script_never_runs_is_shown_all_the_same(self):
        folder = tempfile.mkdtemp(prefix="site without its script ")
        self.addCleanup(shutil.rmtree, folder)
        shutil.copytree(SITE, folder, dirs_exist_ok=True)
        os.remove(os.path.join(folder, "page.js"))
        server = SiteServer(folder)
        self.addCleanup(server.stop)
        driver, profile = chromium()
        self.addCleanup(shutil.rmtree, profile, ignore_errors=True)
        self.addCleanup(driver.quit)
        driver.get(f"{server.origin}/index.html")
        wait_until(lambda: driver.execute_script(
            "return getComputedStyle(document.body).visibility;") == "visible",
            "the page stayed hidden")


class PhoneTest(BrowserTestCase):
    """A phone's screen, 390×844, with touch."""

    def setUp(self):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True})
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True})
        self.addCleanup(self.driver.execute_cdp_cmd, "Emulation.clearDeviceMetricsOverride", {})
        self.addCleanup(self.driver.execute_cdp_cmd, "Emulation.setTouchEmulationEnabled",
                        {"enabled": False})

    def on_screen(self, element_id):
        return self.driver.execute_script(
            "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
            "return r.top >= 0 && r.bottom <= innerHeight && r.left >= 0 && r.right <= innerWidth;",
            element_id)

    def assert_no_horizontal_scroll(self):
        widths = self.driver.execute_script(
            "return [document.documentElement.scrollWidth, innerWidth];")
        self.assertLessEqual(widths[0], widths[1])

    def test_a_run_on_a_phone(self):
        page = self.open()
        self.assertTrue(self.on_screen("entry"), "no input at the first question")
        self.assertIn(page.entry().get_attribute("inputmode"), ("numeric", "text"))
        self.assertEqual(page.entry().get_attribute("enterkeyhint"), "send")
        page.answer(ASK_COUNT, "-2147483649")  # the longest warning
        page.expect(INVALID_NUMBER)
        self.assert_no_horizontal_scroll()
        page.answer(ASK_COUNT, "5")
        for position in range(1, 6):
            page.expect(prompt(position))
            self.assertTrue(self.on_screen("entry"), f"no input at prompt {position}")
            page.type(f"{position}" + Keys.ENTER)
        page.expect(PAUSE)
        page.view()
        self.assert_no_horizontal_scroll()
        self.assertTrue(self.on_screen("list-strip"), "the list is not beside the console")
        self.assertIn("[ 1 2 0 3 4 5 ]", self.driver.find_element(By.ID, "list-strip").text)
        self.assertTrue(self.on_screen("entry"), "the console's last line is not on the screen")
        self.assertTrue(self.on_screen("press-key"), "no button to tap at the pause")
        page.click("press-key")
        page.wait_for_end()


class FailureTest(unittest.TestCase):
    """What the page says when the program cannot run, and the one-file page."""

    def setUp(self):
        self.driver, profile = chromium()
        self.addCleanup(shutil.rmtree, profile, ignore_errors=True)
        self.addCleanup(self.driver.quit)

    def site_without(self, name):
        folder = tempfile.mkdtemp(prefix="site without ")
        self.addCleanup(shutil.rmtree, folder)
        shutil.copytree(SITE, folder, dirs_exist_ok=True)
        if name:
            os.remove(os.path.join(folder, name))
        return folder

    def alert(self):
        alert = self.driver.find_element(By.ID, "failure")
        wait_until(alert.is_displayed, "no alert")
        self.assertEqual(alert.get_attribute("role"), "alert")
        return alert.text

    def test_a_file_that_does_not_load(self):
        for missing, words in (("seqlist.wasm", "seqlist.wasm"), ("seqlist.js", "seqlist.js")):
            with self.subTest(missing):
                server = SiteServer(self.site_without(missing))
                self.addCleanup(server.stop)
                self.driver.get(f"{server.origin}/index.html")
                text = self.alert()
                self.assertIn(words, text)
                self.assertIn("刷新", text)
                status = self.driver.find_element(By.ID, "status").text
                self.assertNotIn("个数", status)
                self.assertIn("没有运行", status)

    def test_the_site_opened_from_a_file_says_to_serve_it(self):
        folder = self.site_without(None)
        self.driver.get("file://" + os.path.join(folder, "index.html"))
        self.assertIn("网页服务器", self.alert())

    def test_the_one_file_page_alone_in_a_folder(self):
        folder = tempfile.mkdtemp(prefix="一个 folder ")
        self.addCleanup(shutil.rmtree, folder)
        page_file = shutil.copy(ONE_FILE_PAGE, folder)
        page = Page(self.driver, "file://" + page_file)
        sample_run(page)
        self.assertEqual(page.text(), SAMPLE)
        self.assertFalse(self.driver.find_element(By.ID, "download").is_displayed())
        page.type("k")
        page.wait_for_end()


if __name__ == "__main__":
    (SITE, ONE_FILE_PAGE, AXE_SCRIPT, SCREENSHOTS, SOURCE_DIR, chromium_path,
     chromedriver_path) = take_paths(7)
    browser_page.use(chromium_path, chromedriver_path)
    BrowserTestCase.SITE = SITE
    unittest.main(verbosity=2)
