#!/usr/bin/env python3
"""Writes the web build's copies of the list's sources with a probe at each
line that runs, and the table of the probes, for the page's line stepper.

Each SOURCE is read as the compiler reads it (COMPILER -Xclang -ast-dump=json
-fsyntax-only FLAG... SOURCE), and OUT_DIR gets a copy of it, of the same
name, with a call of PortLine (src/line_probe_web.h) put in:

- with --lines: before each statement of each function that SOURCE
  defines, and inside the condition of each loop, so that the page sees
  every line about to run and each test of a loop;
- with --calls: before each statement of SOURCE's functions that calls a
  function that a --lines SOURCE defines (the driver's calls of the list's
  operations).

A probe takes its number and the values of the ints in scope there, by
value: int parameters and locals, and for a std::optional<int> whether it
holds a value and the value (0 where none). Nothing is put on a line of its
own, so every line keeps its number, and no probe reads a local before it
is initialised (a local without an initialiser is refused). A statement
that is the body of an if or a loop without braces is refused too, since a
probe before it would change what the body is.

TABLE is JSON: {"probes": [{line, function, locals, kind, body} ...],
"functions": {name: {file, list: {name, byReference} or null}}}; a probe's
number is its place in "probes", its file its function's, and its values
come in the order of its locals, each an int's name, or an optional's name
and "?", which takes two values. A probe of a statement has no kind; one
of a loop's condition has the kind "test", of an if whose body returns (a
refusal) "guard", and both have the [first, last] lines of the body they
decide on as their body; a guard has its condition too, as the source
spells it.
"""

import argparse
import json
import os
import re
import subprocess
import sys

# The most values a probe takes (PortLine's parameters after the number).
VALUES = 6
INT = re.compile(r"^(const )?int$")
OPTIONAL_INT = re.compile(r"^(const )?std::optional<int>$")
LIST = re.compile(r"^(const )?ArrayList( &)?$")
LOOPS = {"ForStmt": 2, "WhileStmt": 0}  # the place of each loop's condition among its children
BODIES = {"IfStmt", "ForStmt", "WhileStmt", "DoStmt"}


def fail(message):
    sys.exit(f"line_probes.py: {message}")


def walk(node):
    """Every object of the dump under `node`, `node` included, in the dump's
    order."""
    stack = [node]
    while stack:
        x = stack.pop()
        if isinstance(x, dict):
            yield x
            stack.extend(reversed(list(x.values())))
        elif isinstance(x, list):
            stack.extend(reversed(x))


def main_file_functions(ast, source):
    """The function definitions of `source` in `ast`, in order. The dump
    writes a location's file only where it differs from the location
    written before it, so the file of each is followed in the dump's order."""
    current = None
    found = []

    def follow(node):
        nonlocal current
        for x in walk(node):
            if "offset" in x and "file" in x:
                current = x["file"]

    for decl in ast.get("inner", []):
        follow(decl.get("loc", {}))
        here = current
        follow({k: v for k, v in decl.items() if k != "loc"})
        body = [c for c in decl.get("inner", []) if c.get("kind") == "CompoundStmt"]
        if decl.get("kind") == "FunctionDecl" and body and here and \
                os.path.realpath(here) == os.path.realpath(source):
            found.append((decl, body[0]))
    return found


def offset(location):
    return location.get("expansionLoc", location)["offset"]


def end_offset(location):
    location = location.get("expansionLoc", location)
    return location["offset"] + location["tokLen"]


def typed(decl):
    qual = decl["type"]["qualType"]
    if INT.match(qual):
        return "int"
    if OPTIONAL_INT.match(qual):
        return "optional"
    return None


def calls_into(node, names):
    """Whether `node` calls one of the functions named `names`."""
    return any(x.get("kind") == "DeclRefExpr" and
               x.get("referencedDecl", {}).get("kind") == "FunctionDecl" and
               x["referencedDecl"].get("name") in names for x in walk(node))


