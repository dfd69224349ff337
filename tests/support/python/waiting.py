"""The tests' one bounded wait: every test that waits for something to
happen waits with wait_until, so that a program that hangs fails the test
with a message instead of hanging it."""

import time

TIMEOUT_SECONDS = 15


def wait_until(condition, what, timeout=TIMEOUT_SECONDS, meanwhile=None, interval=0.02):
    """Calls `condition` until it returns something true, and returns that.
    Between tries it calls `meanwhile(seconds)` (to read a screen, say), or
    sleeps. Once `timeout` seconds have passed it fails with `what` (a text,
    or a function that makes one, for a message that shows the state)."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        remaining = deadline - time.monotonic()
        if remaining <= 0:
            message = what() if callable(what) else what
            raise AssertionError(f"{message} (waited {timeout} s)")
        (meanwhile or time.sleep)(min(remaining, interval))
