#!/usr/bin/env python3
"""Writes one file of the site from its source in web/, as the page loads
it: without the comments, which are for the page's developers and would
only lengthen every visit.

usage: site_file.py page INDEX_HTML OUTPUT
       site_file.py script SCRIPT OUTPUT

A page gets the style sheet it links put inside it, so that the first paint
waits for no other file; a script keeps every line break and every
string, template and regular expression as it stands, and loses its
comments only.
"""

import os
import re
import sys

STYLE = re.compile(r'<link rel="stylesheet" href="([^"]+)">')
CSS_COMMENT = re.compile(r"/\*.*?\*/\n?", re.S)
# What a "/" after these starts: a regular expression, not a division.
BEFORE_A_REGEX = set("(,=:[!&|?{};+-*%<>~^") | {""}
KEYWORDS_BEFORE_A_REGEX = {"return", "typeof", "case", "do", "else", "in", "of", "new",
                           "delete", "void", "throw", "instanceof"}


def without_comments(code):
    """`code` (JavaScript) with its comments taken out, its lines kept."""
    out = []
    i = 0
    n = len(code)
    last = ""  # the last significant token, to tell a regex from a division
    templates = []  # the brace depth of each template's ${ } open around here
    while i < n:
        c = code[i]
        if c == "/" and code.startswith("//", i):
            end = code.find("\n", i)
            i = n if end < 0 else end
            continue
        if c == "/" and code.startswith("/*", i):
            end = code.find("*/", i + 2)
            i = n if end < 0 else end + 2
            continue
        if c in "'\"":
            j = i + 1
            while j < n and code[j] != c:
                j += 2 if code[j] == "\\" else 1
            out.append(code[i:j + 1])
            i = j + 1
            last = "string"
            continue
        if c == "`" or (c == "}" and templates and templates[-1] == 0):
            if c == "}":
                templates.pop()
            j = i + 1
            while j < n and code[j] != "`" and not code.startswith("${", j):
                j += 2 if code[j] == "\\" else 1
            if code.startswith("${", j):
                templates.append(0)
                out.append(code[i:j + 2])
                i = j + 2
                last = "("
            else:
                out.append(code[i:j + 1])
                i = j + 1
                last = "string"
            continue
        if c == "/" and (last in BEFORE_A_REGEX or last in KEYWORDS_BEFORE_A_REGEX):
            j = i + 1
            in_class = False
            while j < n and (code[j] != "/" or in_class):
                if code[j] == "\\":
                    j += 1
                elif code[j] == "[":
                    in_class = True
                elif code[j] == "]":
                    in_class = False
                j += 1
            j += 1
            while j < n and code[j].isalpha():  # the flags
                j += 1
            out.append(code[i:j])
            i = j
            last = "regex"
            continue
        if c == "{" and templates:
            templates[-1] += 1
        elif c == "}" and templates:
            templates[-1] -= 1
        if c.isalnum() or c in "_$":
            j = i
            while j < n and (code[j].isalnum() or code[j] in "_$"):
                j += 1
            last = code[i:j]
            out.append(last)
            i = j
            continue
        if not c.isspace():
            last = c
        out.append(c)
        i += 1
    # Lines that held only a comment, or blanks, go; the others stay whole.
    lines = [line.rstrip() for line in "".join(out).split("\n")]
    return "\n".join(line for line in lines if line) + "\n"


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


def script(source):
    with open(source, encoding="utf-8") as f:
        return without_comments(f.read())


def main():
    kinds = {"page": page, "script": script}
    if len(sys.argv) != 4 or sys.argv[1] not in kinds:
        sys.exit("\n".join(__doc__.strip().splitlines()[4:6]))
    kind, source, output = sys.argv[1:4]
    text = kinds[kind](source)
    with open(output, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