class Probes:
    """The probes of every source: their table, and the functions that the
    sources define."""

    def __init__(self):
        self.probes = []
        self.functions = {}

    def probe(self, file, line, function, kind, scope, body=None, condition=None):
        """A probe of `kind` on `line` of `file`, with the ints of `scope`,
        the lines of the body it decides on where it is a loop's test or a
        guard, and a guard's condition: returns its call, as C++."""
        number = len(self.probes)
        values = []
        for name, kind_of in scope:
            values += [f"{name}.has_value()", f"{name}.value_or(0)"] if kind_of == "optional" \
                else [name]
        if len(values) > VALUES:
            fail(f"{file}:{line}: more than {VALUES} values in scope")
        values += ["0"] * (VALUES - len(values))
        probe = {"line": line, "function": function,
                 "locals": [n + ("?" if t == "optional" else "") for n, t in scope]}
        if kind != "statement":
            probe["kind"] = kind
            probe["body"] = body
        if condition:
            probe["condition"] = condition
        self.probes.append(probe)
        return f"PortLine({number}, {', '.join(values)})"


class Copy:
    """One source's copy with its probes in: the function bodies of the
    source are walked statement by statement, each probe put in as an edit
    of the text at its offset, and the edits applied from the end."""

    def __init__(self, probes, path, mode, operations):
        with open(path, encoding="utf-8") as f:
            self.text = f.read()
        self.probes = probes
        self.file = os.path.basename(path)
        self.mode = mode
        self.operations = operations  # the functions that --lines sources define
        self.edits = []  # (offset, text to put there)

    def line(self, node):
        return self.text.count("\n", 0, offset(node["range"]["begin"])) + 1

    def lines_of(self, node):
        return [self.line(node), self.text.count("\n", 0, offset(node["range"]["end"])) + 1]

    def put(self, at, code):
        self.edits.append((at, code))

    def function(self, decl, body):
        """A function the source defines: its entry in the table, and the
        probes of its body; with --lines, it is one of the operations."""
        name = decl["name"]
        params = [c for c in decl.get("inner", []) if c.get("kind") == "ParmVarDecl"]
        lists = [p for p in params if LIST.match(p["type"]["qualType"])]
        self.probes.functions[name] = {
            "file": self.file,
            "list": {"name": lists[0]["name"],
                     "byReference": lists[0]["type"]["qualType"].endswith("&")}
            if lists else None}
        if self.mode == "lines":
            self.operations.add(name)
        self.statements(body, name, [(p["name"], typed(p)) for p in params if typed(p)])

    def statements(self, block, function, scope):
        """The statements of a block, each probed before it where the mode
        asks for it, with the ints in scope there: a local declared in the
        block is in scope from the statement after its declaration."""
        local = list(scope)
        for statement in block.get("inner", []):
            if statement.get("kind") == "NullStmt":
                continue
            if self.mode == "lines" or calls_into(statement, self.operations):
                guarded, condition = self.guard(statement)
                call = self.probes.probe(self.file, self.line(statement), function,
                                         "guard" if guarded else "statement", local, guarded,
                                         condition)
                self.put(offset(statement["range"]["begin"]), call + "; ")
            self.inner(statement, function, local)
            if statement.get("kind") == "DeclStmt":
                local += self.declared(statement)

    def declared(self, statement):
        """The ints that a declaration brings into scope, each initialised."""
        ints = []
        for decl in statement.get("inner", []):
            if decl.get("kind") != "VarDecl" or not typed(decl):
                continue
            if "init" not in decl:
                line = self.text.count("\n", 0, offset(decl["loc"])) + 1
                fail(f"{self.file}:{line}: {decl['name']} has no initialiser")
            ints.append((decl["name"], typed(decl)))
        return ints

    def guard(self, statement):
        """The lines of an if's body that returns (a refusal), and the if's
        condition as the source spells it; (None, None) for any other
        statement."""
        if statement.get("kind") != "IfStmt":
            return None, None
        condition, body = statement["inner"][:2]
        if not any(s.get("kind") == "ReturnStmt" for s in body.get("inner", [])):
            return None, None
        spelled = self.text[offset(condition["range"]["begin"]):
                            end_offset(condition["range"]["end"])]
        return self.lines_of(body), " ".join(spelled.split())

    def inner(self, statement, function, scope):
        """The statements inside `statement`: a block's, or the bodies of an
        if or a loop, with a loop's own variable in scope, and with --lines
        a probe inside a loop's condition, at each of its tests."""
        kind = statement.get("kind")
        children = statement.get("inner", [])
        if kind == "CompoundStmt":
            self.statements(statement, function, scope)
            return
        if kind not in BODIES:
            return
        line = self.line(statement)
        if kind == "DoStmt" or statement.get("hasInit") or statement.get("hasVar"):
            fail(f"{self.file}:{line}: a do loop, or a declaration in a condition, is not stepped")
        scope = list(scope)
        if kind == "ForStmt" and children[0].get("kind") == "DeclStmt":
            scope += [(d["name"], typed(d)) for d in children[0].get("inner", [])
                      if d.get("kind") == "VarDecl" and typed(d)]
        for body in children[1:] if kind == "IfStmt" else children[-1:]:
            if body.get("kind") != "CompoundStmt":
                fail(f"{self.file}:{line}: a body without braces (else if included)")
            self.statements(body, function, scope)
        condition = children[LOOPS[kind]] if kind in LOOPS else None
        if condition and self.mode == "lines":
            test = self.probes.probe(self.file, self.line(condition), function, "test", scope,
                                     self.lines_of(children[-1]))
            self.put(offset(condition["range"]["begin"]), f"({test}, ")
            self.put(end_offset(condition["range"]["end"]), ")")

    def probed(self):
        """The text with every probe in."""
        text = self.text
        for at, code in sorted(self.edits, key=lambda e: e[0], reverse=True):
            text = text[:at] + code + text[at:]
        return text


