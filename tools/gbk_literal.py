#!/usr/bin/env python3
"""Prints the C++ string literal that spells a text in GBK, for messages.h.

TEXT is readable (UTF-8) Chinese; "\\n" in it stands for a line feed. ASCII
stays as it is, every other byte becomes a hex escape, and the literal is
split where an escape would otherwise swallow the hex digit after it. With
NAME, the whole declaration is printed, its Chinese in the comment above.
"""

import argparse
import sys

LINE_WIDTH = 100
INDENT = "    "
HEX_DIGITS = "0123456789abcdefABCDEF"


def pieces(gbk):
    """The literal's pieces: printable ASCII as it is, other bytes escaped."""
    out = []
    previous_was_escape = False
    for byte in gbk:
        char = chr(byte)
        if byte == 0x0A:
            piece, escape = "\\n", False
        elif byte in (0x22, 0x5C):
            piece, escape = "\\" + char, False
        elif 0x20 <= byte < 0x7F:
            if previous_was_escape and char in HEX_DIGITS:
                out.append('" "')  # "\xBA" "d": the escape ends at the quote
            piece, escape = char, False
        else:
            piece, escape = f"\\x{byte:02X}", True
        out.append(piece)
        previous_was_escape = escape
    return out


def literal_lines(gbk, width):
    """The literal as quoted lines of at most `width` characters."""
    lines, line = [], ""
    for piece in pieces(gbk):
        if len(line) + len(piece) + 2 > width and line:
            lines.append(f'"{line}"')
            line = ""
        line += piece
    lines.append(f'"{line}"')
    return lines


def declaration(text, name):
    head = f"inline constexpr std::string_view {name} ="
    gbk = text.encode("gbk")
    one_line = literal_lines(gbk, LINE_WIDTH)
    if len(one_line) == 1 and len(head) + 1 + len(one_line[0]) + 1 <= LINE_WIDTH:
        body = f"{head} {one_line[0]};"
    else:
        lines = literal_lines(gbk, LINE_WIDTH - len(INDENT))
        body = head + "\n" + "\n".join(INDENT + line for line in lines) + ";"
    comment = text.replace("\n", "\\n")
    return f'// "{comment}"\n{body}'


def main():
    parser = argparse.ArgumentParser(prog="gbk_literal.py", description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("text", metavar="TEXT", help="the text, readable")
    parser.add_argument("name", metavar="NAME", nargs="?", help="the constant's name, kName")
    args = parser.parse_args()
    text = args.text.replace("\\n", "\n")
    try:
        text.encode("gbk")
    except UnicodeEncodeError as error:
        sys.exit(f"gbk_literal.py: GBK has no {text[error.start:error.end]!r}")
    if args.name:
        print(declaration(text, args.name))
    else:
        print("\n".join(literal_lines(text.encode("gbk"), LINE_WIDTH - len(INDENT))))


if __name__ == "__main__":
    main()
