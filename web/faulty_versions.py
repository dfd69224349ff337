#!/usr/bin/env python3
"""Writes the web build's faulty versions of the list's InsertList: each one
classic student error, made by one small edit of the real code, for the
page's exercises that have a student find the fault.

SOURCE (seq_list.cpp) is read as the compiler reads it (COMPILER -Xclang
-ast-dump=json -fsyntax-only FLAG... SOURCE). For each fault, OUT_DIR gets
a copy of SOURCE, NAME.cpp, in which InsertList is renamed to the fault's
own function and edited, and every other function's lines are blank: each
version keeps InsertList's lines, so that its probes and its stores' lines
(line_probes.py, program_source.py) are the real one's, edit for edit.
An edit names the node of the AST it changes and the text it expects
there; where the text is another, the source has changed, and the version
is refused.

With --ids it prints the faults' ids and nothing else; with --none it writes
an empty table and a header of no versions.

TABLE is JSON, a list of the versions: {id, function, of, parameters,
line (the line the edit is on), first, last (the function's lines),
source (those lines' text, under the operation's own name), words: {zh,
en}: {name, what}}, what each does wrong in both languages. HEADER
declares the versions' functions and the table the program hands the page
(src/list_operations_web.h).
"""

import argparse
import json
import os
import subprocess
import sys

from line_probes import end_offset, main_file_functions, offset

# Each fault: its id, its function's name in the program (not shown to
# the student), its edits of InsertList as (node, text there, text put in
# its place), and what it does wrong.
FAULTS = [
    {
        "id": "front",
        "function": "InsertListShiftedFromTheFront",
        "edits": [("loop start", "L.length", "index"),
                  ("loop test", "slot >= index", "slot <= L.length"),
                  ("loop step", "--slot", "++slot")],
        "words": {
            "zh": {"name": "从前往后移",
                   "what": "循环从位置 index 往后走：每个元素还没移走，就被前一个元素覆盖了"},
            "en": {"name": "shifts from the front",
                   "what": "the loop runs up from the position: each element is overwritten by "
                           "the one before it before it has moved on"},
        },
    },
    {
        "id": "bound",
        "function": "InsertListMovingOneTooFew",
        "edits": [("loop test", "slot >= index", "slot > index")],
        "words": {
            "zh": {"name": "少移一个",
                   "what": "循环的条件写成了 slot > index："
                           "位置 index 上的元素没有向后移，就被新元素盖住了"},
            "en": {"name": "moves one too few",
                   "what": "the loop's test is slot > index: the element at the position is not "
                           "moved before the new one overwrites it"},
        },
    },
    {
        "id": "length",
        "function": "InsertListForgettingTheLength",
        "edits": [("length step", "++L.length;", "")],
        "words": {
            "zh": {"name": "忘了加 length",
                   "what": "插入以后没有把 length 加 1：表不把多出来的元素算在内"},
            "en": {"name": "forgets the length",
                   "what": "the length is not increased: the list does not count the element "
                           "it gained"},
        },
    },
    {
        "id": "zero",
        "function": "InsertListAtTheZeroBasedIndex",
        "edits": [("stored slot", "index - 1", "index")],
        "words": {
            "zh": {"name": "位置当成了下标",
                   "what": "e 存进了 L.data[index]：位置从 1 数起，位置 index 在 L.data[index - 1]"},
            "en": {"name": "takes the position for the index",
                   "what": "e is stored in L.data[index]: positions count from 1, and position "
                           "index is L.data[index - 1]"},
        },
    },
]
OPERATION = "InsertList"
PARAMETERS = "index e"


def fail(message):
    sys.exit(f"faulty_versions.py: {message}")


def span(node):
    return offset(node["range"]["begin"]), end_offset(node["range"]["end"])


def functions_of(ast, source):
    """The function definitions of `source`, as (decl, begin, end): their
    whole text, from the return type to the closing brace."""
    return [(decl, *span(decl)) for decl, _ in main_file_functions(ast, source)]


def nodes(function):
    """The nodes of InsertList that the edits name, each as (begin, end)."""
    [body] = [c for c in function.get("inner", []) if c.get("kind") == "CompoundStmt"]
    statements = body.get("inner", [])
    found = {}
    loops = [s for s in statements if s.get("kind") == "ForStmt"]
    if len(loops) == 1:
        start, _, test, step, _ = loops[0]["inner"]
        declared = start.get("inner", [{}])[0].get("inner", [])
        if declared:
            found["loop start"] = span(declared[0])
        found["loop test"] = span(test)
        found["loop step"] = span(step)
    # The first of each, after the loop: the store of e, and the length's step.
    for statement in statements:
        if statement.get("kind") == "UnaryOperator" and statement.get("opcode") == "++":
            begin, end = span(statement)
            found.setdefault("length step", (begin, end + 1))  # with its semicolon
        if statement.get("kind") == "BinaryOperator" and statement.get("opcode") == "=":
            target = statement["inner"][0]
            if target.get("kind") == "ArraySubscriptExpr":
                found.setdefault("stored slot", span(target["inner"][1]))
    return found


