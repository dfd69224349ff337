"""What the page's tests share: the folders and engines they are given,
the console's text for a transcript, the sample run and its recorded
stores, a lab's run and practice on it, and the one way each test file
starts.

Every test file takes the same paths: SITE_DIR ONE_FILE_PAGE AXE_SCRIPT
SCREENSHOT_DIR SOURCE_DIR CHROMIUM CHROMEDRIVER FIREFOX WEBKIT_DRIVER
MINIBROWSER XVFB (an engine's programs as NAME-NOTFOUND where they are not
here).
"""

import base64
import json
import re
import unittest
from types import SimpleNamespace

from selenium.webdriver.common.keys import Keys

import browsers
from arguments import take_paths
from browser_page import ENTER, SAMPLE_NUMBERS, BrowserTestCase
from demonstration import INSERT_POSITION, INSERTED_ELEMENT
from whole_runs import accepted_insertion
from transcript import ASK_COUNT, PAUSE, announce, prompt

# The site, the one-file page, axe-core, where screenshots go, the sources.
PATHS = SimpleNamespace(site=None, one_file_page=None, axe=None, screenshots=None, source=None)


def typed(*answers):
    """What the page's console shows for a transcript: `answers` is a
    sequence of (text the program writes, what the user types) pairs."""
    transcript = ""
    for written, keys in answers:
        transcript += written
        if keys is not None:
            transcript += keys + "\n"
    return transcript


SAMPLE = typed((ASK_COUNT, "5"), (announce(5), None),
               *((prompt(p), str(p)) for p in range(1, 6)),
               (accepted_insertion(1, 2, 3, 4, 5) + PAUSE, None))


def numbered(elements):
    """Slots as the view shows them: [position, text] from position 1."""
    return [[position, str(e)] for position, e in enumerate(elements, start=1)]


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


def recorded_steps(page, first=1):
    """Every recorded step from `first` on, each with the view at it."""
    count = page.go_to_step(first)
    steps = []
    for number in range(first, count + 1):
        page.go_to_step(number)
        state = page.step()
        view = page.view_at_step()
        steps.append({**state, "view": (view["length"], view["values"], view["outside"])})
    return steps


def recorded_lines(page, first=1):
    """Every step of the stepper's lines from `first` on: (file, line, the
    step's store or "", the frames as LINE_STATE reads them)."""
    page.step_by("line")
    count = page.go_to_step(first)
    lines = []
    for number in range(first, count + 1):
        page.go_to_step(number)
        state = page.line_step()
        lines.append((state["file"], state["line"], state["store"], state["frames"]))
    return lines


def fragment(session, version=1):
    """A link's fragment for `session`, as the page spells one."""
    spelled = json.dumps(session, separators=(",", ":"), ensure_ascii=False)
    data = base64.urlsafe_b64encode(spelled.encode()).decode().rstrip("=")
    return f"#s={version}.{data}"


def exercise_fragment(exercise, version=1):
    """An exercise link's fragment for `exercise`, as the page spells one."""
    return fragment(exercise, version).replace("#s=", "#x=", 1)


def inserted_stores(elements, index, e):
    """The stores of InsertList(L, index, e) on a list of `elements`, as
    C++ writes them: each element from the last down to the one at `index`
    one slot toward the end, then `e` into slot index - 1, then the length."""
    n = len(elements)
    moved = [f"L.data[{slot}] = {elements[slot - 1]}" for slot in range(n, index - 1, -1)]
    return moved + [f"L.data[{index - 1}] = {e}", f"L.length = {n + 1}"]


def session_of(link):
    """The session that a link of the page's carries, or None where its
    data is not base64url at all."""
    data = link.partition("#s=1.")[2]
    if not re.fullmatch(r"[A-Za-z0-9_-]*", data):
        return None
    return json.loads(base64.urlsafe_b64decode(data + "=" * (-len(data) % 4)))


def said(step):
    """(store, call, line) of a step, as the page says it in Chinese."""
    store, _, rest = step["store"].partition("，由 ")
    call = rest.split(" 写入")[0]
    return store, call, step["line"]


class LabTestCase(BrowserTestCase):
    """A run of 1 to 5 (the list 1 2 0 3 4 5) and its key, then the lab."""

    def open_lab(self, numbers=SAMPLE_NUMBERS):
        page = self.open()
        page.run_to_the_pause(list(numbers))
        self.assertFalse(page.displayed("lab"), "the lab opened before the run ended")
        page.type("k")
        page.wait_for_end()
        page.wait(page.lab_idle, "the lab did not open")
        return page

    def call(self, page, name, *values):
        """Calls `name` with `values`; waits for its result, and for the
        program to wait for the next call; returns the result."""
        page.lab_call(name, *values)
        label = f"{name}(L{''.join(f', {v}' for v in values)})"
        page.wait(lambda: page.lab_result().startswith(label), f"no result of {label}")
        page.wait(page.lab_idle, "the program did not wait for the next call")
        return page.lab_result()

    def calls(self, page):
        return page.view_at_step()["calls"]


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
# Once however many tests of a browser add it.
ANNOUNCED = """
if (!window.announced) {
  window.announced = [];
  new MutationObserver((changes) => {
    for (const change of changes) {
      const announcer = document.getElementById("announcer");
      if (!announcer || !announcer.contains(change.target)) continue;
      if (announcer.textContent) window.announced.push(announcer.textContent);
    }
  }).observe(document, {subtree: true, childList: true, characterData: true});
}
"""

STORE_QUESTION = "程序下一次写入表的哪里，写入什么？"
LOOP_QUESTION = "循环还会再运行一次吗？"
# InsertList's two guards, each asked by its condition.
POSITION_GUARD = "index < 1 || index > L.length 成立吗？成立就拒绝这次调用。"
CAPACITY_GUARD = "L.length >= kListCapacity 成立吗？成立就拒绝这次调用。"


class PracticeTestCase(LabTestCase):
    """A lab's run, with what practice shows and the ways to answer it."""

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


def main():
    (PATHS.site, PATHS.one_file_page, PATHS.axe, PATHS.screenshots, PATHS.source, chromium,
     chromedriver, firefox, webkit_driver, minibrowser, xvfb) = take_paths(11)
    browsers.use(chromium=chromium, chromedriver=chromedriver, firefox=firefox,
                 webkit_driver=webkit_driver, minibrowser=minibrowser, xvfb=xvfb)
    BrowserTestCase.SITE = PATHS.site
    unittest.main(verbosity=2)
