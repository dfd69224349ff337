"""The page as a screen reader and the keyboard meet it, in headless
Chromium: axe-core finds nothing at any stage, Tab moves through the page
with the focus shown, the page speaks the reader's language and marks the
program's Chinese as Chinese, and what it says aloud is few and useful:
the console's log speaks for the program, and the other live regions only
at the run's changes of state.

Usage: test_accessibility.py, with the paths of page_runs.py.
"""

import os
import unittest
from html.parser import HTMLParser

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

import browsers
from browser_page import ENTER, BrowserTestCase, Page
from page_runs import PATHS, main
from serve_site import SiteServer
from transcript import ASK_COUNT, PAUSE, prompt
from waiting import wait_until

# Every change of what the live regions other than the console's log hold,
# from the page's start: [what changed, the text it holds then].
LIVE_REGIONS = """
window.said = [];
new MutationObserver((changes) => {
  for (const change of changes) {
    const target = change.target.nodeType === Node.ELEMENT_NODE ? change.target
                                                                 : change.target.parentElement;
    const region = target && target.closest(
      "[aria-live], [role=status], [role=alert], [role=log], output");
    if (!region || region.getAttribute("aria-live") === "off") continue;
    if (region.id === "transcript") continue;
    if (region.closest("[hidden]")) continue;
    window.said.push([region.id || region.className, region.textContent]);
  }
}).observe(document, {subtree: true, childList: true, characterData: true});
"""


class StartWords(HTMLParser):
    """What index.html names in its one language before any script: the
    title, each element's aria-label by its id, and the Play button's
    text, in `words`."""

    def __init__(self):
        super().__init__()
        self.words = {}
        self.inside = None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if "aria-label" in attrs and "id" in attrs:
            self.words[attrs["id"]] = attrs["aria-label"]
        self.inside = "title" if tag == "title" else attrs.get("id")

    def handle_data(self, data):
        if self.inside in ("title", "step-play"):
            self.words[self.inside] = self.words.get(self.inside, "") + data

    def handle_endtag(self, tag):
        self.inside = None


