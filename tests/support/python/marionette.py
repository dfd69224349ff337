"""A small client of Marionette, Firefox's own automation protocol, which
needs no driver program: Firefox listens on a TCP port of this machine, and
each message either way is its length in decimal, a colon, and JSON.

The server greets first; then each command is [0, id, name, parameters]
and each answer [1, id, error, result]. The commands are WebDriver's, under
the names "WebDriver:Navigate", "WebDriver:ExecuteScript" and so on.
"""

import json
import socket

from waiting import TIMEOUT_SECONDS

# How WebDriver marks an element in a command or an answer.
ELEMENT = "element-6066-11e4-a52e-4f735466cecf"


class MarionetteError(Exception):
    pass


class Marionette:
    """A connection to Firefox's Marionette server on 127.0.0.1:`port`."""

    def __init__(self, port, timeout=TIMEOUT_SECONDS * 2):
        self.socket = socket.create_connection(("127.0.0.1", port), timeout=timeout)
        self.buffer = b""
        self.last_id = 0
        self.greeting = self.receive()

    def receive(self):
        while b":" not in self.buffer:
            self.fill()
        length, _, rest = self.buffer.partition(b":")
        self.buffer = rest
        while len(self.buffer) < int(length):
            self.fill()
        message, self.buffer = self.buffer[:int(length)], self.buffer[int(length):]
        return json.loads(message)

    def fill(self):
        data = self.socket.recv(65536)
        if not data:
            raise MarionetteError("Firefox closed the connection")
        self.buffer += data

    def command(self, name, parameters=None):
        """Sends WebDriver command `name`; returns its result's "value"
        where it has one, else the result."""
        self.last_id += 1
        message = json.dumps([0, self.last_id, name, parameters or {}]).encode()
        self.socket.sendall(b"%d:%s" % (len(message), message))
        while True:
            kind, answer_id, error, result = self.receive()
            if kind == 1 and answer_id == self.last_id:
                break
        if error:
            raise MarionetteError(f"{name}: {error.get('error')}: {error.get('message')}")
        if isinstance(result, dict) and set(result) == {"value"}:
            return result["value"]
        return result

    def close(self):
        self.socket.close()
