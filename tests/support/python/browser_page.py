"""The page in a browser, driven from outside as a user or a screen reader
meets it: keys sent to the input box, the transcript's text, the status
line, the view's slots, the stepper and the lab, read through the engine's
automation (browsers.py), the same on each engine.

Page is one loaded page; BrowserTestCase serves a site and starts one
browser of its ENGINE for a test class, and can emulate a phone, media
features and a slower processor on Chromium, whose DevTools protocol does
that.
"""

import os
import sys
import time
import unittest

import browsers
from selenium.webdriver.common.keys import Keys

from demonstration import numbers_to_the_limit
from serve_site import SiteServer
from transcript import ASK_COUNT, PAUSE, prompt
from waiting import wait_until

# Longer than a terminal test's wait: the program starts inside a browser, and
# the end of a long run is drawn frame by frame.
TIMEOUT_SECONDS = 20
STILL_WAITING_SECONDS = 0.5
# Ctrl held while d is typed, then let go: WebDriver's own keys.
CTRL_D = Keys.CONTROL + "d" + Keys.NULL
ENTER = Keys.ENTER
# The README's sample run: the count 5 and the numbers 1 to 5, as numbers
# and as typed.
SAMPLE_NUMBERS = [1, 2, 3, 4, 5]
SAMPLE_INPUT = "".join(f"{v}\n" for v in [len(SAMPLE_NUMBERS), *SAMPLE_NUMBERS])

# What the view shows: its length, as the program's attribute and as the
# visible field; each slot's value where it shows one; the slots' marks; the
# sentence on the step's call; the run's calls as written; and the strip.
VIEW_STATE = """
const view = document.getElementById("list-view");
const slots = [...view.querySelectorAll(".slot")];
const marked = (name) => slots.filter((s) => s.classList.contains(name))
                              .map((s) => Number(s.dataset.position));
const valued = (name) => slots.filter((s) => s.classList.contains(name))
    .map((s) => [Number(s.dataset.position), s.querySelector(".value").textContent]);
return {
  length: Number(view.dataset.length),
  lengthShown: document.getElementById("list-length").textContent,
  values: valued("filled"),
  outside: valued("outside"),
  withValue: slots.filter((s) => s.querySelector(".value").textContent !== "").length,
  moved: marked("moved"),
  inserted: marked("inserted"),
  batch: marked("batch"),
  stored: marked("stored"),
  slots: slots.length,
  step: document.getElementById("list-step").textContent,
  calls: [...document.querySelectorAll("#call-log li")].map((li) => li.textContent),
  strip: document.getElementById("list-strip").textContent,
};
"""

# What the row beside the stepper's controls shows: the length (and
# whether the step stored it), and each of its slots as [position, value,
# marked as stored].
STEP_SLOTS = """
const row = document.getElementById("step-slots");
const length = row.querySelector(".step-length");
return {
  length: length.textContent,
  lengthStored: length.classList.contains("stored"),
  slots: [...row.querySelectorAll(".slot")].map((s) => [
    Number(s.dataset.position), s.querySelector(".value").textContent,
    s.classList.contains("stored")]),
};
"""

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

# The stepper's step with its lines: the marked line (its file and number),
# the store of the step if it is one, and the frames, innermost first, each
# its function ("" for the lab), its call's number (0 for the driver), its
# ints by name, and those it marks as changed.
LINE_STATE = """
const current = document.querySelector("#source [aria-current='step']");
const store = document.querySelector("#step-store .store");
return {
  file: current ? current.closest(".file").dataset.file : "",
  line: current ? Number(current.dataset.line) : 0,
  store: store ? store.textContent : "",
  frames: [...document.querySelectorAll("#step-frames .frame")].map((frame) => ({
    function: frame.dataset.function,
    call: Number(frame.dataset.call ?? 0),
    ints: Object.fromEntries([...frame.querySelectorAll(".int[data-name]")].map(
      (int) => [int.dataset.name, int.querySelector("code").textContent.split(" = ")[1]])),
    changed: [...frame.querySelectorAll(".int.changed")].map((int) => int.dataset.name),
  })),
};
"""

# Whether the element of id arguments[0] is wholly on the screen.
ON_SCREEN = """
const r = document.getElementById(arguments[0]).getBoundingClientRect();
return r.height > 0 && r.top >= 0 && r.bottom <= innerHeight && r.left >= 0 &&
       r.right <= innerWidth;
"""

