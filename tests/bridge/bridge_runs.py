"""What the bridge's tests and its launchers' share: the environment of a
UTF-8 terminal, texts as it shows them, and the sample run."""

import os

from transcript import on_terminal
from whole_runs import SESSIONS

LOCALE_VARIABLES = ("LC_ALL", "LC_CTYPE", "LANG")
SAMPLE_INPUT, SAMPLE_TRANSCRIPT = SESSIONS["count 5, numbers 1 to 5"]


def with_locale(**variables):
    """The test's environment with only the given locale variables set."""
    env = {k: v for k, v in os.environ.items() if k not in LOCALE_VARIABLES}
    return dict(env, **variables)


UTF8 = with_locale(LC_ALL="C.UTF-8")


def on_utf8(text):
    """`text` as the user's UTF-8 terminal shows it."""
    return on_terminal(text, "utf-8")
