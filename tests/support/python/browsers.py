"""The browser engines that the page's tests drive, behind one small
surface, so that a case is written once and run on each: Chromium, through
ChromeDriver; Firefox (Gecko), over its own Marionette protocol; and WebKit
(Safari's engine family), as WebKitGTK's MiniBrowser through
WebKitWebDriver, which needs a display.

use() names the programs once; start(name, languages) starts an engine
with a fresh profile that prefers `languages` (WebKit on an Xvfb display of
its own where there is no display). Each engine offers get,
script, async_script, send_keys, click, visible_text, displayed,
active_id, alive, screenshot and quit; Chromium also offers `driver`, its
Selenium driver, for what only Chromium can do (its DevTools protocol:
emulation, throttling, the network log).
"""

import base64
import json
import os
import shutil
import socket
import subprocess
import tempfile

import urllib3
from selenium import webdriver
from selenium.webdriver.chrome.service import Service as ChromeService
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.common.by import By

from marionette import ELEMENT, Marionette, MarionetteError
from waiting import wait_until

PROGRAMS = {}
WINDOW = (1400, 1100)


def use(**programs):
    """The programs to start: chromium, chromedriver, firefox,
    webkit_driver, minibrowser, xvfb (those of the engines that are here,
    None for the others)."""
    PROGRAMS.update(programs)


def available(name):
    needs = {"chromium": ("chromium", "chromedriver"), "firefox": ("firefox",),
             "webkit": ("webkit_driver", "minibrowser", "xvfb")}[name]
    return all(PROGRAMS.get(n) for n in needs)


def start(name, languages="zh-CN,zh"):
    return {"chromium": Chromium, "firefox": Firefox, "webkit": WebKit}[name](languages)


class SeleniumEngine:
    """What Chromium and WebKit share: a Selenium driver."""

    def get(self, url):
        self.driver.get(url)

    def script(self, source, *args):
        return self.driver.execute_script(source, *args)

    def async_script(self, source, *args):
        return self.driver.execute_async_script(source, *args)

    def element(self, element_id):
        return self.driver.find_element(By.ID, element_id)

    def send_keys(self, element_id, keys):
        self.element(element_id).send_keys(keys)

    def click(self, element_id):
        self.element(element_id).click()

    def visible_text(self, element_id):
        return self.element(element_id).text

    def displayed(self, element_id):
        return self.element(element_id).is_displayed()

    def active_id(self):
        return self.driver.switch_to.active_element.get_attribute("id")

    def alive(self):
        """Whether the browser still answers (a busy machine's WebKit may
        lose its page, and the session with it)."""
        try:
            return self.driver.execute_script("return 1;") == 1
        except (WebDriverException, OSError, urllib3.exceptions.HTTPError):
            # the session is gone, or the driver with it
            return False

    def screenshot(self, path, element_id=None):
        if element_id:
            self.element(element_id).screenshot(path)
        else:
            self.driver.save_screenshot(path)

    def quit(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)


class Chromium(SeleniumEngine):
    name = "chromium"

    def __init__(self, languages):
        options = webdriver.ChromeOptions()
        options.binary_location = PROGRAMS["chromium"]
        self.profile = tempfile.mkdtemp(prefix="chromium-profile-")
        for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", f"--window-size={WINDOW[0]},{WINDOW[1]}",
                     f"--user-data-dir={self.profile}", f"--lang={languages.split(',')[0]}",
                     "--allow-file-access-from-files=false"):
            options.add_argument(flag)
        options.add_experimental_option("prefs", {"intl.accept_languages": languages})
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            options.add_argument("--no-sandbox")  # Chromium refuses to start as root without it
        options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
        self.driver = webdriver.Chrome(service=ChromeService(PROGRAMS["chromedriver"]),
                                       options=options)
        self.driver.execute_cdp_cmd("Network.enable", {})
        self.driver.execute_cdp_cmd("Network.setUserAgentOverride", {
            "userAgent": self.driver.execute_script("return navigator.userAgent"),
            "acceptLanguage": languages})


class WebKit(SeleniumEngine):
    name = "webkit"

    def __init__(self, languages):
        self.display = None if os.environ.get("DISPLAY") else VirtualDisplay()
        options = webdriver.WebKitGTKOptions()
        options.binary_location = PROGRAMS["minibrowser"]
        options.add_argument("--automation")
        self.profile = tempfile.mkdtemp(prefix="webkit-profile-")
        # WebKitGTK takes its display, and the page's languages, from its
        # process's environment, which this Selenium lets the driver inherit
        # only.
        variables = {"LANGUAGE": languages.replace("-", "_").replace(",", ":")}
        if self.display:
            variables["DISPLAY"] = self.display.name
        saved = {name: os.environ.get(name) for name in variables}
        os.environ.update(variables)
        try:
            self.driver = webdriver.WebKitGTK(executable_path=PROGRAMS["webkit_driver"],
                                              options=options)
        finally:
            for name, value in saved.items():
                if value is None:
                    del os.environ[name]
                else:
                    os.environ[name] = value
        self.driver.set_window_size(*WINDOW)

    def quit(self):
        super().quit()
        if self.display:
            self.display.stop()