# Moves the stepper's slider to step arguments[0], as a student drags it;
# returns the number of steps.
GO_TO_STEP = """
const slider = document.getElementById("step-slider");
slider.value = String(arguments[0]);
slider.dispatchEvent(new Event("input", {bubbles: true}));
return Number(slider.max);
"""

# Once the page's service worker has taken it over: the names of the caches.
CONTROLLED = """
const done = arguments[arguments.length - 1];
navigator.serviceWorker.ready
  .then(() => new Promise((resolve) => {
    if (navigator.serviceWorker.controller) resolve();
    else navigator.serviceWorker.addEventListener("controllerchange", resolve);
  }))
  .then(() => caches.keys())
  .then(done);
"""

# A paste, as the browser delivers one to the input box.
PASTE = """
const [text] = arguments;
const data = new DataTransfer();
data.setData("text/plain", text);
document.getElementById("entry").dispatchEvent(
  new ClipboardEvent("paste", {clipboardData: data, bubbles: true, cancelable: true}));
"""

# The lab's call of arguments[0] with the arguments (strings, as typed) in
# arguments[1], by its form: the values go in, then its button is pressed.
LAB_CALL = """
const [name, values] = arguments;
const form = document.querySelector(`form[data-operation="${name}"]`);
[...form.querySelectorAll("input")].forEach((input, i) => (input.value = values[i]));
form.querySelector("button").click();
"""


class Page:
    """The page in the browser, driven as a user drives it."""

    def __init__(self, engine, url, question=ASK_COUNT):
        self.engine = engine
        self.seen = 0
        started = time.monotonic()
        if "#" in url:  # not a move within the page that is open, but a new one
            engine.get("about:blank")
        engine.get(url)
        if question is not None:
            self.wait(lambda: question in self.text(), "no first question")
        self.first_question_seconds = time.monotonic() - started

    def script(self, source, *args):
        return self.engine.script(source, *args)

    def text(self):
        return self.script("return document.getElementById('transcript').textContent;")

    def status(self):
        return self.engine.visible_text("status")

    def value(self, element_id):
        return self.script("return document.getElementById(arguments[0]).value;", element_id)

    def wait(self, condition, what, timeout=TIMEOUT_SECONDS):
        """What `condition` gave, once it was true."""
        return wait_until(condition, lambda: f"{what}\nconsole:\n{self.text()[-2000:]}",
                          timeout)

    def expect(self, text):
        """Waits until `text` stands in the console after what was expected last."""
        found = []

        def on_screen():
            found[:] = [self.text().find(text, self.seen)]
            return found[0] >= 0

        self.wait(on_screen, f"not in the console: {text!r}")
        self.seen = found[0] + len(text)

    def type(self, keys):
        self.engine.send_keys("entry", keys)

    def answer(self, question, keys):
        self.expect(question)
        self.type(keys + ENTER)

    def run_to_the_pause(self, numbers):
        """Answers a run with the count of `numbers` and then the numbers,
        each once its question is in the console, up to the pause."""
        self.answer(ASK_COUNT, str(len(numbers)))
        for position, number in enumerate(numbers, start=1):
            self.answer(prompt(position), str(number))
        self.expect(PAUSE)

    def run_the_sample(self):
        """The sample run, answered prompt by prompt, up to the pause."""
        self.run_to_the_pause(SAMPLE_NUMBERS)

    def paste_to_the_limit(self):
        """A run of a whole batch to the limit, pasted at once, up to the pause."""
        self.paste(numbers_to_the_limit())
        self.expect(PAUSE)

    def paste(self, text):
        self.script(PASTE, text)

    def click(self, element_id):
        self.engine.click(element_id)

    def displayed(self, element_id):
        return self.engine.displayed(element_id)

    def on_screen(self, element_id):
        return self.script(ON_SCREEN, element_id)

    def view(self):
        """The view's state, once the stepper has drawn the latest step."""
        self.wait(lambda: self.following(), "the stepper did not reach the latest step")
        return self.view_at_step()

    def view_at_step(self):
        """The view's state at the step the stepper stands at, once all of
        its slots are drawn."""
        self.wait(lambda: not self.script(
            "return document.getElementById('list-view').dataset.drawing;"),
            "the view did not finish drawing")
        return self.script(VIEW_STATE)

    def following(self):
        """Whether the stepper stands at the latest step, not playing."""
        return self.script(
            "const s = document.getElementById('step-slider');"
            "return s.value === s.max && document.getElementById('step-play')"
            ".getAttribute('aria-pressed') === 'false';")

    def step(self):
        return self.script(STEP_STATE)

    def go_to_step(self, number):
        return self.script(GO_TO_STEP, number)

    def step_slots(self):
        return self.script(STEP_SLOTS)

    def step_by(self, kind):
        """Chooses what a step is, "line" or "store", as a student does."""
        self.script(f"document.getElementById('step-by-{kind}').click();")

    def line_step(self):
        return self.script(LINE_STATE)

    def lab_call(self, name, *values):
        """Calls `name` in the lab with `values` typed into its inputs, once
        the program waits for a call."""
        self.wait(self.lab_idle, "the lab does not wait for a call")
        self.script(LAB_CALL, name, [str(v) for v in values])

    def lab_result(self):
        return self.script("return document.getElementById('lab-result').textContent;")

    def lab_idle(self):
        """Whether the lab is open and the program waits for its next call."""
        return self.script(
            "const buttons = [...document.querySelectorAll('#lab-operations button')];"
            "return !document.getElementById('lab').hidden && buttons.length > 0 &&"
            " buttons.every((b) => b.getAttribute('aria-disabled') === 'false');")

    def assert_still_waiting(self):
        before = self.text()
        time.sleep(STILL_WAITING_SECONDS)
        assert self.text() == before and self.ended() is False, "the run went on"

    def ended(self):
        return self.engine.displayed("again")

    def wait_for_end(self):
        self.wait(self.ended, "the run did not end")


