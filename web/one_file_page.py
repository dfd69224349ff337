#!/usr/bin/env python3
"""Writes the one-file page: the site's index.html (whose style sheet is
inside it already) with its scripts and the program's WebAssembly put
inside it, so that the page works when it is opened from a file, offline,
from any folder.

usage: one_file_page.py SITE_DIR OUTPUT

The scripts to put in are the ones index.html names; the WebAssembly goes
in as base64, as globalThis.SEQLIST_WASM, which the page compiles instead
of fetching seqlist.wasm. Nor does it link the manifest, which is for the
page as a site installs it.
"""

import base64
import os
import re
import sys

SCRIPT = re.compile(r'<script src="([^"]+)"></script>')
# A page from a file is not installed: it links no manifest.
MANIFEST = re.compile(r'\s*<link rel="manifest" href="[^"]+">')


def inline_script(code):
    # Inside <script>, only "</script" would end it early.
    return "<script>\n" + code.replace("</script", "<\\/script") + "\n</script>"


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[4])
    site, output = sys.argv[1:3]

    def read(name):
        with open(os.path.join(site, name), encoding="utf-8") as f:
            return f.read()

    page = read("index.html")
    with open(os.path.join(site, "seqlist.wasm"), "rb") as f:
        wasm = base64.b64encode(f.read()).decode("ascii")

    inlined = []

    def script(match):
        name = match.group(1)
        inlined.append(name)
        code = inline_script(read(name))
        if name == "seqlist.js":
            code = inline_script(f'globalThis.SEQLIST_WASM = "{wasm}";') + "\n" + code
        return code

    page = MANIFEST.sub("", SCRIPT.sub(script, page))
    if "seqlist.js" not in inlined or "page.js" not in inlined:
        sys.exit("one_file_page.py: index.html does not name the program and the page's script")
    with open(output, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main()
