"""The program's texts in src/messages.h: the readable Chinese in the comment
above each one encodes to exactly the bytes of its literal, and the tool that
spells new texts (tools/gbk_literal.py) spells each of them so.

The literals are read as a C++ compiler reads them: a hex escape takes every
hex digit that follows it, so an escape that swallows the next character
shows up here as a wrong byte or an escape out of range.

Usage: test_messages.py MESSAGES_H GBK_LITERAL_PY
"""

import re
import subprocess
import sys
import unittest

from transcript import gbk
from arguments import take_paths

MESSAGES = TOOL = None
DECLARATION = re.compile(r"inline constexpr std::string_view (\w+) =")
COMMENT = re.compile(r'^// "(.*)"$')
HEX = "0123456789abcdefABCDEF"
SIMPLE_ESCAPES = {"n": 0x0A, "t": 0x09, "\\": 0x5C, '"': 0x22, "'": 0x27, "0": 0x00}


def literal_bytes(source):
    """The bytes of the adjacent string literals in `source`, up to ';'."""
    data = bytearray()
    i = 0
    while True:
        while source[i].isspace():
            i += 1
        if source[i] == ";":
            return bytes(data)
        if source[i] != '"':
            raise ValueError(f"not a string literal at {source[i:i + 20]!r}")
        i += 1
        while source[i] != '"':
            if source[i] != "\\":
                data.append(ord(source[i]))
                i += 1
                continue
            i += 1
            if source[i] == "x":
                i += 1
                start = i
                while source[i] in HEX:
                    i += 1
                value = int(source[start:i], 16)
                if value > 0xFF:
                    raise ValueError(f"hex escape out of range: \\x{source[start:i]}")
                data.append(value)
            else:
                data.append(SIMPLE_ESCAPES[source[i]])
                i += 1
        i += 1


def unescape_comment(text):
    return text.replace("\\n", "\n")


def texts(path):
    """(name, readable text, bytes) for every text in messages.h."""
    with open(path, encoding="utf-8") as f:
        source = f.read()
    lines = source.splitlines()
    found = []
    for match in DECLARATION.finditer(source):
        line_number = source.count("\n", 0, match.start())
        comment = COMMENT.match(lines[line_number - 1])
        if comment is None:
            raise AssertionError(f"{match.group(1)}: no readable comment on the line above")
        found.append((match.group(1), unescape_comment(comment.group(1)),
                      literal_bytes(source[match.end():])))
    return found


def tool_bytes(text):
    printed = subprocess.run([sys.executable, TOOL, text.replace("\n", "\\n")],
                             capture_output=True, text=True, check=True).stdout
    return literal_bytes(printed + ";")


class MessagesTest(unittest.TestCase):
    def setUp(self):
        self.texts = texts(MESSAGES)
        self.assertTrue(self.texts, "no texts found in messages.h")

    def test_each_comment_encodes_to_the_bytes_below_it(self):
        for name, readable, data in self.texts:
            with self.subTest(name):
                self.assertEqual(data.decode("gbk", "backslashreplace"), readable)
                self.assertEqual(data, gbk(readable))

    def test_no_text_ends_inside_a_character(self):
        """Each text is one write, its numbers put in: none ends on the first
        byte of a character, so the Windows writer never holds one back at
        the end of the program's output."""
        for name, _, data in self.texts:
            with self.subTest(name):
                for piece in data.split(b"%d"):
                    try:
                        piece.decode("gbk")
                    except UnicodeDecodeError as error:
                        self.fail(f"{piece!r}: {error}")

    def test_the_tool_spells_each_text_as_it_stands(self):
        for name, readable, data in self.texts:
            with self.subTest(name):
                self.assertEqual(tool_bytes(readable), data)

    def test_the_reader_catches_a_swallowed_digit(self):
        # What the tool's splitting guards against: "\xBAd" is one escape.
        with self.assertRaises(ValueError):
            literal_bytes('"\\xBAd";')
        self.assertEqual(literal_bytes('"\\xBA" "d";'), b"\xbad")


if __name__ == "__main__":
    MESSAGES, TOOL = take_paths(2)
    unittest.main(verbosity=2)
