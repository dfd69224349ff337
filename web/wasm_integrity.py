#!/usr/bin/env python3
"""Writes the module that names the program's WebAssembly's integrity, with
which the page fetches it (program.js): a page runs only the WebAssembly of
its own build, whatever a cache holds.
"""

import argparse

from site_file import integrity


def main():
    parser = argparse.ArgumentParser(prog="wasm_integrity.py", description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("output", metavar="OUTPUT", help="the module written")
    parser.add_argument("wasm", metavar="WASM", help="the program's seqlist.wasm")
    args = parser.parse_args()
    output, wasm = args.output, args.wasm
    with open(output, "w", encoding="utf-8") as f:
        f.write("// The program's WebAssembly's integrity, written by the web build\n"
                "// (web/wasm_integrity.py).\n"
                f'export const WASM_INTEGRITY = "{integrity(wasm)}";\n')


if __name__ == "__main__":
    main()
