"""The publishing workflow's packages (.github/workflows/pages.yml) are all
that the web build needs on a bare Debian 12 with --no-install-recommends:
every program it runs (the web preset's generator's, CMake, and each that
the web build requires) belongs to a package of the workflow's list or to
one of their dependencies, as this machine's Debian resolves them. A
recommended package, which such an install leaves out, does not count.

Usage: test_pages_packages.py SOURCE_DIR
"""

import json
import os
import re
import shutil
import subprocess
import unittest

from arguments import take_paths

SOURCE = None
# The program each of CMake's generators runs.
GENERATOR_PROGRAMS = {"Unix Makefiles": "make", "Ninja": "ninja"}
INSTALL = re.compile(r"apt-get install[^\n]*\\\n((?:\s+[^\n]*\\\n)*\s+[^\n]*)\n")
REQUIRED = re.compile(r"find_program\(\w+\s+(?:NAMES\s+)?([\w+.-]+)[^)]*\bREQUIRED\)")
FOUND = re.compile(r"find_program\(\w+\s+(?:NAMES\s+)?([\w+.-]+)")


def read(*path):
    with open(os.path.join(SOURCE, *path), encoding="utf-8") as f:
        return f.read()


def workflow_packages():
    [listed] = INSTALL.findall(read(".github", "workflows", "pages.yml"))
    return {word for word in listed.replace("\\", " ").split() if not word.startswith("-")}


def with_dependencies(packages):
    """`packages` and everything they depend on, as apt resolves it without
    the recommended ones."""
    out = subprocess.run(
        ["apt-cache", "depends", "--recurse", "--no-recommends", "--no-suggests",
         "--no-conflicts", "--no-breaks", "--no-replaces", "--no-enhances", *sorted(packages)],
        check=True, capture_output=True, text=True).stdout
    found = set(packages)
    for line in out.splitlines():
        name = line.split(":", 1)[1] if ":" in line else line
        found.add(name.strip().strip("<>").split(":")[0])
    return found


def needed_programs():
    """Every program the web build runs: its generator's, CMake, and each
    that its files require."""
    presets = json.loads(read("CMakePresets.json"))["configurePresets"]
    [web] = [p for p in presets if p["name"] == "web"]
    programs = {GENERATOR_PROGRAMS[web.get("generator", "Unix Makefiles")], "cmake"}
    programs |= set(REQUIRED.findall(read("web", "CMakeLists.txt")))
    programs |= set(FOUND.findall(read("cmake", "emscripten.cmake")))
    return programs


def owner(program):
    """The Debian package that owns `program` on this machine, or None."""
    path = shutil.which(program, path="/usr/bin:/bin:/usr/sbin:/sbin")
    if not path:
        return None
    result = subprocess.run(["dpkg", "-S", os.path.realpath(path)], capture_output=True,
                            text=True)
    return result.stdout.split(":", 1)[0] if result.returncode == 0 else None


class PagesPackagesTest(unittest.TestCase):
    def test_the_workflow_installs_what_the_web_build_runs(self):
        installed = with_dependencies(workflow_packages())
        for program in sorted(needed_programs()):
            with self.subTest(program):
                package = owner(program)
                self.assertIsNotNone(package, f"{program} is not installed here")
                self.assertTrue(package in installed,
                                f"{program} comes with {package}, which the workflow lacks")

    def test_a_package_left_out_is_seen(self):
        """Without make in its list, the workflow's packages do not bring it."""
        packages = workflow_packages() - {"make"}
        self.assertNotIn(owner("make"), with_dependencies(packages))


def main():
    global SOURCE
    [SOURCE] = take_paths(1)
    unittest.main(verbosity=2)


if __name__ == "__main__":
    main()