def version(text, functions, fault):
    """The copy of the source for `fault`: its InsertList edited and
    renamed, the other functions' lines blank; and the edit's line."""
    [(function, begin, end)] = [f for f in functions if f[0]["name"] == OPERATION]
    located = nodes(function)
    edits = []
    for node, expected, put in fault["edits"]:
        if node not in located:
            fail(f"{fault['id']}: InsertList has no {node} to edit: the source has changed")
        at, to = located[node]
        if text[at:to] != expected:
            fail(f"{fault['id']}: InsertList's {node} is {text[at:to]!r}, not {expected!r}: "
                 "the source has changed")
        edits.append((at, to, put))
    name_at = offset(function["loc"])
    edits.append((name_at, name_at + len(OPERATION), fault["function"]))
    lines = {text.count("\n", 0, at) + 1 for at, _, _ in edits[:-1]}
    if len(lines) != 1:
        fail(f"{fault['id']}: its edits are on more than one line")
    for other, other_begin, other_end in functions:
        if other is not function:
            blank = "".join(c if c == "\n" else "" for c in text[other_begin:other_end])
            edits.append((other_begin, other_end, blank))
    edited = text
    for at, to, put in sorted(edits, reverse=True):
        edited = edited[:at] + put + edited[to:]
    first, last = text.count("\n", 0, begin) + 1, text.count("\n", 0, end) + 1
    return edited, lines.pop(), first, last


def header(faults):
    declared = "".join(f"int {f['function']}(ArrayList& L, int index, int e);\n" for f in faults)
    rows = "".join(f'    FaultyVersion{{"{f["function"]}", "{PARAMETERS}", &{f["function"]}}},\n'
                   for f in faults)
    return f"""// Written by web/faulty_versions.py: the faulty versions of {OPERATION}, each
// in a file of its own, and the table the program hands the page after its
// operations.
#ifndef SEQLIST_FAULTY_VERSIONS_WEB_H
#define SEQLIST_FAULTY_VERSIONS_WEB_H

#include <array>

#include "seq_list.h"

{declared}
struct FaultyVersion {{
  const char* name;
  const char* parameters;
  int (*function)(ArrayList& L, int index, int e);
}};

inline constexpr std::array<FaultyVersion, {len(faults)}> kFaultyVersions = {{
{rows}}};

inline constexpr int kFaultyVersionCount = static_cast<int>(kFaultyVersions.size());

#endif
"""


def arguments():
    parser = argparse.ArgumentParser(
        prog="faulty_versions.py", description=__doc__,
        usage="%(prog)s [--ids | --none] SOURCE OUT_DIR TABLE HEADER -- COMPILER [FLAG...]",
        formatter_class=argparse.RawDescriptionHelpFormatter)
    if "--ids" in sys.argv[1:]:
        print(";".join(f["id"] for f in FAULTS))  # for the build, as a CMake list
        sys.exit(0)
    parser.add_argument("--none", action="store_true",
                        help="write no versions: an empty table and header")
    parser.add_argument("source", metavar="SOURCE", help="seq_list.cpp")
    parser.add_argument("out_dir", metavar="OUT_DIR", help="where the versions go")
    parser.add_argument("table", metavar="TABLE", help="the table of the versions, written")
    parser.add_argument("header", metavar="HEADER", help="their declarations, written")
    parser.add_argument("compiler", metavar="COMPILER", nargs="+",
                        help="the compiler, and the flags it reads the source with")
    return parser.parse_args()


def main():
    args = arguments()
    os.makedirs(args.out_dir, exist_ok=True)
    if args.none:
        with open(args.table, "w", encoding="utf-8") as f:
            f.write("[]")
        with open(args.header, "w", encoding="utf-8") as f:
            f.write(header([]))
        return
    with open(args.source, encoding="utf-8") as f:
        text = f.read()
    dump = subprocess.run([*args.compiler, "-Xclang", "-ast-dump=json", "-fsyntax-only",
                           args.source], check=True, capture_output=True).stdout
    functions = functions_of(json.loads(dump), args.source)
    if not any(f[0]["name"] == OPERATION for f in functions):
        fail(f"{args.source} defines no {OPERATION}")
    table = []
    source_lines = text.split("\n")
    for fault in FAULTS:
        edited, line, first, last = version(text, functions, fault)
        with open(os.path.join(args.out_dir, f"{fault['id']}.cpp"), "w", encoding="utf-8") as f:
            f.write(edited)
        table.append({"id": fault["id"], "function": fault["function"], "of": OPERATION,
                      "parameters": PARAMETERS, "line": line, "first": first, "last": last,
                      # As the student sees it: under the operation's own name.
                      "source": "\n".join(edited.split("\n")[first - 1:last]).replace(
                          fault["function"], OPERATION, 1),
                      "words": fault["words"]})
        if len(edited.split("\n")) != len(source_lines):
            fail(f"{fault['id']}: its lines moved")
    with open(args.table, "w", encoding="utf-8") as f:
        json.dump(table, f, ensure_ascii=False)
    with open(args.header, "w", encoding="utf-8") as f:
        f.write(header(FAULTS))


if __name__ == "__main__":
    main()
