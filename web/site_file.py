#!/usr/bin/env python3
"""Writes the site's page from web/index.html: with the style sheet it links
put inside it, so that the first paint waits for no other file, and its
inline scripts and style minified by ESBUILD (esbuild), and its lines
without their indentation; with the page's Content-Security-Policy; with
its script's integrity; and with the page's published address where the
build knows it.

The policy (a <meta>, since a static host sets no headers) lets the page run
its own scripts and styles only: the site's files, and the scripts and
styles inside the page by their hashes; no eval, but WebAssembly; nothing
from another origin. SCRIPT is the page's script (page.js), whose hash the
page names as its integrity: a page runs only the script of its own build,
whatever a cache holds (index.html's loader tells what happens otherwise).
ADDRESS, where it is given, is the page's published address, to which the
one-file page's links point (share.js).
"""

import argparse
import base64
import hashlib
import html
import os
import re
import subprocess
import sys

STYLE = re.compile(r'<link rel="stylesheet" href="([^"]+)">')
INLINE_SCRIPT = re.compile(r"<script>(.*?)</script>", re.S)
PAGE_SCRIPT = '<script src="page.js"></script>'
INLINE_STYLE = re.compile(r"<style>(.*?)</style>", re.S)
CHARSET = '<meta charset="utf-8">'
INDENTATION = re.compile(r"^[ \t]+", re.M)
POLICY = re.compile(r'\s*<meta http-equiv="Content-Security-Policy" content="[^"]*">')


def integrity(path):
    """The Subresource Integrity of the file at `path`."""
    with open(path, "rb") as f:
        return "sha384-" + base64.b64encode(hashlib.sha384(f.read()).digest()).decode()


def hashes(pattern, text):
    return " ".join(
        "'sha256-" + base64.b64encode(hashlib.sha256(m.group(1).encode()).digest()).decode() + "'"
        for m in pattern.finditer(text))


def with_policy(text):
    """`text`, a page, with the policy for the scripts and styles it holds
    now (one it had before goes)."""
    text = POLICY.sub("", text)
    policy = ("default-src 'none'; "
              f"script-src 'self' 'wasm-unsafe-eval' {hashes(INLINE_SCRIPT, text)}; "
              f"style-src 'self' {hashes(INLINE_STYLE, text)}; "
              "img-src 'self' data:; connect-src 'self'; manifest-src 'self'; "
              "worker-src 'self'; base-uri 'none'; form-action 'none'")
    if text.count(CHARSET) != 1:
        sys.exit("site_file.py: the page does not say its charset once")
    meta = f'\n<meta http-equiv="Content-Security-Policy" content="{policy}">'
    return text.replace(CHARSET, CHARSET + meta)


def minified(esbuild, code, loader):
    """`code` (JavaScript or CSS, as `loader` says) minified by esbuild."""
    return subprocess.run([esbuild, "--minify", f"--loader={loader}", "--log-level=warning"],
                          input=code, check=True, capture_output=True, text=True).stdout.strip()


def page(source, script, esbuild, address):
    with open(source, encoding="utf-8") as f:
        text = f.read()

    def style(match):
        with open(os.path.join(os.path.dirname(source), match.group(1)), encoding="utf-8") as f:
            return "<style>" + minified(esbuild, f.read(), "css") + "</style>"

    text, styles = STYLE.subn(style, text)
    if styles != 1:
        sys.exit("site_file.py: the page links no style sheet, or more than one")
    text = INLINE_SCRIPT.sub(
        lambda m: "<script>" + minified(esbuild, m.group(1), "js") + "</script>", text)
    # Indentation is the source's layout only: no line of the page is inside
    # a <pre> or a text that keeps its blanks.
    text = INDENTATION.sub("", text)
    if text.count(PAGE_SCRIPT) != 1:
        sys.exit("site_file.py: the page does not name its script page.js once")
    text = text.replace(PAGE_SCRIPT, f'<script src="page.js" integrity="{integrity(script)}">'
                        '</script>')
    if address:
        text = text.replace(CHARSET, CHARSET + '\n<meta name="seqlist-address" content="'
                            + html.escape(address) + '">')
    return with_policy(text)


def main():
    parser = argparse.ArgumentParser(prog="site_file.py", description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("source", metavar="INDEX_HTML", help="web/index.html")
    parser.add_argument("output", metavar="OUTPUT", help="the site's page written")
    parser.add_argument("script", metavar="SCRIPT", help="the site's page.js")
    parser.add_argument("esbuild", metavar="ESBUILD", help="esbuild, which minifies")
    parser.add_argument("address", metavar="ADDRESS", nargs="?", default="",
                        help="the page's published address")
    args = parser.parse_args()
    text = page(args.source, args.script, args.esbuild, args.address)
    output = args.output
    with open(output, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
