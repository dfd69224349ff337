#!/usr/bin/env python3
"""Writes the page's table of the program: the list's sources, where their
stores are, and their lines.

LIST_SOURCE is seq_list.cpp and DRIVER_SOURCE demonstration.cpp, whose
texts the page shows; PROBES is the table of their line probes
(line_probes.py). OBJECT... are the web build's objects of the program, of
which the one compiled from LIST_SOURCE (or from its copy with the
probes, of the same name and the same lines) is read, with OBJDUMP
(llvm-objdump), as the compiler made it: with a callback at the start of
each basic block (its guard: the function's guard array and an index in
it) and one before each 4-byte store, and with its line table (-g, which
changes no code). For each of the list's operations, and each of its
blocks in guard order, OUTPUT lists the source line of every store the
block makes, in order (0 for a store of code from another file, a header's
inline function, say). The operations are the object's functions named by
a plain mangled name (_Z8InitListR9ArrayList is InitList), as each of the
list's operations is. At run time the page sees which block runs and
counts the stores in it, so it knows the line of each store it records.
"""

import argparse
import json
import os
import re
import subprocess
import sys

# A function of the object: of its name, the identifier that the Itanium
# mangling spells after its length (_Z8InitList... is InitList); functions
# in a namespace or a class (_ZN...), the library's, have none.
FUNCTION = re.compile(r"^[0-9a-f]+ <(?:_Z(\d+)(\w+)|\w+)>:$")
LOCATION = re.compile(r"^; (.+):(\d+)$")
GUARD = re.compile(r"R_WASM_MEMORY_ADDR_SLEB\s+\S*__sancov_gen_\S*\+(\d+)$")
BLOCK_CALL = re.compile(r"R_WASM_FUNCTION_INDEX_LEB\s+__sanitizer_cov_trace_pc_guard\+0$")
STORE_CALL = re.compile(r"R_WASM_FUNCTION_INDEX_LEB\s+__sanitizer_cov_store4\+0$")


def store_lines(disassembly, source_name):
    """{operation: [[line of each store] for each block, by guard index]}"""
    table = {}
    blocks = None
    line = 0
    guard = None
    for text in disassembly.splitlines():
        text = text.strip()
        function = FUNCTION.match(text)
        if function:
            length, rest = function.groups()
            name = rest[:int(length)] if length else None
            blocks = table.setdefault(name, {}) if name else None
            line = 0
            continue
        location = LOCATION.match(text)
        if location:
            line = int(location.group(2)) if location.group(1).endswith("/" + source_name) else 0
            continue
        if blocks is None:
            continue
        found = GUARD.search(text)
        if found:
            guard = int(found.group(1)) // 4
        elif BLOCK_CALL.search(text):
            current = blocks.setdefault(guard, [])
        elif STORE_CALL.search(text):
            current.append(line)
    return {name: [blocks.get(i, []) for i in range(max(blocks, default=-1) + 1)]
            for name, blocks in table.items()}


def main():
    parser = argparse.ArgumentParser(prog="program_source.py", description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("output", metavar="OUTPUT", help="the table written, program_source.js")
    parser.add_argument("probes", metavar="PROBES", help="the table of the line probes")
    parser.add_argument("source", metavar="LIST_SOURCE", help="seq_list.cpp")
    parser.add_argument("driver", metavar="DRIVER_SOURCE", help="demonstration.cpp")
    parser.add_argument("objdump", metavar="OBJDUMP", help="llvm-objdump")
    parser.add_argument("objects", metavar="OBJECT", nargs="+", help="the program's objects")
    args = parser.parse_args()
    output, probes, source, driver, objdump = (args.output, args.probes, args.source, args.driver,
                                               args.objdump)
    name = os.path.basename(source)
    found = [o for o in args.objects if os.path.basename(o).startswith(name + ".")]
    if len(found) != 1:
        parser.error(f"no one OBJECT of {name} among those given")
    [obj] = found
    disassembly = subprocess.run([objdump, "-d", "-r", "-l", obj], check=True,
                                 capture_output=True, text=True).stdout
    stores = store_lines(disassembly, name)
    if not any(any(blocks) for blocks in stores.values()):
        sys.exit("program_source.py: no stores found: was the object compiled with "
                 "-fsanitize-coverage=trace-pc-guard,trace-stores?")
    sources = []
    for path in (source, driver):
        with open(path, encoding="utf-8") as f:
            sources.append({"file": os.path.basename(path), "text": f.read()})
    with open(probes, encoding="utf-8") as f:
        lines = json.load(f)
    table = {"sources": sources, "stores": stores, **lines}
    with open(output, "w", encoding="utf-8") as f:
        f.write("// The list's sources, the line of each store of each of its blocks, and\n"
                "// the line probes, written by the web build (web/program_source.py).\n"
                "export const PROGRAM_SOURCE = "
                + json.dumps(table, ensure_ascii=False, separators=(",", ":")) + ";\n")


if __name__ == "__main__":
    main()
