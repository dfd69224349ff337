"""A run shared as a link, in headless Chromium: the link made after a run
and the lab's calls replays in another browser the same console, the same
calls and the same step; a link that is malformed, too long, of another
version, or that stops fitting the program, is refused with a clear
message, and never replayed halfway in silence.

Usage: test_share.py, with the paths of page_runs.py.
"""

import base64
import shutil
import tempfile
import urllib.parse

import browsers
from browser_page import ENTER, Page, BrowserTestCase
from page_runs import PATHS, fragment, main
from transcript import ASK_COUNT, PAUSE, prompt

# The page's state that a replay must give back.
REPLAYED = """
return {
  transcript: document.getElementById("transcript").textContent,
  step: document.getElementById("step-count").textContent,
  store: document.getElementById("step-store").textContent,
  calls: [...document.querySelectorAll("#call-log li")].map((li) => li.textContent),
  notice: document.getElementById("link-notice").hidden ? "" :
          document.getElementById("link-notice").textContent,
};
"""


class ShareTest(BrowserTestCase):
    def a_session(self, page):
        """A run of 1 to 5, its key, and three calls of the lab's, one of
        them reading two numbers; then the stepper at step 15."""
        page.run_the_sample()
        page.type("k")
        page.wait_for_end()
        page.lab_call("InsertList", 1, 9)
        page.lab_call("PutSeqList", 2)
        page.expect(prompt(8))
        page.type("7" + ENTER)
        page.expect(prompt(9))
        page.type("8" + ENTER)
        page.lab_call("PositionList", 3)
        page.wait(lambda: page.lab_result().startswith("PositionList(L, 3) → 2"), "no result")
        page.wait(page.lab_idle, "the lab did not wait again")
        page.go_to_step(15)

    def copy_link(self, page):
        self.cdp("Browser.grantPermissions",
                 {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        page.click("copy-link")
        page.wait(lambda: page.value("link"), "no link shown")
        return page.value("link")

    def replayed_elsewhere(self, link):
        """The page's state once `link` is replayed in a new browser."""
        engine = browsers.start(self.ENGINE, self.LANGUAGES)
        self.addCleanup(engine.quit)
        page = Page(engine, link, question=None)
        page.wait(lambda: "已重放" in page.script(REPLAYED)["notice"], "the link was not replayed")
        return page.script(REPLAYED)

    def test_a_link_replays_the_run_in_another_browser(self):
        page = self.open()
        self.a_session(page)
        link = self.copy_link(page)
        self.assertTrue(link.startswith(f"{self.server.origin}/index.html#s=1."), link)
        note = page.script("return document.getElementById('share-note').textContent;")
        self.assertIn("已复制", note)
        self.assertEqual(self.engine.async_script(
            "navigator.clipboard.readText().then(arguments[0]);"), link)
        here = page.script(REPLAYED)
        there = self.replayed_elsewhere(link)
        self.assertEqual({k: there[k] for k in ("transcript", "step", "store", "calls")},
                         {k: here[k] for k in ("transcript", "step", "store", "calls")})
        self.assertIn("第 15 步", there["notice"])

    def test_a_link_keeps_the_steps_of_lines(self):
        """Made while the stepper goes line by line, a link opens at the same
        line, with the same frames; a link of stores (one made before there
        were lines, too) opens at its store."""
        page = self.open()
        self.a_session(page)
        page.step_by("line")
        page.go_to_step(40)
        link = self.copy_link(page)
        here = (page.script(REPLAYED)["step"], page.line_step())
        engine = browsers.start(self.ENGINE, self.LANGUAGES)
        self.addCleanup(engine.quit)
        there = Page(engine, link, question=None)
        there.wait(lambda: "已重放" in there.script(REPLAYED)["notice"], "not replayed")
        self.assertEqual((there.script(REPLAYED)["step"], there.line_step()), here)
        self.assertTrue(there.script("return document.getElementById('step-by-line').checked;"))
        stores = fragment({"a": ["3\n", "4\n", "5\n", "6\n", 1], "s": 2})
        there = Page(engine, f"{self.server.origin}/index.html{stores}", question=None)
        there.wait(lambda: "已重放" in there.script(REPLAYED)["notice"], "not replayed")
        self.assertTrue(there.script("return document.getElementById('step-by-store').checked;"))
        self.assertTrue(there.script(REPLAYED)["store"].startswith("L.data[0] = 4"))

    def test_the_one_file_page_shares_too(self):
        folder = tempfile.mkdtemp(prefix="一个 folder ")
        self.addCleanup(shutil.rmtree, folder)
        one_file = "file://" + shutil.copy(PATHS.one_file_page, folder)
        page = Page(self.engine, one_file)
        page.run_to_the_pause([4, 5, 6])
        page.type("k")
        page.wait_for_end()
        page.lab_call("LengthList")
        page.wait(lambda: page.lab_result().startswith("LengthList(L) → 4"), "no result")
        page.go_to_step(3)
        page.click("copy-link")
        page.wait(lambda: page.value("link"), "no link shown")
        link = page.value("link")
        self.assertTrue(urllib.parse.unquote(link).startswith(one_file + "#s=1."), link)
        there = self.replayed_elsewhere(link)
        self.assertEqual(there["transcript"], page.text())
        self.assertEqual(there["step"], "第 3 步，共 8 步")

    def test_a_link_that_cannot_be_replayed_is_refused(self):
        """Refused before anything is replayed: the page starts as usual,
        and says why."""
        cases = [
            ("not base64", "#s=1.@@@", "已损坏"),
            ("not JSON", "#s=1." + base64.urlsafe_b64encode(b"{oops").decode(), "已损坏"),
            ("not a session", fragment({"a": "5", "s": 0}), "已损坏"),
            ("a call before the key", fragment({"a": ["0\n", ["LengthList"]], "s": 0}), "已损坏"),
            ("a number outside int",
             fragment({"a": ["1\n", "2\n", 1, ["PositionList", 2 ** 31]], "s": 0}), "已损坏"),
            ("an operation the program lacks", fragment({"a": ["0\n", 1, ["SortList"]], "s": 0}),
             "已损坏"),
            ("too long", fragment({"a": ["1\n"] * 20000, "s": 0}), "太长"),
            ("another version", fragment({"a": ["0\n"], "s": 0}, version=2), "版本（2）"),
        ]
        for name, link, words in cases:
            with self.subTest(name):
                page = self.open(f"index.html{link}")
                page.wait(lambda: words in page.script(REPLAYED)["notice"], "no notice")
                self.assertEqual(page.script("return document.getElementById('link-notice')"
                                             ".getAttribute('role');"), "alert")
                page.assert_still_waiting()
                self.assertEqual(page.text(), ASK_COUNT, "part of the link was replayed")
                page.run_to_the_pause([7])  # the page runs as usual

    def test_a_replay_that_stops_fitting_stops_and_says_so(self):
        """The link gives the key where the program asks for its second
        number: the replay stops there, with the run as far as it went."""
        session = {"a": ["2\n", "5\n", 1], "s": 0}
        page = self.open("index.html" + fragment(session))
        page.wait(lambda: "第 3 个动作" in page.script(REPLAYED)["notice"], "no notice")
        page.expect(prompt(2))
        page.type("6" + ENTER)
        page.expect(PAUSE)


if __name__ == "__main__":
    main()
