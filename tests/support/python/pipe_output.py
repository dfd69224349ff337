"""A program's output read from a pipe as it comes, the way the terminal
tests read a screen: expect() waits, bounded, for a text after the one
expected last, so that a question left in a buffer fails the test by
time-out instead of hanging it."""

import os
import select

from waiting import wait_until


class PipeOutput:
    def __init__(self, stream):
        self.fd = stream.fileno()
        self.data = b""
        self.seen = 0  # where the next expect starts looking

    def _read(self, seconds):
        if select.select([self.fd], [], [], seconds)[0]:
            self.data += os.read(self.fd, 65536)

    def expect(self, text):
        """Waits until the bytes `text` have come after what was expected
        last."""
        found = wait_until(lambda: self.data.find(text, self.seen) + 1,
                           lambda: f"not written: {text!r}\nwritten: {self.data!r}",
                           meanwhile=self._read, interval=0.05) - 1
        self.seen = found + len(text)