class BrowserTestCase(unittest.TestCase):
    """The site in `SITE` served, and one browser of `ENGINE` for the
    class's tests, preferring `LANGUAGES`."""

    maxDiff = None
    ENGINE = "chromium"
    LANGUAGES = "zh-CN,zh"
    SITE = None

    @classmethod
    def setUpClass(cls):
        if not browsers.available(cls.ENGINE):
            raise unittest.SkipTest(f"{cls.ENGINE} is not here")
        cls.server = SiteServer(cls.SITE)
        cls.engine = browsers.start(cls.ENGINE, cls.LANGUAGES)

    @classmethod
    def tearDownClass(cls):
        cls.engine.quit()
        cls.server.stop()

    def setUp(self):
        # A browser that lost its session in a test before is started afresh.
        if not self.engine.alive():
            self.restart_the_browser()

    def restart_the_browser(self):
        try:
            self.engine.quit()
        except Exception:  # it may be gone already
            pass
        type(self).engine = browsers.start(self.ENGINE, self.LANGUAGES)

    def _callTestMethod(self, method):
        # WebKitGTK's web process may crash on a busy machine, and the
        # browser's session with it. A test during which the class's browser
        # itself died runs once more in a new one, and says so; a test that
        # fails with its browser alive, or fails again, fails.
        try:
            method()
        except Exception:
            if self.engine.alive():
                raise
            print(f"\n{self.id()}: the browser died during the test; once more in a new one",
                  file=sys.stderr)
            self.restart_the_browser()
            method()

    @property
    def driver(self):
        """Chromium's Selenium driver, for what only Chromium does."""
        return self.engine.driver

    def open(self, name="index.html", **options):
        return Page(self.engine, f"{self.server.origin}/{name}", **options)

    def cdp(self, command, parameters, undo=None, undo_parameters=None):
        """A DevTools command for the test, undone after it where `undo` says how."""
        self.driver.execute_cdp_cmd(command, parameters)
        if undo:
            self.addCleanup(self.driver.execute_cdp_cmd, undo, undo_parameters or {})

    def media(self, **features):
        self.cdp("Emulation.setEmulatedMedia", {
            "features": [{"name": n.replace("_", "-"), "value": v} for n, v in features.items()]},
            "Emulation.setEmulatedMedia", {"features": []})

    def phone(self, width=390, height=844):
        """A phone's screen, with touch."""
        self.cdp("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 3, "mobile": True},
            "Emulation.clearDeviceMetricsOverride")
        self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True},
                 "Emulation.setTouchEmulationEnabled", {"enabled": False})

    def slower_processor(self, rate=4):
        self.cdp("Emulation.setCPUThrottlingRate", {"rate": rate},
                 "Emulation.setCPUThrottlingRate", {"rate": 1})

    def screenshot(self, folder, name, element_id=None):
        os.makedirs(folder, exist_ok=True)
        self.engine.screenshot(os.path.join(folder, name), element_id)