class AccessibilityTest(BrowserTestCase):
    """axe-core finds nothing, Tab moves through the page with focus shown,
    and the language follows the browser's, or the switch."""

    def axe(self, stage):
        with open(PATHS.axe, encoding="utf-8") as f:
            self.engine.script(f.read())
        result = self.engine.async_script(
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
                page.type("2" + ENTER)
                page.answer(prompt(3), "3")
                page.expect(PAUSE)
                page.view()
                self.axe("at the pause")
                page.type("k")
                page.wait_for_end()
                self.axe("after the run, with the lab open")
                page.lab_call("PositionList", "x")
                self.axe("with an argument refused")
                page.lab_call("InsertList", 1, 5)
                page.wait(lambda: page.lab_result().startswith("InsertList"), "no result")
                page.go_to_step(4)
                self.axe("with a result, the stepper moved back")
                page.step_by("line")
                self.axe("line by line, with the call stack")
                page.click("practice-start")
                page.wait(lambda: page.displayed("practice"), "practice did not start")
                self.axe("in practice")

    def test_tab_moves_through_the_page_with_focus_shown(self):
        page = self.open()
        page.run_to_the_pause([4])
        page.view()  # the stepper has caught up
        page.script("document.getElementById('language').focus();")
        visited = []
        while "download" not in visited:
            self.assertLess(len(visited), 15, f"Tab never reached the end: {visited}")
            ActionChains(self.driver).send_keys(Keys.TAB).perform()
            focused = self.driver.switch_to.active_element
            visited.append(focused.get_attribute("id"))
            outline = page.script(
                "const s = getComputedStyle(arguments[0]);"
                " return [s.outlineStyle, s.outlineWidth];",
                focused)
            self.assertNotEqual(outline[0], "none", f"no focus shown on {visited[-1]}")
        # The choice of what a step is takes one Tab, at the one checked.
        self.assertEqual(visited, ["entry", "press-key", "step-by-store", "practice-start",
                                   "step-slider", "step-home", "step-back", "step-play",
                                   "step-forward", "step-end", "source", "exercise-summary",
                                   "download"])
        shift_tab = ActionChains(self.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB)
        shift_tab.key_up(Keys.SHIFT).perform()
        self.assertNotEqual(self.engine.active_id(), visited[-1])

    def test_the_language_switch(self):
        page = self.open()
        lang = "return document.documentElement.lang;"
        self.assertEqual(page.script(lang), "zh-CN")
        self.assertIn("程序", page.status())
        self.assertIn("一步一步看", self.engine.visible_text("stepper"))
        page.click("language")
        self.assertEqual(page.script(lang), "en")
        self.assertIn("count", page.status())
        self.assertIn("Step by step", self.engine.visible_text("stepper"))
        self.assertNotIn("一步一步看", self.engine.visible_text("stepper"))
        self.assertIn("The list in memory", self.engine.visible_text("list-view"))
        self.assertIn("L.length", self.engine.visible_text("list-view"))
        page = self.open()  # remembered
        self.assertEqual(page.script(lang), "en")
        page.click("language")
        self.assertEqual(page.script(lang), "zh-CN")

    def test_the_words_before_the_scripts_are_the_scripts_words(self):
        """The names the page holds in Chinese before any script runs (its
        title, the accessible names, the Play button) are the ones its
        scripts give it in Chinese: the two are kept equal."""
        with open(os.path.join(PATHS.source, "web", "index.html"), encoding="utf-8") as f:
            before = StartWords()
            before.feed(f.read())
        page = self.open()
        shown = page.script(
            "const named = {title: document.title,"
            " 'step-play': document.getElementById('step-play').textContent};"
            "for (const id of arguments[0])"
            "  named[id] = document.getElementById(id).getAttribute('aria-label');"
            "return named;", [k for k in before.words if k not in ("title", "step-play")])
        self.assertGreater(len(before.words), 5, before.words)
        self.assertEqual(shown, before.words)

    def test_the_program_s_output_is_chinese_in_either_language(self):
        for language in ("zh", "en"):
            with self.subTest(language):
                page = self.open()
                page.script(f"SeqlistPage.setLanguage('{language}');")
                page = self.open()
                self.assertEqual(page.script(
                    "return document.getElementById('transcript').closest('[lang]').lang;"),
                    "zh-CN")
        page.script("SeqlistPage.setLanguage('zh');")

    def test_what_is_said_during_and_after_a_long_run(self):
        """A count-99 run: besides the console's log, a handful of sayings,
        each at a change of the run's state, and nothing once it waits."""
        self.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": LIVE_REGIONS})
        page = self.open()
        page.paste_to_the_limit()
        page.view()
        wait_until(lambda: page.script("return window.said;"), "the pause was not said")
        at_the_pause = page.script("return window.said;")
        page.type("k")
        page.wait_for_end()
        wait_until(lambda: len(page.script("return window.said;")) > len(at_the_pause),
                   "the end was not said")
        after_the_end = page.script("return window.said;")
        print(f"\nfigure: said during a count-99 run, besides the console: {len(after_the_end)}")
        self.assertLessEqual(len(after_the_end), 5, after_the_end)
        self.assertTrue(any("按键" in text for _, text in at_the_pause), at_the_pause)
        page.go_to_step(3)
        wait_until(lambda: any("L.data[1] = 2" in text for _, text in
                               page.script("return window.said;")),
                   "a move of the stepper's was not said")


class BrowserLanguageTest(unittest.TestCase):
    """The browser's preferred languages choose the page's."""

    def test_the_browser_languages_decide(self):
        server = SiteServer(PATHS.site)
        self.addCleanup(server.stop)
        for languages, lang, word in (("en-US,en", "en", "count"), ("zh-TW,en", "zh-CN", "个数"),
                                      ("fr-FR,de", "zh-CN", "个数"), ("de-DE,en", "en", "count")):
            with self.subTest(languages):
                engine = browsers.start("chromium", languages)
                self.addCleanup(engine.quit)
                page = Page(engine, f"{server.origin}/index.html")
                self.assertEqual(page.script("return document.documentElement.lang;"), lang)
                page.wait(lambda: word in page.status(), f"status: {page.status()}")


if __name__ == "__main__":
    main()
