#!/usr/bin/env python3
"""Serves a folder of static files on 127.0.0.1 and prints the address.

Without PORT, 8000 is tried first, then any free port. Nothing but the
folder is served, and only to this machine.
"""

import argparse
import functools
import http.server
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
    """`folder` served on 127.0.0.1 from a thread of its own."""

    def __init__(self, folder, port=0, quiet=True):
        handler = functools.partial(
            QuietHandler if quiet else SiteHandler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
        self.origin = f"http://127.0.0.1:{self.httpd.server_address[1]}"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def main():
    parser = argparse.ArgumentParser(prog="serve_site.py", description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder", metavar="FOLDER", help="the folder to serve")
    parser.add_argument("port", metavar="PORT", type=int, nargs="?", help="the port to serve on")
    args = parser.parse_args()
    folder = args.folder
    if args.port is not None:
        server = SiteServer(folder, args.port, quiet=False)
    else:
        try:
            server = SiteServer(folder, PREFERRED_PORT, quiet=False)
        except OSError:
            server = SiteServer(folder, 0, quiet=False)
    print(f"Serving {folder} at {server.origin}/ (Ctrl-C ends it)", flush=True)
    try:
        server.thread.join()
    except KeyboardInterrupt:
        server.stop()


if __name__ == "__main__":
    main()
