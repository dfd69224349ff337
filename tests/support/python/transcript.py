"""The program's texts as a user reads them, for spelling expected transcripts.

They come from the tests' one table of the texts, tests/texts.txt, kept
apart from the program's own (src/messages.h says why); `gbk` encodes a
whole transcript for the byte-for-byte comparison.
"""

import codecs
import json
import os


def _table():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "texts.txt")
    with open(path, encoding="utf-8") as f:
        rows = [line.rstrip("\n").split("\t", 1) for line in f
                if line.strip() and not line.startswith("#")]
    return {name: json.loads(text) for name, text in rows}


TEXTS = _table()
ASK_COUNT = TEXTS["kCountQuestion"]
SIZE_WARNING = TEXTS["kSizeLimitExceeded"]
ACCESS_WARNING = TEXTS["kNoSuchPosition"]
INVALID_NUMBER = TEXTS["kInvalidNumber"]
PAUSE = TEXTS["kPausePrompt"]


def _filled(name, *numbers):
    text = TEXTS[name]
    for number in numbers:
        text = text.replace("%d", str(number), 1)
    return text


def announce(n):
    return _filled("kBatchAnnouncement", n)


def prompt(position):
    return _filled("kElementPrompt", position)


def prompts(first, last):
    return "".join(prompt(p) for p in range(first, last + 1))


def length(n):
    return _filled("kLengthReport", n)


def listing(*elements):
    return TEXTS["kListingOpening"] + " ".join(str(e) for e in elements) + " ]\n"


def inserted(index, e):
    return _filled("kInserted", index, e)


def input_ended(count):
    return _filled("kInputEnded", count)


def questions_for(answers):
    """The questions that `answers` (a count, then its numbers) answer."""
    return [ASK_COUNT] + [prompt(p) for p in range(1, len(answers))]


def echoed(transcript, answers):
    """`transcript`, the program's output for `answers` typed, as a terminal
    that echoes shows it: each answer, with its line end, right after the
    question it answers."""
    at = 0
    for question, answer in zip(questions_for(answers), answers):
        at = transcript.index(question, at) + len(question)
        transcript = transcript[:at] + answer + "\n" + transcript[at:]
    return transcript


def gbk(text):
    """Encodes with the GBK codec, failing on any character GBK lacks."""
    return codecs.encode(text, "gbk")


def on_terminal(text, encoding="gbk"):
    """What a terminal shows for `text` in `encoding`: every line feed
    becomes CR LF."""
    return codecs.encode(text.replace("\n", "\r\n"), encoding)


def assert_output(test, actual, expected):
    """Checks that the bytes `actual` are exactly `expected` (readable text)
    in GBK: a difference is shown readably first, then in the bytes, which
    is what counts (a wrong byte may decode to the right character)."""
    if actual != gbk(expected):
        test.assertEqual(actual.decode("gbk", "backslashreplace"), expected)
        test.assertEqual(actual, gbk(expected))
