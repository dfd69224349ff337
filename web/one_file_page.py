#!/usr/bin/env python3
"""Writes the one-file page: the site's index.html (whose style sheet is
inside it already) with the one-file bundle of the page's script inside it,
which carries the program's WebAssembly too, so that the page works when it
is opened from a file, offline, from any folder.

The page names its script in one <script src="page.js" …>, which BUNDLE
takes the place of, and its policy is written again for the scripts it
holds now. Nor does it link the manifest, which is for the page as a site
installs it.
"""

import argparse
import re
import sys

from site_file import with_policy

SCRIPT = re.compile(r'<script src="page\.js"[^>]*></script>')
# A page from a file is not installed: it links no manifest.
MANIFEST = re.compile(r'\s*<link rel="manifest" href="[^"]+">')


def inline_script(code):
    # Inside <script>, only "</script" would end it early.
    return "<script>\n" + code.replace("</script", "<\\/script") + "\n</script>"


def main():
    parser = argparse.ArgumentParser(prog="one_file_page.py", description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("index", metavar="SITE_INDEX_HTML", help="the site's index.html")
    parser.add_argument("bundle", metavar="BUNDLE", help="the one-file bundle of the script")
    parser.add_argument("output", metavar="OUTPUT", help="the one-file page written")
    args = parser.parse_args()
    index, bundle, output = args.index, args.bundle, args.output
    with open(index, encoding="utf-8") as f:
        page = f.read()
    with open(bundle, encoding="utf-8") as f:
        code = inline_script(f.read().rstrip("\n"))
    page, scripts = SCRIPT.subn(lambda _: code, page)
    if scripts != 1:
        sys.exit("one_file_page.py: the page does not name its script page.js once")
    with open(output, "w", encoding="utf-8") as f:
        f.write(with_policy(MANIFEST.sub("", page)))


if __name__ == "__main__":
    main()