def arguments():
    parser = argparse.ArgumentParser(
        prog="line_probes.py", description=__doc__,
        usage="%(prog)s OUT_DIR TABLE --lines SOURCE... [--calls SOURCE...] -- COMPILER [FLAG...]",
        formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out_dir", metavar="OUT_DIR", help="where the copies go")
    parser.add_argument("table", metavar="TABLE", help="the table of the probes, written")
    parser.add_argument("--lines", metavar="SOURCE", nargs="+", action="extend", default=[],
                        help="sources whose every line that runs is probed")
    parser.add_argument("--calls", metavar="SOURCE", nargs="+", action="extend", default=[],
                        help="sources whose calls of the --lines sources' functions are probed")
    parser.add_argument("compiler", metavar="COMPILER", nargs="+",
                        help="the compiler, and the flags it reads the sources with")
    args = parser.parse_args()
    if not args.lines:
        parser.error("no --lines SOURCE")
    return args


def main():
    args = arguments()
    probes = Probes()
    operations = set()
    os.makedirs(args.out_dir, exist_ok=True)
    for mode, paths in (("lines", args.lines), ("calls", args.calls)):
        for path in paths:
            dump = subprocess.run([*args.compiler, "-Xclang", "-ast-dump=json", "-fsyntax-only",
                                   path], check=True, capture_output=True).stdout
            copy = Copy(probes, path, mode, operations)
            for decl, body in main_file_functions(json.loads(dump), path):
                copy.function(decl, body)
            with open(os.path.join(args.out_dir, os.path.basename(path)), "w",
                      encoding="utf-8") as f:
                f.write(copy.probed())
    with open(args.table, "w", encoding="utf-8") as f:
        json.dump({"probes": probes.probes, "functions": probes.functions}, f)


if __name__ == "__main__":
    main()
