"""The page on a phone, in headless Chromium's emulation of one: a run
answered on a 390×844 screen, the step's list in view beside the stepper's
controls wherever the student moves it, the source wrapped at 360 px, the
lab without sideways scroll, the phones' keyboard for numbers, and nothing
that moves as the page starts.

Usage: test_phone.py, with the paths of page_runs.py.
"""

import time
import unittest

import browsers
from browser_page import ENTER, STILL_WAITING_SECONDS, BrowserTestCase, Page
from page_runs import PATHS, exercise_fragment, fragment, main
from serve_site import SiteServer
from transcript import ASK_COUNT, INVALID_NUMBER, PAUSE, prompt

# The code blocks that are wider than their box, and so scroll sideways.
SIDEWAYS = """
return [...document.querySelectorAll("pre, code")]
  .filter((e) => e.scrollWidth > e.clientWidth + 1 && getComputedStyle(e).overflowX !== "visible")
  .map((e) => e.id || e.className || e.tagName);
"""

# The layout shifts the page has made, summed (the browser's CLS).
LAYOUT_SHIFTS = """
window.layoutShifts = 0;
new PerformanceObserver((list) => {
  for (const entry of list.getEntries()) window.layoutShifts += entry.value;
}).observe({type: "layout-shift", buffered: true});
"""
# Below what browsers call a good page (0.1).
MAX_LAYOUT_SHIFT = 0.05
IPHONE = ("Mozilla/5.0 (iPhone; CPU iPhone OS 18_0 like Mac OS X) AppleWebKit/605.1.15 "
          "(KHTML, like Gecko) Version/18.0 Mobile/15E148 Safari/604.1")


class PhoneTest(BrowserTestCase):
    """A phone's screen, 390×844, with touch."""

    def setUp(self):
        super().setUp()
        self.phone()

    def assert_no_horizontal_scroll(self):
        widths = self.engine.script("return [document.documentElement.scrollWidth, innerWidth];")
        self.assertLessEqual(widths[0], widths[1])

    def test_a_run_on_a_phone(self):
        page = self.open()
        self.assertTrue(page.on_screen("entry"), "no input at the first question")
        self.assertEqual(page.script("return document.getElementById('entry').inputMode;"),
                         "numeric")
        self.assertEqual(page.script(
            "return document.getElementById('entry').getAttribute('enterkeyhint');"), "send")
        page.answer(ASK_COUNT, "-2147483649")  # the longest warning
        page.expect(INVALID_NUMBER)
        self.assert_no_horizontal_scroll()
        page.answer(ASK_COUNT, "5")
        for position in range(1, 6):
            page.expect(prompt(position))
            self.assertTrue(page.on_screen("entry"), f"no input at prompt {position}")
            page.type(f"{position}" + ENTER)
        page.expect(PAUSE)
        page.view()
        self.assert_no_horizontal_scroll()
        self.assertTrue(page.on_screen("list-strip"), "the list is not beside the console")
        self.assertIn("[ 1 2 0 3 4 5 ]", self.engine.visible_text("list-strip"))
        self.assertTrue(page.on_screen("entry"), "the console's last line is not on the screen")
        self.assertTrue(page.on_screen("press-key"), "no button to tap at the pause")
        page.click("press-key")
        page.wait_for_end()

    def test_the_step_s_list_is_in_view_beside_the_controls(self):
        """Wherever the stepper is moved: the slots of the step as they were
        right after it, its length and the stored slot, beside the controls,
        and the strip by the console not a later list than the step's."""
        page = self.open()
        page.run_the_sample()
        page.view()
        # The student scrolls to the stepper, and moves it.
        page.script("document.getElementById('stepper').scrollIntoView({block: 'start'});")
        page.go_to_step(10)  # halfway through the shift: data[3] = 3
        self.assertTrue(page.on_screen("step-slots"), "the step's slots are out of view")
        self.assertTrue(page.on_screen("step-back"))
        row = page.step_slots()
        self.assertEqual(row["length"], "L.length = 5")
        self.assertIn([4, "3", True], row["slots"])
        self.assertIn([6, "5", False], row["slots"])
        self.assertIn("[ 1 2 3 3 4 ]", self.engine.visible_text("list-strip"))
        # Scrolled down to the end of the source, the controls and the slots stay.
        page.script("document.getElementById('source').scrollIntoView({block: 'end'});")
        time.sleep(0.1)
        self.assertTrue(page.on_screen("step-slots"), "the slots scrolled away with the source")
        self.assertTrue(page.on_screen("step-forward"))

    def test_a_line_its_frames_and_the_slots_in_view_together(self):
        """Line by line at 360 px, inside the insertion: the line, the call
        stack with its ints and the step's slots on the screen at once, with
        nothing that scrolls sideways, wherever the source is scrolled."""
        self.phone(width=360, height=740)
        page = self.open()
        page.run_the_sample()
        page.view()
        page.step_by("line")
        page.script("document.getElementById('stepper').scrollIntoView({block: 'start'});")
        lines = page.go_to_step(1)
        inside = [n for n in range(lines - 12, lines + 1)
                  if page.go_to_step(n) and len(page.line_step()["frames"]) == 2]
        for where in ("start", "end"):
            page.go_to_step(inside[0])
            page.script(f"document.getElementById('source').scrollIntoView({{block: '{where}'}});")
            time.sleep(0.1)
            for part in ("step-store", "step-frames", "step-slots"):
                self.assertTrue(page.on_screen(part), f"{part} is out of view ({where})")
        self.assert_no_horizontal_scroll()
        self.assertEqual(page.script(SIDEWAYS), [])

    def test_the_source_wraps_at_360_px(self):
        self.phone(width=360, height=740)
        page = self.open()
        page.run_the_sample()
        page.view()
        self.assertEqual(page.script(SIDEWAYS), [])
        for step in (1, 7, 11, 12):
            page.go_to_step(step)
            self.assertTrue(page.step()["lineVisible"], f"the marked line of step {step}")
        page.type("k")
        page.wait_for_end()
        page.wait(page.lab_idle, "the lab did not open")
        self.assert_no_horizontal_scroll()
        self.assertEqual(page.script(SIDEWAYS), [])

    def test_a_phone_s_keyboard_for_numbers(self):
        """The numeric one, but on iOS, whose has no minus sign."""
        for agent, mode in ((None, "numeric"), (IPHONE, "text")):
            with self.subTest(mode):
                if agent:
                    self.cdp("Network.setUserAgentOverride", {"userAgent": agent},
                             "Network.setUserAgentOverride",
                             {"userAgent": self.engine.script("return navigator.userAgent")})
                page = self.open()
                page.run_to_the_pause([])
                page.type("k")
                page.wait_for_end()
                page.wait(page.lab_idle, "the lab did not open")
                modes = page.script("return [document.getElementById('entry'), ...document"
                                    ".querySelectorAll('#lab input.argument')]"
                                    ".map((i) => i.inputMode);")
                self.assertEqual(set(modes), {mode})
                self.assertEqual(len(modes), 5)


