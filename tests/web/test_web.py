"""The browser page: the program as WebAssembly on xterm.js, in headless
Chromium, served from the build's site folder on 127.0.0.1, and the view of
the program's list beside it.

Key by key, each answer sent only after its prompt is on the terminal, the
terminal's text (read from xterm.js's buffer) must equal the expected
transcript written in readable Chinese, with the typed echo. The page must
load nothing from another host (the browser's network log).

The view of the list is drawn from the program's memory: during a batch it
shows the length 0 and no element, since the batch is added to the length
only at its end; each change is logged with the record as read, and an
insertion ends with the shifted elements in place.

It reports the site's size, the time from loading the page to the first
question and the view's time per update, and writes screenshots of the
finished sample run (the page, and the view alone) into the build folder.

Usage: test_web.py SITE_DIR SCREENSHOT_DIR
Exits 77 (skipped) when Chromium, ChromeDriver or Selenium is missing.
"""

import json
import os
import shutil
import sys
import tempfile
import time
import unittest

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
except ImportError:
    webdriver = None

from serve_site import SiteServer
from sessions import accepted_insertion, refused_insertion
from transcript import ASK_COUNT, INVALID_NUMBER, PAUSE, SIZE_WARNING, announce, input_ended, prompt

SITE = SCREENSHOTS = None
TIMEOUT_SECONDS = 20
STILL_WAITING_SECONDS = 0.5
CTRL_D = "ctrl-d"

# The terminal's text: xterm.js's rows, a wrapped row joined to the one it
# continues, blanks at the end of a line dropped.
TERMINAL_TEXT = """
const buffer = window.seqlist.terminal.buffer.active;
const lines = [];
for (let i = 0; i < buffer.length; ++i) {
  const line = buffer.getLine(i);
  const next = buffer.getLine(i + 1);
  const text = line.translateToString(!(next && next.isWrapped));
  if (line.isWrapped && lines.length > 0) lines[lines.length - 1] += text;
  else lines.push(text);
}
return lines.join("\\n").replace(/\\n+$/, "");
"""

# What the view shows: its length, each slot's value where it shows one, the
# slots' highlights, and the steps it logged, once no shift is playing.
VIEW_STATE = """
const view = document.getElementById("list-view");
const slots = [...view.querySelectorAll(".slot")];
return {
  animating: view.dataset.animating === "true",
  length: Number(view.dataset.length),
  values: slots.filter((s) => s.classList.contains("filled"))
               .map((s) => [Number(s.dataset.position), s.querySelector(".value").textContent]),
  shown: slots.filter((s) => s.querySelector(".value").textContent !== "").length,
  moved: slots.filter((s) => s.classList.contains("moved")).map((s) => Number(s.dataset.position)),
  inserted: slots.filter((s) => s.classList.contains("inserted"))
                 .map((s) => Number(s.dataset.position)),
  steps: [...view.querySelectorAll("#list-steps li")].map((li) => JSON.parse(li.dataset.elements)),
};
"""


def typed(*answers):
    """What the page's terminal shows for a transcript: `answers` is a
    sequence of (text the program writes, what the user types) pairs."""
    shown = ""
    for written, keys in answers:
        shown += written
        if keys is not None:
            shown += keys + "\n"
    return shown


def chromium():
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium")
    profile = tempfile.mkdtemp(prefix="chromium-profile-")
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--window-size=1400,1100", f"--user-data-dir={profile}"):
        options.add_argument(flag)
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium refuses to start as root without it
    options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
    driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)
    return driver, profile


class Page:
    """The page in the browser, driven as a user drives it."""

    def __init__(self, driver, origin):
        self.driver = driver
        self.seen = 0
        started = time.monotonic()
        driver.get(origin + "/index.html")
        self.wait(lambda: ASK_COUNT in self.text(), "no first question")
        self.first_question_seconds = time.monotonic() - started

    def text(self):
        return self.driver.execute_script(TERMINAL_TEXT)

    def status(self):
        return self.driver.find_element(By.ID, "status").text

    def wait(self, condition, what):
        deadline = time.monotonic() + TIMEOUT_SECONDS
        while not condition():
            if time.monotonic() > deadline:
                raise AssertionError(f"{what} within {TIMEOUT_SECONDS}s\nterminal:\n{self.text()}")
            time.sleep(0.02)

    def expect(self, text):
        """Waits until `text` stands on the terminal after what was expected last."""
        found = []

        def on_screen():
            found[:] = [self.text().find(text, self.seen)]
            return found[0] >= 0

        self.wait(on_screen, f"not on the terminal: {text!r}")
        self.seen = found[0] + len(text)

    def type(self, keys):
        field = self.driver.find_element(By.CSS_SELECTOR, ".xterm-helper-textarea")
        if keys == CTRL_D:
            ActionChains(self.driver).key_down(Keys.CONTROL, field).send_keys("d").key_up(
                Keys.CONTROL).perform()
        else:
            field.send_keys(keys)

    def answer(self, question, keys):
        self.expect(question)
        self.type(keys + Keys.ENTER)

    def view(self):
        """The view's state, once any shift has finished playing."""
        state = {}

        def settled():
            state.update(self.driver.execute_script(VIEW_STATE))
            return not state["animating"]

        self.wait(settled, "the view's shift did not end")
        return state

    def assert_still_waiting(self):
        before = self.text()
        time.sleep(STILL_WAITING_SECONDS)
        assert self.text() == before and "ended" not in self.status(), "the run went on"

    def wait_for_end(self):
        self.wait(lambda: "ended" in self.status(), "the run did not end")


