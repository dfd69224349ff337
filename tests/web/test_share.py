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
from browser_page import CTRL_D, ENTER, Page, BrowserTestCase
from page_runs import PATHS, fragment, main, session_of
from transcript import ASK_COUNT, INVALID_NUMBER, PAUSE, input_ended, prompt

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
        # The note comes once the clipboard has taken the link, after the field.
        page.wait(lambda: page.value("link") and page.script(
            "return document.getElementById('share-note').textContent;"), "no link shown")
        return page.value("link")

    def replayed_elsewhere(self, link):
        """The page's state once `link` is replayed in a new browser."""
        engine = browsers.start(self.ENGINE, self.LANGUAGES)
        self.addCleanup(engine.quit)
        page = Page(engine, link, question=None)
        page.wait(lambda: "已重放" in page.script(REPLAYED)["notice"], "the link was not replayed")
        return page.script(REPLAYED)

    def open_link(self, link):
        """The page opened afresh from `link`, once it has replayed it."""
        page = Page(self.engine, link, question=None)
        page.wait(lambda: "已重放" in page.script(REPLAYED)["notice"], "not replayed")
        return page

    def open_replayed(self, session):
        return self.open_link(f"{self.server.origin}/index.html{fragment(session)}")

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

    def test_a_link_whose_base64_holds_plus_and_slash(self):
        """Most real links do, spelled "-" and "_" in a link: the page reads
        such a link, and spells its own so."""
        def spelled(session):
            return fragment(session).partition(".")[2]

        # A count the program refuses, typed in Chinese, then a run of three.
        runs = ({"a": [pad + chr(code) + "\n", "3\n", "8\n", "-77\n", "2147483647\n", 1],
                 "s": 2} for code in range(0x4E00, 0xA000) for pad in ("", "x", "xx"))
        session = next(s for s in runs if "-" in spelled(s) and "_" in spelled(s))
        page = self.open_replayed(session)
        self.assertIn(session["a"][0].strip(), page.text())
        self.assertIn(INVALID_NUMBER, page.text())
        self.assertIn(prompt(3) + "2147483647", page.text())
        self.assertTrue(page.step()["count"].startswith("第 2 步"), page.step())
        link = self.copy_link(page)
        self.assertEqual(session_of(link), session, link)

    def test_a_run_whose_input_was_ended_early(self):
        """Ended by Ctrl-D or by the button, the input's end is shared, and
        replayed where the program took it."""
        for name, end in (("Ctrl-D", lambda p: p.type(CTRL_D)),
                          ("the button", lambda p: p.click("end-input"))):
            with self.subTest(name):
                page = self.open()
                page.answer(ASK_COUNT, "3")
                page.answer(prompt(1), "8")
                page.expect(prompt(2))
                end(page)
                page.expect(PAUSE)
                page.type("k")
                page.wait_for_end()
                link = self.copy_link(page)
                self.assertEqual(session_of(link)["a"], ["3\n", "8\n", 0, 1])
                there = self.open_link(link)
                there.wait_for_end()
                self.assertIn(prompt(2) + input_ended(1), there.text())
                self.assertEqual(there.text(), page.text())

    def test_a_link_made_at_the_end_of_a_run(self):
        """The most common link: made once the run has ended, the stepper
        following it, at its last step; it opens there, not with a step
        that is not."""
        page = self.open()
        page.run_the_sample()
        page.type("k")
        page.wait_for_end()
        page.view()
        count = page.step()["count"]
        self.assertEqual(count, "第 12 步，共 12 步")
        link = self.copy_link(page)
        self.assertEqual(session_of(link)["s"], 12)
        there = self.open_link(link)
        self.assertEqual(there.script(REPLAYED)["notice"],
                         "已重放链接中的运行，停在第 12 步（共 12 步）。")
        self.assertEqual(there.step()["count"], count)

    def test_an_input_ended_after_a_line_without_its_end(self):
        """A number sent without a line end, then the input's end: the
        program reads past the number to the end, and again at the next
        element, but the end was typed once, and is shared once; a lab's
        PutSeqList after it reads afresh, here and in the replay."""
        page = self.open()
        page.answer(ASK_COUNT, "3")
        page.answer(prompt(1), "1")
        page.expect(prompt(2))
        page.type("2" + CTRL_D)  # sent as it stands, no line end
        page.type(CTRL_D)  # the end of the input
        page.expect(input_ended(2))
        page.expect(PAUSE)
        page.type("k")
        page.wait_for_end()
        page.lab_call("PutSeqList", 1)
        page.expect(prompt(3))
        page.type("9" + ENTER)
        page.wait(page.lab_idle, "the lab's PutSeqList did not end")
        link = self.copy_link(page)
        self.assertEqual(session_of(link)["a"], ["3\n", "1\n", "2", 0, 1, ["PutSeqList", 1],
                                                 "9\n"])
        there = self.open_link(link)
        there.wait(lambda: there.text() == page.text(), "the replay's console differs")

    def test_links_made_on_a_replayed_page(self):
        """The student goes on where a link left off: a call of the
        student's own stays, a link made then carries one fragment, and,
        made at the last step, opens at the last step."""
        page = self.open_replayed({"a": ["2\n", "5\n", "6\n", 1], "s": 1})
        page.lab_call("InsertList", 1, 9)
        page.wait(lambda: page.lab_result().startswith("InsertList(L, 1, 9)"), "no result")
        page.wait(page.lab_idle, "the lab did not wait again")
        page.wait(page.following, "the stepper did not follow the student's call")
        here = page.script(REPLAYED)
        self.assertIn("InsertList(L, 1, 9)", here["calls"][-1])
        link = self.copy_link(page)
        self.assertEqual(link.count("#"), 1, link)
        self.assertEqual(session_of(link)["a"][-1], ["InsertList", 1, 9])
        there = self.open_link(link)
        shown = there.script(REPLAYED)
        self.assertEqual((shown["step"], shown["calls"]), (here["step"], here["calls"]))
        self.assertTrue(there.following(), "the link did not open at the last step")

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

    def test_a_fragment_that_does_not_decode_never_stops_the_page(self):
        """A stray "%" in the fragment: the page starts; a link that cannot
        be read is refused with its message, and anything else is no link."""
        for link, words in (("#s=1.%", "已损坏"), ("#s=1.%E4%", "已损坏"), ("#100%", ""),
                            ("#%", "")):
            with self.subTest(link):
                page = self.open(f"index.html{link}")
                self.assertEqual(page.text(), ASK_COUNT)
                if words:
                    page.wait(lambda: words in page.script(REPLAYED)["notice"], "no notice")
                else:
                    self.assertEqual(page.script(REPLAYED)["notice"], "")
                page.run_to_the_pause([7])

    def test_a_second_link_in_the_same_tab_is_replayed(self):
        """Only the fragment changes, as when a link is opened in the tab
        that shows the page already: the link is replayed all the same."""
        page = self.open()
        page.run_to_the_pause([7])
        session = {"a": ["2\n", "5\n", "6\n", 1], "s": 0}
        page.script("location.hash = arguments[0];", fragment(session))
        page.wait(lambda: "已重放" in page.script(REPLAYED)["notice"], "not replayed")
        self.assertIn(prompt(2) + "6", page.text())
        self.assertNotIn(prompt(1) + "7", page.text())

    def test_run_again_leaves_the_link_behind(self):
        """After a replay, "Run again" clears its notice and takes the link
        from the address, so that a reload starts the student's own run."""
        session = {"a": ["1\n", "5\n", 1], "s": 0}
        page = self.open("index.html" + fragment(session), question=None)
        page.wait(lambda: "已重放" in page.script(REPLAYED)["notice"], "not replayed")
        page.wait_for_end()
        page.click("again")
        page.wait(lambda: page.text() == ASK_COUNT, "no fresh run")
        self.assertEqual(page.script(REPLAYED)["notice"], "")
        self.assertEqual(page.script("return location.hash;"), "")
        self.engine.script("location.reload();")
        page = Page(self.engine, self.engine.script("return location.href;"))
        self.assertEqual((page.text(), page.script(REPLAYED)["notice"]), (ASK_COUNT, ""))

    def test_a_refusal_quotes_little_and_step_0_is_the_stepper_s(self):
        long_version = fragment({"a": ["0\n"], "s": 0}, version=int("7" * 500))
        page = self.open(f"index.html{long_version}")
        page.wait(lambda: "版本" in page.script(REPLAYED)["notice"], "no notice")
        notice = page.script(REPLAYED)["notice"]
        self.assertIn("（77777777…）", notice)
        self.assertLess(len(notice), 100)
        page = self.open("index.html" + fragment({"a": ["3\n", "4\n", "5\n", "6\n"], "s": 0}),
                         question=None)
        page.wait(lambda: "已重放" in page.script(REPLAYED)["notice"], "not replayed")
        shown = page.script(REPLAYED)
        self.assertEqual(shown["step"], "第 8 步，共 8 步")
        self.assertIn("停在第 8 步（共 8 步）", shown["notice"])

    def test_the_one_file_page_s_link(self):
        """From a file, a link opens only on this computer, and says so;
        where the build knows the page's published address, the link
        points there."""
        folder = tempfile.mkdtemp(prefix="一个 folder ")
        self.addCleanup(shutil.rmtree, folder)
        local = shutil.copy(PATHS.one_file_page, folder)
        with open(local, encoding="utf-8") as f:
            text = f.read()
        published = local.replace(".html", "-published.html")
        with open(published, "w", encoding="utf-8") as f:
            f.write(text.replace('<meta charset="utf-8">', '<meta charset="utf-8">'
                                 '<meta name="seqlist-address" '
                                 'content="https://example.org/seqlist/">', 1))
        for name, starts, note in ((local, "file://", "只能在这台电脑上打开"),
                                   (published, "https://example.org/seqlist/#s=1.", "")):
            with self.subTest(starts):
                page = Page(self.engine, "file://" + name)
                page.run_to_the_pause([4])
                page.type("k")
                page.wait_for_end()
                page.click("copy-link")
                said = page.wait(lambda: page.value("link") and page.script(
                    "return document.getElementById('share-note').textContent;"),
                    "no link shown")
                self.assertTrue(page.value("link").startswith(starts), page.value("link"))
                if note:
                    self.assertIn(note, said)
                else:
                    self.assertNotIn("这台电脑", said)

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