class VirtualDisplay:
    """An X server of its own (Xvfb) for a browser that needs a display."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            [PROGRAMS["xvfb"], "-displayfd", str(write_end), "-screen", "0",
             f"{WINDOW[0]}x{WINDOW[1]}x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as chosen:
            self.name = ":" + chosen.readline().strip()

    def stop(self):
        self.process.terminate()
        self.process.wait()


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Firefox:
    """Firefox headless, with a fresh profile, over Marionette."""

    name = "firefox"
    # Nothing of Firefox's own reaches out to the network, and nothing asks.
    PREFERENCES = {
        "browser.shell.checkDefaultBrowser": False,
        "browser.startup.homepage_override.mstone": "ignore",
        "browser.startup.page": 0,
        "browser.aboutwelcome.enabled": False,
        "datareporting.policy.dataSubmissionEnabled": False,
        "datareporting.healthreport.uploadEnabled": False,
        "toolkit.telemetry.enabled": False,
        "app.update.disabledForTesting": True,
        "app.normandy.enabled": False,
        "extensions.update.enabled": False,
        "network.captive-portal-service.enabled": False,
        "network.connectivity-service.enabled": False,
        "browser.safebrowsing.malware.enabled": False,
        "browser.safebrowsing.phishing.enabled": False,
        "browser.newtabpage.enabled": False,
        "dom.disable_open_during_load": False,
        "remote.prefs.recommended": True,
    }

    def __init__(self, languages):
        self.profile = tempfile.mkdtemp(prefix="firefox-profile-")
        port = free_port()
        preferences = dict(self.PREFERENCES, **{"marionette.port": port,
                                                "intl.accept_languages": languages})
        with open(os.path.join(self.profile, "user.js"), "w", encoding="utf-8") as f:
            for name, value in preferences.items():
                f.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        self.process = subprocess.Popen(
            [PROGRAMS["firefox"], "--marionette", "--headless", "--no-remote", "--profile",
             self.profile, f"--width={WINDOW[0]}", f"--height={WINDOW[1]}"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            env=dict(os.environ, MOZ_HEADLESS="1"))

        def connected():
            try:
                return Marionette(port)
            except OSError:
                return None

        self.marionette = wait_until(connected, "Firefox's Marionette did not answer",
                                     timeout=60, interval=0.2)
        self.marionette.command("WebDriver:NewSession", {"capabilities": {}})

    def get(self, url):
        self.marionette.command("WebDriver:Navigate", {"url": url})

    @staticmethod
    def wrap(args):
        return [{ELEMENT: a.reference} if isinstance(a, FirefoxElement) else a for a in args]

    def script(self, source, *args):
        return self.marionette.command("WebDriver:ExecuteScript",
                                       {"script": source, "args": self.wrap(args)})

    def async_script(self, source, *args):
        return self.marionette.command("WebDriver:ExecuteAsyncScript",
                                       {"script": source, "args": self.wrap(args)})

    def element(self, element_id):
        found = self.marionette.command("WebDriver:FindElement",
                                        {"using": "css selector", "value": f"#{element_id}"})
        return FirefoxElement(found[ELEMENT])

    def send_keys(self, element_id, keys):
        self.marionette.command("WebDriver:ElementSendKeys",
                                {"id": self.element(element_id).reference, "text": keys})

    def click(self, element_id):
        self.marionette.command("WebDriver:ElementClick",
                                {"id": self.element(element_id).reference})

    def visible_text(self, element_id):
        return self.marionette.command("WebDriver:GetElementText",
                                       {"id": self.element(element_id).reference})

    def displayed(self, element_id):
        try:
            reference = self.element(element_id).reference
        except MarionetteError:
            return False
        return self.marionette.command("WebDriver:IsElementDisplayed", {"id": reference})

    def active_id(self):
        return self.script("return document.activeElement ? document.activeElement.id : '';")

    def alive(self):
        try:
            return self.script("return 1;") == 1
        except (MarionetteError, OSError):
            return False

    def screenshot(self, path, element_id=None):
        parameters = {"hash": False, "full": element_id is None}
        if element_id:
            parameters["id"] = self.element(element_id).reference
        data = self.marionette.command("WebDriver:TakeScreenshot", parameters)
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def quit(self):
        try:
            self.marionette.command("WebDriver:DeleteSession")
            self.marionette.command("Marionette:Quit", {"flags": ["eForceQuit"]})
        except (MarionetteError, OSError):
            pass
        self.marionette.close()
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


class FirefoxElement:
    def __init__(self, reference):
        self.reference = reference
