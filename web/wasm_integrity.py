#!/usr/bin/env python3
"""Writes the module that names the program's WebAssembly's integrity, with
which the page fetches it (program.js): a page runs only the WebAssembly of
its own build, whatever a cache holds.

usage: wasm_integrity.py OUTPUT WASM
"""

import sys

from site_file import integrity


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[4])
    output, wasm = sys.argv[1:3]
    with open(output, "w", encoding="utf-8") as f:
        f.write("// The program's WebAssembly's integrity, written by the web build\n"
                "// (web/wasm_integrity.py).\n"
                f'export const WASM_INTEGRITY = "{integrity(wasm)}";\n')


if __name__ == "__main__":
    main()
