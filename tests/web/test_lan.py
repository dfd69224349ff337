"""scripts/web --lan, as a teacher serves the page to a classroom: it builds
the page, serves it on the machine's network address as well as on
127.0.0.1, and prints the address to give the students, where the page
answers.

Usage: test_lan.py SOURCE_DIR
"""

import os
import re
import signal
import subprocess
import unittest
import urllib.request

from arguments import take_paths
from serve_site import network_address
from waiting import wait_until

SOURCE = None
# The first build of the page may take a while.
BUILD_SECONDS = 900


class LanTest(unittest.TestCase):
    def test_the_page_is_served_on_the_network_address(self):
        if network_address() is None:
            self.skipTest("this machine has no network address but loopback")
        server = subprocess.Popen([os.path.join(SOURCE, "scripts", "web"), "--lan", "0"],
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                  start_new_session=True)
        self.addCleanup(server.wait)
        self.addCleanup(self.stop, server)
        said = []

        def address_given():
            line = server.stdout.readline()
            said.append(line)
            return re.search(r"For the class: (http://\S+/)", line) or server.poll() is not None

        found = wait_until(address_given, lambda: "".join(said), timeout=BUILD_SECONDS, interval=0)
        if getattr(found, "group", None) is None:
            # It ended without serving: all it said, the build's log among it.
            self.fail("".join(said) + server.stdout.read())
        address = found.group(1)
        self.assertFalse(address.startswith("http://127."), address)
        with urllib.request.urlopen(address + "index.html", timeout=30) as response:
            page = response.read().decode("utf-8")
        self.assertIn("<title>seqlist", page)

    @staticmethod
    def stop(server):
        try:
            os.killpg(server.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass  # it has ended already


if __name__ == "__main__":
    [SOURCE] = take_paths(1)
    unittest.main(verbosity=2)
