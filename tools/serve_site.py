#!/usr/bin/env python3
"""Serves a folder of static files on 127.0.0.1 and prints the address.

Without PORT, 8000 is tried first, then any free port. Nothing but the
folder is served, and only to this machine; with --lan, to the machine's
network too (a classroom's), and the address to give the students is
printed, the machine's own on its network.
"""

import argparse
import functools
import http.server
import socket
import threading

PREFERRED_PORT = 8000


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    """The site's files, each with the type a browser wants for it."""

    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json"}


class QuietHandler(SiteHandler):
    def log_message(self, *args):
        pass


class SiteServer:
    """`folder` served on 127.0.0.1 (or, `lan`, on every address of the
    machine's) from a thread of its own."""

    def __init__(self, folder, port=0, quiet=True, lan=False):
        handler = functools.partial(
            QuietHandler if quiet else SiteHandler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("0.0.0.0" if lan else "127.0.0.1", port),
                                                     handler)
        self.port = self.httpd.server_address[1]
        self.origin = f"http://127.0.0.1:{self.port}"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def network_address():
    """The machine's address on its network, the one its default route goes
    out from (a UDP socket connected to a documentation address sends
    nothing), or None where it has none but loopback."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
        try:
            probe.connect(("192.0.2.1", 9))
            address = probe.getsockname()[0]
        except OSError:
            return None
    return None if address.startswith("127.") or address == "0.0.0.0" else address


def main():
    parser = argparse.ArgumentParser(prog="serve_site.py", description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder", metavar="FOLDER", help="the folder to serve")
    parser.add_argument("port", metavar="PORT", type=int, nargs="?", help="the port to serve on")
    parser.add_argument("--lan", action="store_true",
                        help="serve the machine's network too, and print the address to give")
    args = parser.parse_intermixed_args()  # FOLDER --lan PORT, as scripts/web passes them
    folder = args.folder
    if args.port is not None:
        server = SiteServer(folder, args.port, quiet=False, lan=args.lan)
    else:
        try:
            server = SiteServer(folder, PREFERRED_PORT, quiet=False, lan=args.lan)
        except OSError:
            server = SiteServer(folder, 0, quiet=False, lan=args.lan)
    print(f"Serving {folder} at {server.origin}/ (Ctrl-C ends it)", flush=True)
    if args.lan:
        address = network_address()
        if address:
            print(f"For the class: http://{address}:{server.port}/", flush=True)
        else:
            print("This machine has no network address but its own (127.0.0.1).", flush=True)
    try:
        server.thread.join()
    except KeyboardInterrupt:
        server.stop()


if __name__ == "__main__":
    main()
