"""The site as files and as an installable page, in headless Chromium:
within its budget of code and text, a first visit within its budget of
bytes, nothing loaded from another host; its manifest; and after one visit,
with the server gone, a whole session from the service worker's cache,
which a new build replaces whole.

Usage: test_site.py, with the paths of page_runs.py.
"""

import base64
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile

import browsers
from browser_page import CONTROLLED, BrowserTestCase, Page
from page_runs import PATHS, SAMPLE, main, recorded_steps, said, sample_steps
from serve_site import SiteServer


# The site's code and text, without the one-file page (the download) and
# the pictures. Practice that is scored, the faulty versions with their
# sources, and a class's sets and results brought it from 129 kB to 187 kB;
# the script's Chinese kept as UTF-8 rather than escaped took it back to
# 179 kB. The budget is that, with a little room: a part of the size of
# those, or the escapes back, fails here first.
SITE_BUDGET_BYTES = 185 * 1000
# What a first visit loads, compressed as a server sends it: 62 kB with the
# parts above.
FIRST_VISIT_BUDGET_BYTES = 64 * 1000
# What the lab and the share link bring to the page's script, minified: the
# bundler's account of it (page.meta.json, beside the site) says how many
# bytes each module has there.
LAB_MODULES = ("lab.js", "share.js", "call_log.js")
LAB_BUDGET_BYTES = 15 * 1000
PICTURES = (".png", ".ico", ".svg")


# The page's worker asked for a new build's, to the end of the install,
# whether it succeeds or fails.
UPDATED = """
const done = arguments[arguments.length - 1];
navigator.serviceWorker.getRegistration().then((registration) =>
  registration.update().catch(() => null).then(function settled() {
    if (registration.installing) setTimeout(settled, 50);
    else done("done");
  }));
"""


def integrity(data):
    """The Subresource Integrity of `data`, as the site names its script's."""
    return "sha384-" + base64.b64encode(hashlib.sha384(data).digest()).decode()


# Every violation of the page's policy, from its start.
VIOLATIONS = """
window.violations = [];
document.addEventListener("securitypolicyviolation", (event) =>
  window.violations.push([event.violatedDirective, event.blockedURI, event.sourceFile]));
"""


def gzipped(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), 9))


def bytes_in_the_page_script(module):
    """How many bytes of the site's page.js come from web/MODULE."""
    with open(os.path.join(PATHS.site, os.pardir, "page.meta.json"), encoding="utf-8") as f:
        outputs = json.load(f)["outputs"]
    [script] = [o for name, o in outputs.items() if name.endswith("/page.js")]
    [found] = [i["bytesInOutput"] for name, i in script["inputs"].items()
               if name.endswith("/web/" + module)]
    return found


