"""What the page says when the program cannot run, in headless Chromium:
its WebAssembly that does not load, a script that does not load or start (under
reduced motion, where no animation can show a hidden page), no JavaScript
at all, the site opened from a file; and the one-file page, which runs
from any folder.

Usage: test_failures.py, with the paths of page_runs.py.
"""

import os
import shutil
import tempfile
import unittest

import browsers
from browser_page import Page
from page_runs import PATHS, SAMPLE, main
from serve_site import SiteServer
from waiting import wait_until

# Whether the page shows: its body, its heading, and what its alert says.
SHOWN = """
const alert = [...document.querySelectorAll("[role=alert], noscript p, .failure")]
  .find((e) => e.getClientRects().length > 0);
return {
  visible: getComputedStyle(document.body).visibility === "visible" &&
           document.querySelector("h1").getBoundingClientRect().height > 0,
  alert: alert ? alert.textContent : "",
};
"""


class FailureTest(unittest.TestCase):
    def setUp(self):
        self.engine = browsers.start("chromium")
        self.addCleanup(self.engine.quit)

    def site_without(self, *names):
        folder = tempfile.mkdtemp(prefix="site without ")
        self.addCleanup(shutil.rmtree, folder)
        shutil.copytree(PATHS.site, folder, dirs_exist_ok=True)
        for name in names:
            os.remove(os.path.join(folder, name))
        return folder

    def site_whose_script_fails(self):
        """The site with a page script that throws as soon as it runs."""
        folder = self.site_without()
        script = os.path.join(folder, "page.js")
        with open(script, encoding="utf-8") as f:
            code = f.read()
        with open(script, "w", encoding="utf-8") as f:
            f.write('throw new Error("broken");\n' + code)
        return folder

    def serve(self, folder):
        server = SiteServer(folder)
        self.addCleanup(server.stop)
        return f"{server.origin}/index.html"

    def alert(self):
        wait_until(lambda: self.engine.displayed("failure"), "no alert")
        self.assertEqual(self.engine.script(
            "return document.getElementById('failure').getAttribute('role');"), "alert")
        return self.engine.visible_text("failure")

    def test_a_file_that_does_not_load(self):
        self.engine.get(self.serve(self.site_without("seqlist.wasm")))
        text = self.alert()
        self.assertIn("seqlist.wasm", text)
        self.assertIn("刷新", text)
        status = self.engine.visible_text("status")
        self.assertNotIn("个数", status)
        self.assertIn("没有运行", status)

    def test_a_script_that_does_not_load_or_start(self):
        """Under reduced motion, with the page's script missing, or failing
        as it starts: the page shows, and says that its scripts did not
        start."""
        self.engine.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-reduced-motion", "value": "reduce"}]})
        sites = {"missing": lambda: self.site_without("page.js"),
                 "failing": self.site_whose_script_fails}
        for name, site in sites.items():
            with self.subTest(name):
                self.engine.get(self.serve(site()))
                wait_until(lambda: self.engine.script(SHOWN)["alert"], "no alert")
                shown = self.engine.script(SHOWN)
                self.assertTrue(shown["visible"], "the page stayed hidden")
                self.assertIn("没有加载或没有启动", shown["alert"])

    def test_a_script_of_another_build_is_not_run(self):
        """The page names its script by its integrity: a page.js of another
        build (an old page from a cache, a new script from the server) runs
        none of it, and after one fresh load the page says so; nothing of
        the program starts."""
        folder = self.site_without()
        with open(os.path.join(folder, "page.js"), "a", encoding="utf-8") as f:
            f.write("\n// another build\n")
        self.engine.get(self.serve(folder))
        wait_until(lambda: self.engine.script(SHOWN)["alert"], "no alert")
        self.assertIn("没有加载或没有启动", self.engine.script(SHOWN)["alert"])
        self.assertEqual(self.engine.script(
            "return document.getElementById('transcript').textContent;"), "")

    def test_without_javascript(self):
        self.engine.driver.execute_cdp_cmd("Emulation.setScriptExecutionDisabled",
                                           {"value": True})
        self.engine.get(self.serve(PATHS.site))
        text = self.engine.visible_text("intro")
        self.assertIn("程序先问", text)
        page_text = self.engine.driver.find_element("tag name", "body").text
        self.assertIn("需要 JavaScript", page_text)
        self.assertIn("This page needs JavaScript", page_text)
        self.assertIn("Windows", page_text)

    def test_the_site_opened_from_a_file_says_to_serve_it(self):
        folder = self.site_without()
        self.engine.get("file://" + os.path.join(folder, "index.html"))
        # Not the failure of a file that did not load, whose advice names a
        # server too.
        alert = self.alert()
        self.assertIn("直接从本地文件打开时", alert)
        self.assertIn("网页服务器", alert)
        self.assertNotIn("无法加载", alert)

    def test_the_one_file_page_alone_in_a_folder(self):
        folder = tempfile.mkdtemp(prefix="一个 folder ")
        self.addCleanup(shutil.rmtree, folder)
        page_file = shutil.copy(PATHS.one_file_page, folder)
        page = Page(self.engine, "file://" + page_file)
        page.run_the_sample()
        self.assertEqual(page.text(), SAMPLE)
        self.assertFalse(self.engine.displayed("download"))
        page.type("k")
        page.wait_for_end()


if __name__ == "__main__":
    main()