class LayoutShiftTest(unittest.TestCase):
    """Nothing moves while the page starts, in either language, on a small
    phone, a phone and a desktop."""

    def test_the_page_holds_still_as_it_starts(self):
        server = SiteServer(PATHS.site)
        self.addCleanup(server.stop)
        for languages in ("zh-CN,zh", "en-US,en"):
            engine = browsers.start("chromium", languages)
            self.addCleanup(engine.quit)
            engine.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                          {"source": LAYOUT_SHIFTS})
            for width in (320, 390, 1400):
                with self.subTest(languages=languages, width=width):
                    engine.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                        "width": width, "height": 844, "deviceScaleFactor": 2,
                        "mobile": width < 1000})
                    Page(engine, f"{server.origin}/index.html")
                    time.sleep(STILL_WAITING_SECONDS)  # the stepper and the view settle
                    self.assertLess(engine.script("return window.layoutShifts;"),
                                    MAX_LAYOUT_SHIFT)

    def test_a_replay_moves_nothing_already_drawn(self):
        """A link opened afresh, an exercise's and a run's with calls of the
        lab: as the replay writes the console, fills the view and opens the
        lab and practice, nothing already drawn moves."""
        server = SiteServer(PATHS.site)
        self.addCleanup(server.stop)
        engine = browsers.start("chromium")
        self.addCleanup(engine.quit)
        engine.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                      {"source": LAYOUT_SHIFTS})
        links = {
            "an exercise": exercise_fragment({"l": [1, 2, 3, 4, 5], "c": ["InsertList", 3, 0]}),
            "a run": fragment({"a": ["5\n", "1\n", "2\n", "3\n", "4\n", "5\n", 1,
                                     ["InsertList", 1, 9], ["PositionList", 9]], "s": 12}),
        }
        for width in (390, 1400):
            for name, link in links.items():
                with self.subTest(link=name, width=width):
                    engine.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                        "width": width, "height": 844, "deviceScaleFactor": 2,
                        "mobile": width < 1000})
                    page = Page(engine, f"{server.origin}/index.html{link}", question=None)
                    page.wait(lambda: "已重放" in page.status() + engine.visible_text(
                        "link-notice") or "练习" in engine.visible_text("link-notice"),
                        "the link was not replayed")
                    time.sleep(STILL_WAITING_SECONDS)
                    self.assertLess(engine.script("return window.layoutShifts;"),
                                    MAX_LAYOUT_SHIFT)


if __name__ == "__main__":
    main()
