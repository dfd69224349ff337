#!/usr/bin/env python3
"""Writes the page's table of the program: the list's sources, where their
stores are, and their lines.

LIST_SOURCE is seq_list.cpp and DRIVER_SOURCE demonstration.cpp, whose
texts the page shows, with the lines of each faulty version of FAULTS
(faulty_versions.py), whose stores are read as LIST_SOURCE's are; PROBES
is the table of their line probes (line_probes.py). OBJECT... are the web
build's objects of the program, of which the one compiled from LIST_SOURCE
(or from its copy with the probes, of the same name and the same lines) is
read, with OBJDUMP (llvm-objdump), as the compiler made it: with a
callback at the start of each basic block (its guard: the function's guard array and an index in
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


def compact_probes(probes):
    """The probes as the page's table holds them, for its weight: each
    [line, its function's place in "probed", its locals blank-separated,
    and for a test or a guard its kind, its body's lines and a guard's
    condition]; web/program_table.js makes them whole again."""
    functions = list(dict.fromkeys(p["function"] for p in probes))
    rows = []
    for p in probes:
        row = [p["line"], functions.index(p["function"]), " ".join(p["locals"])]
        if "kind" in p:
            row += [p["kind"], *p["body"], p.get("condition", "")]
        rows.append(row)
    return {"probed": functions, "probes": rows}


def stores_of(objdump, objects, name, fail):
    """The stores of the operations that the object of source `name`,
    among `objects`, defines (store_lines)."""
    found = [o for o in objects if os.path.basename(o).startswith(name + ".")]
    if len(found) != 1:
        fail(f"no one OBJECT of {name} among those given")
    disassembly = subprocess.run([objdump, "-d", "-r", "-l", found[0]], check=True,
                                 capture_output=True, text=True).stdout
    stores = store_lines(disassembly, name)
    if not any(any(blocks) for blocks in stores.values()):
        sys.exit(f"program_source.py: no stores found in {name}: was the object compiled with "
                 "-fsanitize-coverage=trace-pc-guard,trace-stores?")
    return stores


def main():
    parser = argparse.ArgumentParser(prog="program_source.py", description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("output", metavar="OUTPUT", help="the table written, program_source.js")
    parser.add_argument("probes", metavar="PROBES", help="the table of the line probes")
    parser.add_argument("source", metavar="LIST_SOURCE", help="seq_list.cpp")
    parser.add_argument("driver", metavar="DRIVER_SOURCE", help="demonstration.cpp")
    parser.add_argument("objdump", metavar="OBJDUMP", help="llvm-objdump")
    parser.add_argument("objects", metavar="OBJECT", nargs="+", help="the program's objects")
    parser.add_argument("--faults", metavar="FAULTS", required=True,
                        help="the table of the faulty versions (faulty_versions.py)")
    args = parser.parse_args()
    with open(args.faults, encoding="utf-8") as f:
        faults = json.load(f)
    stores = stores_of(args.objdump, args.objects, os.path.basename(args.source), parser.error)
    for fault in faults:
        stores.update(stores_of(args.objdump, args.objects, fault["id"] + ".cpp", parser.error))
    sources = []
    for path in (args.source, args.driver):
        with open(path, encoding="utf-8") as f:
            sources.append({"file": os.path.basename(path), "text": f.read()})
    # Each faulty version's lines, shown in the list's source's place while
    # one of its calls is stepped through: as the list's own but for the
    # line its edit is on, which the page puts in (web/program_table.js).
    for place, fault in enumerate(faults, start=1):
        edited = fault["source"].split("\n")[fault["line"] - fault["first"]]
        sources.insert(place, {"file": fault["id"] + ".cpp", "shown": sources[0]["file"],
                               "fault": fault["id"], "first": fault["first"],
                               "last": fault["last"], "line": fault["line"], "text": edited})
    with open(args.probes, encoding="utf-8") as f:
        lines = json.load(f)
    # A version's frames are shown as the list's source's, not its own file's.
    for fault in faults:
        lines["functions"][fault["function"]]["shown"] = sources[0]["file"]
    faults = [{k: fault[k] for k in ("id", "function", "of", "line", "words")} for fault in faults]
    table = {"sources": sources, "stores": stores, "faults": faults,
             "functions": lines["functions"], **compact_probes(lines["probes"])}
    with open(args.output, "w", encoding="utf-8") as f:
        f.write("// The list's sources, the line of each store of each of its blocks, the\n"
                "// line probes and the faulty versions, written by the web build\n"
                "// (web/program_source.py).\n"
                "export const PROGRAM_SOURCE = "
                + json.dumps(table, ensure_ascii=False, separators=(",", ":")) + ";\n")


if __name__ == "__main__":
    main()
