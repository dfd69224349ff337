#!/usr/bin/env python3
"""Writes the page's service worker: service_worker.js, without its
comments, with the site's files to keep, each with its integrity, and a
version made from their contents in the two lines that it marks as written
by the build.

FILE... are names in SITE_DIR; the version is the first 16 hexadecimal
digits of the SHA-256 of their names and contents, and of the template's,
so that a build that changes any of them is a new worker. The worker keeps
a file only where it has the integrity written here: a deploy still being
copied, half one build and half another, gives it nothing to keep.
"""

import argparse
import hashlib
import json
import os
import re
import sys

from site_file import integrity

VERSION = re.compile(r'^const VERSION = "[^"]*"; // written by the build$', re.M)
FILES = re.compile(r"^const FILES = \{\}; // written by the build$", re.M)


def without_comments(code):
    """`code` without its lines that are comments only, the only comments
    the template has but for the two lines the build writes."""
    return "".join(line for line in code.splitlines(keepends=True)
                   if not line.lstrip().startswith("//"))


def main():
    parser = argparse.ArgumentParser(prog="service_worker.py", description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("template", metavar="TEMPLATE", help="service_worker.js")
    parser.add_argument("output", metavar="OUTPUT", help="the worker written, sw.js")
    parser.add_argument("site", metavar="SITE_DIR", help="the site's folder")
    parser.add_argument("files", metavar="FILE", nargs="+", help="the files to keep, in SITE_DIR")
    args = parser.parse_args()
    template, output, site, files = args.template, args.output, args.site, args.files
    digest = hashlib.sha256()
    with open(template, encoding="utf-8") as f:
        text = f.read()
    digest.update(text.encode())
    for name in files:
        digest.update(name.encode() + b"\0")
        with open(os.path.join(site, name), "rb") as f:
            digest.update(f.read())
    text, versions = VERSION.subn(f'const VERSION = "{digest.hexdigest()[:16]}";', text)
    kept = {name: integrity(os.path.join(site, name)) for name in files}
    text, lists = FILES.subn(f"const FILES = {json.dumps(kept)};", text)
    if (versions, lists) != (1, 1):
        sys.exit("service_worker.py: the template marks no VERSION or no FILES line")
    with open(output, "w", encoding="utf-8") as f:
        f.write(without_comments(text))


if __name__ == "__main__":
    main()