def sample_run(page):
    page.answer(ASK_COUNT, "5")
    for position in range(1, 6):
        page.answer(prompt(position), str(position))
    page.expect(PAUSE)


SAMPLE = typed((ASK_COUNT, "5"), (announce(5), None),
               *((prompt(p), str(p)) for p in range(1, 6)),
               (accepted_insertion(1, 2, 3, 4, 5) + PAUSE, None))


# (name, keys typed at each question, expected terminal text); each run then
# gets one key at the pause.
RUNS = [
    ("count 0", ["0"], typed((ASK_COUNT, "0"), (announce(0) + refused_insertion() + PAUSE, None))),
    ("count 2", ["2", "-1", "-2"],
     typed((ASK_COUNT, "2"), (announce(2), None), (prompt(1), "-1"), (prompt(2), "-2"),
           (refused_insertion(-1, -2) + PAUSE, None))),
    ("count 100", ["100"],
     typed((ASK_COUNT, "100"), (SIZE_WARNING + refused_insertion() + PAUSE, None))),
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
]


class BrowserTestCase(unittest.TestCase):
    """The site served, and one headless Chromium for the class's tests."""

    maxDiff = None

    @classmethod
    def setUpClass(cls):
        cls.server = SiteServer(SITE)
        cls.driver, cls.profile = chromium()

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.stop()
        shutil.rmtree(cls.profile, ignore_errors=True)


class WebTest(BrowserTestCase):
    def open(self):
        return Page(self.driver, self.server.origin)

    def test_the_sample_run_then_run_again(self):
        page = self.open()
        print(f"\nfigure: page load to first question: {page.first_question_seconds * 1000:.0f} ms")
        sample_run(page)
        page.assert_still_waiting()
        self.assertEqual(page.text(), SAMPLE)
        page.type("k")
        page.wait_for_end()
        self.assertEqual(page.text(), SAMPLE, "the key was echoed")
        os.makedirs(SCREENSHOTS, exist_ok=True)
        self.driver.save_screenshot(os.path.join(SCREENSHOTS, "web-sample-run.png"))


        # Run again, with the button and then with Enter: a fresh run each time.
        for start_again in (lambda: self.driver.find_element(By.ID, "again").click(),
                            lambda: page.type(Keys.ENTER)):
            start_again()
            page.seen = 0
            page.wait(lambda: ASK_COUNT in page.text(), "no first question")
            self.assertEqual(page.text(), ASK_COUNT)
            sample_run(page)
            page.type(" ")
            page.wait_for_end()
            self.assertEqual(page.text(), SAMPLE)

    def test_runs(self):
        for name, answers, expected in RUNS:
            with self.subTest(name):
                page = self.open()
                for keys in answers:
                    page.expect("：")  # every question ends so
                    page.type(keys + Keys.ENTER)
                page.expect(PAUSE)
                page.type("k")
                page.wait_for_end()
                self.assertEqual(page.text(), expected)

    def test_input_ended_with_ctrl_d_inside_a_batch(self):
        page = self.open()
        page.answer(ASK_COUNT, "4")
        page.answer(prompt(1), "1")
        page.answer(prompt(2), "2")
        page.answer(prompt(3), "3")
        page.expect(prompt(4))
        page.type(CTRL_D)
        page.expect(PAUSE)
        page.type("k")
        page.wait_for_end()
        self.assertEqual(page.text(), typed(
            (ASK_COUNT, "4"), (announce(4), None), (prompt(1), "1"), (prompt(2), "2"),
            (prompt(3), "3"),
            (prompt(4) + input_ended(3) + accepted_insertion(1, 2, 3) + PAUSE, None)))

    def test_keys_typed_before_the_pause_do_not_count(self):
        page = self.open()
        page.answer(ASK_COUNT, "1")
        page.expect(prompt(1))
        # Typed ahead: the keys after Enter come in the same burst, before the
        # program has gone on to the pause.
        self.driver.execute_script('window.seqlist.terminal.input("5\\rxyz", true);')
        page.expect(PAUSE)
        page.assert_still_waiting()
        page.type("k")
        page.wait_for_end()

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

    def test_report_the_size_of_the_site(self):
        sizes = {name: os.path.getsize(os.path.join(SITE, name)) for name in sorted(os.listdir(SITE))}
        print()
        for name, size in sizes.items():
            print(f"figure: site file {name}: {size / 1024:.1f} KiB")
        program = sizes["seqlist.js"] + sizes["seqlist.wasm"]
        print(f"figure: program (seqlist.js + seqlist.wasm): {program / 1024:.1f} KiB;"
              f" the whole site: {sum(sizes.values()) / 1024:.1f} KiB")