class SiteTest(BrowserTestCase):
    def requested(self, run):
        """The addresses the page requests while `run` drives it."""
        self.driver.get_log("performance")  # what earlier tests loaded
        run()
        urls = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                urls.append(message["params"]["request"]["url"])
        self.assertTrue(urls, "no requests were logged")
        return urls

    def test_the_policy_lets_a_whole_session_run(self):
        """Under the page's Content-Security-Policy, on the site and the
        one-file page: a run, the lab, a link replayed and the service
        worker, with no violation of it; and the policy is the strict one."""
        self.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": VIOLATIONS})
        for name in ("index.html", "seqlist.html"):
            with self.subTest(name):
                page = self.open(name)
                policy = page.script(
                    "return document.querySelector("
                    "'meta[http-equiv=Content-Security-Policy]').content;")
                for strict in ("default-src 'none'", "'wasm-unsafe-eval'"):
                    self.assertIn(strict, policy)
                self.assertNotIn("unsafe-inline", policy)
                self.assertNotIn("'unsafe-eval'", policy)
                page.run_the_sample()
                page.type("k")
                page.wait_for_end()
                page.lab_call("InsertList", 1, 9)
                page.wait(lambda: page.lab_result().startswith("InsertList"), "no result")
                page.click("copy-link")
                page.wait(lambda: page.value("link"), "no link")
                if name == "index.html":
                    self.engine.async_script(CONTROLLED)
                    replayed = Page(self.engine, page.value("link"), question=None)
                    replayed.wait(lambda: "已重放" in self.engine.visible_text("link-notice"),
                                  "not replayed")
                    page = replayed
                self.assertEqual(page.script("return window.violations;"), [])

    def test_the_page_loads_nothing_from_another_host(self):
        for url in self.requested(lambda: self.open().run_the_sample()):
            with self.subTest(url):
                self.assertTrue(url.startswith(self.server.origin + "/") or url.startswith("data:"),
                                url)

    def test_a_first_visit_stays_within_its_budget(self):
        urls = self.requested(lambda: self.open().run_the_sample())
        # The service worker's own script, which the browser fetches apart.
        names = sorted({url[len(self.server.origin) + 1:].split("#")[0] for url in urls
                        if url.startswith(self.server.origin + "/")} | {"sw.js"})
        total = sum(gzipped(os.path.join(PATHS.site, name)) for name in names)
        print(f"\nfigure: a first visit: {total / 1024:.1f} KiB gzipped ({', '.join(names)})")
        self.assertLessEqual(total, FIRST_VISIT_BUDGET_BYTES)
        lab = sum(bytes_in_the_page_script(name) for name in LAB_MODULES)
        print(f"figure: the lab's own modules: {lab / 1024:.1f} KiB minified")
        self.assertLessEqual(lab, LAB_BUDGET_BYTES)

    def test_the_site_stays_within_its_budget(self):
        sizes = {name: os.path.getsize(os.path.join(PATHS.site, name))
                 for name in sorted(os.listdir(PATHS.site))
                 if os.path.isfile(os.path.join(PATHS.site, name)) and name != "seqlist.html"
                 and not name.endswith(PICTURES)}
        print()
        for name, size in sizes.items():
            print(f"figure: site file {name}: {size / 1024:.1f} KiB")
        total = sum(sizes.values())
        print(f"figure: the site without the one-file page: {total / 1024:.1f} KiB;"
              f" the one-file page: {os.path.getsize(PATHS.one_file_page) / 1024:.1f} KiB")
        self.assertLessEqual(total, SITE_BUDGET_BYTES)
        for name in sizes:
            if name.endswith(".js"):
                with open(os.path.join(PATHS.site, name), encoding="utf-8") as f:
                    self.assertNotIn("sourceMappingURL", f.read(), name)


