#!/usr/bin/env python3
"""Writes the site's page from web/index.html, with the style sheet it
links put inside it, without the style sheet's comments, so that the first
paint waits for no other file.

usage: site_file.py INDEX_HTML OUTPUT
"""

import os
import re
import sys

STYLE = re.compile(r'<link rel="stylesheet" href="([^"]+)">')
CSS_COMMENT = re.compile(r"/\*.*?\*/\n?", re.S)


def page(source):
    with open(source, encoding="utf-8") as f:
        text = f.read()

    def style(match):
        with open(os.path.join(os.path.dirname(source), match.group(1)), encoding="utf-8") as f:
            return "<style>\n" + CSS_COMMENT.sub("", f.read()) + "</style>"

    text, styles = STYLE.subn(style, text)
    if styles != 1:
        sys.exit("site_file.py: the page links no style sheet, or more than one")
    return text


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[4])
    source, output = sys.argv[1:3]
    text = page(source)
    with open(output, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