def numbered(elements):
    """Slots as the view shows them: [position, text] from position 1."""
    return [[position, str(e)] for position, e in enumerate(elements, start=1)]


class ViewTest(BrowserTestCase):
    """The view of the 100 slots, read from the program's memory."""

    def report_updates(self, run):
        stats = self.driver.execute_script("return window.seqlist.view.stats;")
        print(f"\nfigure: view, {run}: {stats['updates']} updates ({stats['changes']} changes),"
              f" {stats['totalMs'] / stats['updates']:.3f} ms each on average,"
              f" {stats['longestMs']:.2f} ms at the longest")

    def run_through(self, count, elements):
        """A run with `count` and `elements`, answered prompt by prompt, to
        the pause; returns the page."""
        page = Page(self.driver, self.server.origin)
        page.answer(ASK_COUNT, str(count))
        for position, e in enumerate(elements, start=1):
            page.answer(prompt(position), str(e))
        page.expect(PAUSE)
        return page

    def test_the_sample_run(self):
        page = Page(self.driver, self.server.origin)
        page.answer(ASK_COUNT, "5")
        for position in (1, 2, 3):
            page.answer(prompt(position), str(position))
        page.expect(prompt(4))
        during = page.view()
        self.assertEqual((during["length"], during["shown"], during["steps"]), (0, 0, []),
                         "the batch showed before its end")
        page.type("4" + Keys.ENTER)
        page.answer(prompt(5), "5")
        page.expect(PAUSE)
        after = page.view()
        self.assertEqual(after["steps"], [[1, 2, 3, 4, 5], [1, 2, 0, 3, 4, 5]])
        self.assertEqual(after["length"], 6)
        self.assertEqual(after["values"], numbered([1, 2, 0, 3, 4, 5]))
        self.assertEqual(after["shown"], 6, "a slot at or above the length shows a value")
        self.assertEqual((after["inserted"], after["moved"]), ([3], [4, 5, 6]))
        os.makedirs(SCREENSHOTS, exist_ok=True)
        self.driver.find_element(By.ID, "list-view").screenshot(
            os.path.join(SCREENSHOTS, "web-list-view.png"))
        page.type("k")
        page.wait_for_end()
        self.assertEqual(page.view()["values"], numbered([1, 2, 0, 3, 4, 5]))
        self.report_updates("the sample run")

    def test_a_refused_insertion_shifts_nothing(self):
        page = self.run_through(2, [7, 8])
        view = page.view()
        self.assertEqual(view["steps"], [[7, 8]])
        self.assertEqual((view["length"], view["values"]), (2, numbered([7, 8])))
        self.assertEqual((view["moved"], view["inserted"]), ([], []))

    def test_ninety_nine_reach_the_last_slot_by_the_shift(self):
        elements = list(range(1, 100))
        page = self.run_through(99, elements)
        view = page.view()
        after = elements[:2] + [0] + elements[2:]
        self.assertEqual(view["steps"], [elements, after])
        self.assertEqual((view["length"], view["values"]), (100, numbered(after)))
        self.assertEqual(view["inserted"], [3])
        self.assertEqual(view["moved"], list(range(4, 101)))
        self.report_updates("count 99")

    def test_run_again_starts_from_an_empty_view(self):
        page = self.run_through(3, [4, 5, 6])
        page.type("k")
        page.wait_for_end()
        self.driver.find_element(By.ID, "again").click()
        page.wait(lambda: page.text() == ASK_COUNT, "no fresh run")
        view = page.view()
        self.assertEqual((view["length"], view["shown"], view["steps"]), (0, 0, []))


if __name__ == "__main__":
    missing = [tool for tool in ("chromium", "chromedriver") if shutil.which(tool) is None]
    if webdriver is None:
        missing.append("Selenium for this Python")
    if missing:
        print(f"SKIPPED: the browser tests need {', '.join(missing)}")
        sys.exit(77)
    SITE, SCREENSHOTS = (os.path.abspath(p) for p in sys.argv[1:3])
    del sys.argv[1:3]
    unittest.main(verbosity=2)
