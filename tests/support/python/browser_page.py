"""The page in headless Chromium, driven from outside as a user or a screen
reader meets it: keys sent to the input box, the transcript's text, the
status line and the view's slots, read through Selenium.

use() names the browser once; BrowserTestCase serves a site and opens one
browser for a test class; Page is one loaded page.
"""

import os
import shutil
import tempfile
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from serve_site import SiteServer
from transcript import ASK_COUNT
from waiting import wait_until

# Longer than a terminal test's wait: the program starts inside a browser, and
# the end of a long run is drawn frame by frame.
TIMEOUT_SECONDS = 20
STILL_WAITING_SECONDS = 0.5
CTRL_D = "ctrl-d"
BINARIES = {"chromium": None, "chromedriver": None}

# What the view shows: its length, each slot's value where it shows one, the
# slots' highlights and the sentence of the last change.
VIEW_STATE = """
const view = document.getElementById("list-view");
const slots = [...view.querySelectorAll(".slot")];
return {
  animating: view.dataset.animating === "true",
  length: Number(view.dataset.length),
  values: slots.filter((s) => s.classList.contains("filled"))
               .map((s) => [Number(s.dataset.position), s.querySelector(".value").textContent]),
  outside: slots.filter((s) => s.classList.contains("outside"))
                .map((s) => [Number(s.dataset.position), s.querySelector(".value").textContent]),
  shown: slots.filter((s) => s.querySelector(".value").textContent !== "").length,
  moved: slots.filter((s) => s.classList.contains("moved")).map((s) => Number(s.dataset.position)),
  inserted: slots.filter((s) => s.classList.contains("inserted"))
                 .map((s) => Number(s.dataset.position)),
  slots: slots.length,
  step: document.getElementById("list-step").textContent,
  history: [...document.querySelectorAll("#list-history li")].map((li) => li.textContent),
  strip: document.getElementById("list-strip").textContent,
};
"""

# A paste, as the browser delivers one to the input box.
PASTE = """
const [text] = arguments;
const data = new DataTransfer();
data.setData("text/plain", text);
document.getElementById("entry").dispatchEvent(
  new ClipboardEvent("paste", {clipboardData: data, bubbles: true, cancelable: true}));
"""


def use(chromium_path, chromedriver_path):
    """The Chromium and the ChromeDriver that every browser here runs."""
    BINARIES.update(chromium=chromium_path, chromedriver=chromedriver_path)


def chromium(languages="zh-CN,zh"):
    """A headless Chromium that prefers `languages`, with a fresh profile;
    returns the driver and the profile's folder, for the caller to remove."""
    options = webdriver.ChromeOptions()
    options.binary_location = BINARIES["chromium"]
    profile = tempfile.mkdtemp(prefix="chromium-profile-")
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--window-size=1400,1100", f"--user-data-dir={profile}",
                 f"--lang={languages.split(',')[0]}", "--allow-file-access-from-files=false"):
        options.add_argument(flag)
    options.add_experimental_option("prefs", {"intl.accept_languages": languages})
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium refuses to start as root without it
    options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
    driver = webdriver.Chrome(service=Service(BINARIES["chromedriver"]), options=options)
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.setUserAgentOverride", {
        "userAgent": driver.execute_script("return navigator.userAgent"),
        "acceptLanguage": languages})
    return driver, profile


class Page:
    """The page in the browser, driven as a user drives it."""

    def __init__(self, driver, url, question=ASK_COUNT):
        self.driver = driver
        self.seen = 0
        started = time.monotonic()
        driver.get(url)
        if question is not None:
            self.wait(lambda: question in self.text(), "no first question")
        self.first_question_seconds = time.monotonic() - started

    def text(self):
        return self.driver.execute_script(
            "return document.getElementById('transcript').textContent;")

    def status(self):
        return self.driver.find_element(By.ID, "status").text

    def wait(self, condition, what, timeout=TIMEOUT_SECONDS):
        wait_until(condition, lambda: f"{what}\nconsole:\n{self.text()[-2000:]}", timeout)

    def expect(self, text):
        """Waits until `text` stands in the console after what was expected last."""
        found = []

        def on_screen():
            found[:] = [self.text().find(text, self.seen)]
            return found[0] >= 0

        self.wait(on_screen, f"not in the console: {text!r}")
        self.seen = found[0] + len(text)

    def entry(self):
        return self.driver.find_element(By.ID, "entry")

    def type(self, keys):
        if keys == CTRL_D:
            ActionChains(self.driver).key_down(Keys.CONTROL, self.entry()).send_keys("d").key_up(
                Keys.CONTROL).perform()
        else:
            self.entry().send_keys(keys)

    def answer(self, question, keys):
        self.expect(question)
        self.type(keys + Keys.ENTER)

    def paste(self, text):
        self.driver.execute_script(PASTE, text)

    def click(self, element_id):
        self.driver.find_element(By.ID, element_id).click()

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
        assert self.text() == before and self.ended() is False, "the run went on"

    def ended(self):
        return self.driver.find_element(By.ID, "again").is_displayed()

    def wait_for_end(self):
        self.wait(self.ended, "the run did not end")


class BrowserTestCase(unittest.TestCase):
    """The site in `SITE` served, and one headless Chromium for the class's
    tests."""

    maxDiff = None
    LANGUAGES = "zh-CN,zh"
    SITE = None

    @classmethod
    def setUpClass(cls):
        cls.server = SiteServer(cls.SITE)
        cls.driver, cls.profile = chromium(cls.LANGUAGES)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.stop()
        shutil.rmtree(cls.profile, ignore_errors=True)

    def open(self, name="index.html", **options):
        return Page(self.driver, f"{self.server.origin}/{name}", **options)

    def media(self, **features):
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": n.replace("_", "-"), "value": v} for n, v in features.items()]})
        self.addCleanup(self.driver.execute_cdp_cmd, "Emulation.setEmulatedMedia",
                        {"features": []})
