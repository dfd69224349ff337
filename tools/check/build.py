"""Builds a file of the list's operations into a harness (harness.cpp) that
runs one call of them and reports its stores: the student's file, and the
program's own src/seq_list.cpp, the same way.

The operations' file alone is built with clang's store tracing; the console
and the harness are built once, outside any sandbox, and kept in the
project's build/check, under a key of their sources and flags.
"""

import hashlib
import os
import re
import shutil
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SOURCE = os.path.join(ROOT, "src")
CACHE = os.path.join(ROOT, "build", "check")
HARNESS = os.path.join(HERE, "harness.cpp")
# The console's POSIX side, as the program's own build links it.
CONSOLE = ("console_streams.cpp", "console_write.cpp", "console_read.cpp",
           "console_stdio_posix.cpp", "console_pause_posix.cpp", "console_key_posix.cpp")
KEPT_FLAGS = ("-std=c++17", "-O1", "-g")
# -O0 keeps each store where the file writes it; without PIE the return
# address of the store's callback is the address addr2line reads.
OPERATIONS_FLAGS = ("-std=c++17", "-O0", "-g", "-fno-pie",
                    "-fsanitize-coverage=trace-pc-guard,trace-stores")
COMPILE_SECONDS = 30
ERROR = re.compile(r"error:|undefined reference|multiple definition")


class Uncompiled(Exception):
    """The file does not build: the compiler's or the linker's first error."""


def compiler():
    """clang++, or None where it is missing (GCC cannot trace stores)."""
    return shutil.which("clang++")


def kept_objects():
    """The console's library and the harness's object, built where they are
    not kept yet: (library, harness object)."""
    sources = [os.path.join(SOURCE, name) for name in CONSOLE] + [HARNESS]
    key = hashlib.sha256()
    for path in sources + [os.path.join(SOURCE, "console.h"), os.path.join(SOURCE, "seq_list.h")]:
        with open(path, "rb") as source:
            key.update(source.read())
    key.update(" ".join(KEPT_FLAGS).encode())
    folder = os.path.join(CACHE, key.hexdigest()[:16])
    library = os.path.join(folder, "libconsole.a")
    harness = os.path.join(folder, "harness.o")
    if os.path.exists(library) and os.path.exists(harness):
        return library, harness
    building = f"{folder}.{os.getpid()}"
    os.makedirs(building, exist_ok=True)
    objects = []
    for source in sources:
        name = os.path.splitext(os.path.basename(source))[0] + ".o"
        subprocess.run([compiler(), *KEPT_FLAGS, "-I", SOURCE, "-I",
                        os.path.join(SOURCE, "private"), "-c", source, "-o", name],
                       cwd=building, check=True)
        objects.append(name)
    subprocess.run(["ar", "rcs", "libconsole.a", *objects[:-1]], cwd=building, check=True)
    # Another check may have kept the same at the same time: either is right.
    try:
        os.rename(building, folder)
    except OSError:
        shutil.rmtree(building, ignore_errors=True)
    return library, harness


def build(sandbox, source, name, kept):
    """Builds `source` in the sandbox's folder as `name` (.cpp, so that the
    compiler's messages and the debug information name it so) with the
    harness: the binary's path. Raises Uncompiled."""
    library, harness = kept
    folder = sandbox.folder
    shutil.copyfile(source, os.path.join(folder, name))
    binary = os.path.join(folder, "operations")
    steps = [
        [compiler(), *OPERATIONS_FLAGS, "-I", SOURCE, "-c", name, "-o", "operations.o"],
        [compiler(), "-no-pie", "operations.o", harness, library, "-o", "operations"],
    ]
    said = os.path.join(folder, "compiler.txt")
    for step in steps:
        with open(said, "w+b") as messages:
            done = sandbox.run(step, COMPILE_SECONDS, COMPILE_SECONDS * 2,
                               stdout=messages, stderr=messages)
            messages.seek(0)
            text = messages.read(1 << 16).decode("utf-8", "replace")
        if done is None:
            raise Uncompiled(f"the compiler took more than {COMPILE_SECONDS} s")
        if done.returncode != 0:
            raise Uncompiled(first_error(text) or f"the compiler stopped ({done.returncode})")
    return binary


def first_error(text):
    for line in text.splitlines():
        if ERROR.search(line) and "linker command failed" not in line:
            return line.strip()
    return None