class InstalledTest(BrowserTestCase):
    """The page as a phone keeps it: its manifest, and its service worker."""

    def test_the_manifest(self):
        page = self.open()
        manifest = page.script(
            "const link = document.querySelector('link[rel=manifest]');"
            "return fetch(link.href).then((r) => r.json());")
        self.assertEqual((manifest["short_name"], manifest["start_url"], manifest["display"],
                          manifest["lang"]), ("seqlist", "./", "standalone", "zh-CN"))
        self.assertIn("顺序表演示", manifest["name"])
        self.assertTrue(manifest["theme_color"] and manifest["background_color"])
        self.assertIn("theme_color", manifest["user_preferences"]["color_scheme"]["dark"])
        icons = {(icon["sizes"], icon["purpose"]) for icon in manifest["icons"]}
        self.assertEqual(icons, {("192x192", "any"), ("512x512", "any"), ("512x512", "maskable")})
        for icon in manifest["icons"]:
            self.assertTrue(os.path.isfile(os.path.join(PATHS.site, icon["src"])), icon["src"])
        themes = page.script("return [...document.querySelectorAll('meta[name=theme-color]')]"
                             ".map((m) => m.media);")
        self.assertEqual(sorted(themes), ["(prefers-color-scheme: dark)",
                                          "(prefers-color-scheme: light)"])

    def serve_a_copy(self):
        folder = tempfile.mkdtemp(prefix="site ")
        self.addCleanup(shutil.rmtree, folder)
        shutil.copytree(PATHS.site, folder, dirs_exist_ok=True)
        return folder

    def test_a_whole_session_without_the_network(self):
        """After one visit the server goes away: a reload still runs a whole
        session, its recording and its stepper, from the service worker's
        own cache (the browser's HTTP cache is off), at the page's address
        and at its folder's, as a static host serves it."""
        for address in ("index.html", ""):
            with self.subTest(address=address or "the folder"):
                self.whole_session_offline(address)

    def whole_session_offline(self, address):
        folder = self.serve_a_copy()
        server = SiteServer(folder)
        engine = browsers.start("chromium")
        self.addCleanup(engine.quit)
        Page(engine, f"{server.origin}/index.html")
        self.assertEqual(len(engine.async_script(CONTROLLED)), 1)
        server.stop()
        engine.driver.execute_cdp_cmd("Network.enable", {})
        engine.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        page = Page(engine, f"{server.origin}/{address}")
        page.run_the_sample()
        self.assertEqual(page.text(), SAMPLE)
        page.view()
        self.assertEqual([said(s) for s in recorded_steps(page)], sample_steps())
        page.type("k")
        page.wait_for_end()
        # The download and the installed page's icons, never fetched before.
        fetched = page.script(
            "return Promise.all(['seqlist.html', 'icons/icon-512.png', 'icons/maskable-512.png']"
            "  .map((name) => fetch(name).then((r) => [name, r.status])));")
        self.assertEqual(fetched, [["seqlist.html", 200], ["icons/icon-512.png", 200],
                                   ["icons/maskable-512.png", 200]])

    def write_the_worker(self, folder):
        """The worker of the site in `folder`, written again by the build's
        own script, for the files the built worker keeps."""
        with open(os.path.join(folder, "sw.js"), encoding="utf-8") as f:
            kept = json.loads(f.read().split("const FILES = ")[1].split(";\n")[0])
        web = os.path.join(PATHS.source, "web")
        subprocess.run([sys.executable, os.path.join(web, "service_worker.py"),
                        os.path.join(web, "service_worker.js"), os.path.join(folder, "sw.js"),
                        folder, *kept], check=True)

    def a_second_build(self):
        """Another build of the site: its script changed, its page naming
        the new script's integrity and saying which build it is, its worker
        written again."""
        folder = self.serve_a_copy()
        script = os.path.join(folder, "page.js")
        with open(script, "rb") as f:
            old = f.read()
        new = old + b"\n// the second build\n"
        with open(script, "wb") as f:
            f.write(new)
        page = os.path.join(folder, "index.html")
        with open(page, encoding="utf-8") as f:
            text = f.read()
        named = [integrity(old), integrity(new)]
        self.assertIn(named[0], text)
        with open(page, "w", encoding="utf-8") as f:
            f.write(text.replace(named[0], named[1]).replace(
                "<title>", '<meta name="build" content="second"><title>'))
        self.write_the_worker(folder)
        return folder

    def kept_by_a_worker(self, folder):
        """`folder` served, and visited once in a browser of its own, whose
        worker keeps it: (engine, the page's address, the worker's script)."""
        server = SiteServer(folder)
        self.addCleanup(server.stop)
        engine = browsers.start("chromium")
        self.addCleanup(engine.quit)
        url = f"{server.origin}/index.html"
        Page(engine, url)
        [first] = engine.async_script(CONTROLLED)
        return engine, url, first

    def test_a_deploy_copied_in_two_halves(self):
        """The second build's worker and script are copied first, its page
        last: a visit between the two halves finds a worker that cannot
        keep the second build whole, and the page goes on from the first
        build's, reload after reload; once the page is copied too, the
        second build takes over."""
        served = self.serve_a_copy()
        second = self.a_second_build()
        engine, url, first = self.kept_by_a_worker(served)
        for name in ("sw.js", "page.js"):
            shutil.copy(os.path.join(second, name), os.path.join(served, name))
        for _ in range(3):
            page = Page(engine, url)  # waits for the first question
            # As the page asks at each visit, and to the end of it.
            self.assertEqual(engine.async_script(UPDATED), "done")
            self.assertEqual(engine.async_script(CONTROLLED), [first])
        shutil.copy(os.path.join(second, "index.html"), os.path.join(served, "index.html"))
        page = Page(engine, url)
        self.assertEqual(engine.async_script(UPDATED), "done")
        page.wait(lambda: engine.async_script(CONTROLLED) != [first],
                  "the second build's worker did not take over")
        Page(engine, url)
        self.assertEqual(engine.script(
            "return document.querySelector('meta[name=build]')?.content;"), "second")

    def test_a_new_build_replaces_the_kept_one_whole(self):
        folder = self.serve_a_copy()
        engine, url, first = self.kept_by_a_worker(folder)
        # A new build: a changed page, and its worker written again.
        with open(os.path.join(folder, "index.html"), encoding="utf-8") as f:
            text = f.read()
        with open(os.path.join(folder, "index.html"), "w", encoding="utf-8") as f:
            f.write(text.replace("<title>", '<meta name="build" content="new"><title>'))
        self.write_the_worker(folder)
        page = Page(engine, url)  # finds the new worker, which takes over

        def replaced():
            caches = engine.async_script(CONTROLLED)
            return len(caches) == 1 and caches[0] != first

        page.wait(replaced, "the new build's cache did not take the old one's place")
        Page(engine, url)
        self.assertEqual(engine.script(
            "return document.querySelector('meta[name=build]')?.content;"), "new")


if __name__ == "__main__":
    main()
