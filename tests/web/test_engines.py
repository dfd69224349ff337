"""The page's main paths on every engine its students use: Chromium, Firefox
(Gecko) and WebKit (Safari's engine family). Each case is written once and
run on each engine that is here; what differs between the engines is in
tests/support/python/browsers.py.

Usage: test_engines.py, with the paths of page_runs.py.
"""

import shutil
import tempfile

from browser_page import CONTROLLED, ENTER, BrowserTestCase, Page
from page_runs import PATHS, SAMPLE, main, recorded_steps, said, sample_steps, typed
from serve_site import SiteServer
from whole_runs import refused_insertion
from transcript import ASK_COUNT, PAUSE, SIZE_WARNING, inserted, prompt
from demonstration import CAPACITY


class MainPaths:
    """The page's main paths, for a BrowserTestCase of one engine."""

    def test_a_whole_session(self):
        page = self.open()
        page.run_the_sample()
        self.assertEqual(page.text(), SAMPLE)
        page.type("k")
        page.wait_for_end()
        self.assertEqual(page.text(), SAMPLE + "\n")

    def test_a_refused_batch(self):
        page = self.open()
        page.answer(ASK_COUNT, str(CAPACITY))
        page.expect(PAUSE)
        self.assertEqual(page.text(), typed(
            (ASK_COUNT, str(CAPACITY)), (SIZE_WARNING + refused_insertion() + PAUSE, None)))
        self.assertIn(f"PutSeqList(L, {CAPACITY})", " ".join(page.view()["calls"]))

    def test_the_stepper_s_steps_and_marked_lines(self):
        page = self.open()
        page.run_the_sample()
        page.view()
        steps = recorded_steps(page)
        self.assertEqual([said(s) for s in steps], sample_steps())
        self.assertTrue(all(s["lineVisible"] for s in steps), "a marked line was out of view")

    def test_the_one_file_page_from_a_file(self):
        folder = tempfile.mkdtemp(prefix="一个 folder ")
        self.addCleanup(shutil.rmtree, folder)
        page = Page(self.engine, "file://" + shutil.copy(PATHS.one_file_page, folder))
        page.run_the_sample()
        self.assertEqual(page.text(), SAMPLE)

    def test_a_lab_call_and_its_link_replayed(self):
        page = self.open()
        page.run_to_the_pause([1, 2, 3])
        page.type("k")
        page.wait_for_end()
        before = page.text()
        page.lab_call("InsertList", 2, 9)
        page.wait(lambda: page.lab_result().startswith("InsertList(L, 2, 9) → 1"), "no result")
        page.wait(page.lab_idle, "the lab did not wait again")
        self.assertEqual(page.text()[len(before):], inserted(2, 9))
        page.go_to_step(6)
        page.click("copy-link")
        page.wait(lambda: page.value("link"), "no link shown")
        link = page.value("link")
        transcript, step = page.text(), page.step()["count"]
        replayed = Page(self.engine, "about:blank", question=None)
        replayed.engine.get(link)
        replayed.wait(lambda: "已重放" in replayed.script(
            "return document.getElementById('link-notice').textContent;"), "not replayed")
        self.assertEqual((replayed.text(), replayed.step()["count"]), (transcript, step))

    def test_a_whole_session_without_the_network_after_one_visit(self):
        server = SiteServer(PATHS.site)
        url = f"{server.origin}/index.html"
        Page(self.engine, url)
        self.assertTrue(self.engine.async_script(CONTROLLED), "no cache was kept")
        server.stop()
        page = Page(self.engine, url)
        page.run_the_sample()
        self.assertEqual(page.text(), SAMPLE)

    def test_typing_at_a_prompt(self):
        page = self.open()
        page.answer(ASK_COUNT, "1")
        page.answer(prompt(1), "-7")
        page.expect(PAUSE)
        page.type(ENTER)
        page.wait_for_end()


for engine in ("chromium", "firefox", "webkit"):
    name = f"{engine.capitalize()}Test"
    globals()[name] = type(name, (MainPaths, BrowserTestCase), {"ENGINE": engine})
del engine, name

if __name__ == "__main__":
    main()
