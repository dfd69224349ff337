"""The site as files, in headless Chromium: within its budget of code and
text, a first visit within its budget of bytes, and nothing loaded from
another host.

Usage: test_site.py, with the paths of page_runs.py.
"""

import gzip
import json
import os

from browser_page import BrowserTestCase
from page_runs import PATHS, main, sample_run

# The site's code and text, without the one-file page (the download) and
# the pictures.
SITE_BUDGET_BYTES = 150 * 1000
# What a first visit loads, compressed as a server sends it.
FIRST_VISIT_BUDGET_BYTES = 50 * 1000
# What the lab and the share link bring to the site, compressed.
LAB_FILES = ("lab.js", "share.js", "call_log.js")
LAB_BUDGET_BYTES = 15 * 1000
PICTURES = (".png", ".ico", ".svg")


def gzipped(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), 9))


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

    def test_the_page_loads_nothing_from_another_host(self):
        for url in self.requested(lambda: sample_run(self.open())):
            with self.subTest(url):
                self.assertTrue(url.startswith(self.server.origin + "/") or url.startswith("data:"),
                                url)

    def test_a_first_visit_stays_within_its_budget(self):
        urls = self.requested(lambda: sample_run(self.open()))
        names = sorted({url[len(self.server.origin) + 1:].split("#")[0] for url in urls
                        if url.startswith(self.server.origin + "/")})
        total = sum(gzipped(os.path.join(PATHS.site, name)) for name in names)
        print(f"\nfigure: a first visit: {total / 1024:.1f} KiB gzipped ({', '.join(names)})")
        self.assertLessEqual(total, FIRST_VISIT_BUDGET_BYTES)
        lab = sum(gzipped(os.path.join(PATHS.site, name)) for name in LAB_FILES)
        print(f"figure: the lab's own files: {lab / 1024:.1f} KiB gzipped")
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


if __name__ == "__main__":
    main()
