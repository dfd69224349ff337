"""How every test script takes its arguments: the paths that its ctest
registration passes first, before unittest's own options."""

import os
import sys


def take_paths(count):
    """The first `count` arguments as absolute paths, taken off sys.argv so
    that unittest sees only its own options. A tool that CMake did not find
    comes as NAME-NOTFOUND, and is None here."""
    if len(sys.argv) <= count:
        sys.exit(f"usage: {os.path.basename(sys.argv[0])} takes {count} paths first"
                 " (see its docstring), then unittest's options")
    paths = [None if p.endswith("-NOTFOUND") else os.path.abspath(p)
             for p in sys.argv[1:count + 1]]
    del sys.argv[1:count + 1]
    return paths
