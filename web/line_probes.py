#!/usr/bin/env python3
"""Writes the web build's copies of the list's sources with a probe at each
line that runs, and the table of the probes, for the page's line stepper.

usage: line_probes.py OUT_DIR TABLE COMPILER [FLAG...] -- SOURCE MODE [SOURCE MODE...]

Each SOURCE is read as the compiler reads it (COMPILER -Xclang -ast-dump=json
-fsyntax-only FLAG... SOURCE), and OUT_DIR gets a copy of it, of the same
name, with a call of PortLine (src/line_probe_web.h) put in:

- MODE "lines": before each statement of each function that SOURCE
  defines, and inside the condition of each loop, so that the page sees
  every line about to run and each test of a loop;
- MODE "calls": before each statement of SOURCE's functions that calls a
  function that a "lines" SOURCE defines (the driver's calls of the list's
  operations). The "lines" SOURCEs come first.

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
decide on as their body.
"""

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


def main_file_functions(ast, source):
    """The function definitions of `source` in `ast`, in order. The dump
    writes a location's file only where it differs from the location
    written before it, so the file of each is followed in the dump's order."""
    current = None
    found = []

    def follow(node):
        nonlocal current
        stack = [node]
        while stack:
            x = stack.pop()
            if isinstance(x, dict):
                if "offset" in x and "file" in x:
                    current = x["file"]
                stack.extend(reversed(list(x.values())))
            elif isinstance(x, list):
                stack.extend(reversed(x))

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
    stack = [node]
    while stack:
        x = stack.pop()
        if isinstance(x, dict):
            decl = x.get("referencedDecl")
            if x.get("kind") == "DeclRefExpr" and decl and decl.get("kind") == "FunctionDecl" \
                    and decl.get("name") in names:
                return True
            stack.extend(x.get("inner", []))
    return False


class Probes:
    """The probes of every source, and what each source gets put in."""

    def __init__(self):
        self.probes = []
        self.functions = {}

    def probe(self, file, text, at, function, kind, scope, body=None):
        """A probe of `kind` at offset `at` of `text`, with the ints of
        `scope`, and the lines of the body it decides on where it is a
        loop's test or a guard: returns its call, as C++."""
        number = len(self.probes)
        line = text.count("\n", 0, at) + 1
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
        self.probes.append(probe)
        return f"PortLine({number}, {', '.join(values)})"

    def source(self, path, ast, mode, operations):
        """The copy of `path` with its probes in; adds the names of the
        functions it defines to `operations` in the "lines" mode."""
        with open(path, encoding="utf-8") as f:
            text = f.read()
        file = os.path.basename(path)
        edits = []  # (offset, text to put there), applied from the end

        def statements(block, function, scope):
            local = list(scope)
            for statement in block.get("inner", []):
                kind = statement.get("kind")
                if kind == "NullStmt":
                    continue
                if mode == "lines" or calls_into(statement, operations):
                    at = offset(statement["range"]["begin"])
                    guarded = guard(statement)
                    edits.append((at, self.probe(file, text, at, function,
                                                 "guard" if guarded else "statement", local,
                                                 guarded) + "; "))
                inner(statement, function, local)
                if kind == "DeclStmt":
                    for decl in statement.get("inner", []):
                        if decl.get("kind") != "VarDecl" or not typed(decl):
                            continue
                        if "init" not in decl:
                            line = text.count("\n", 0, offset(decl["loc"])) + 1
                            fail(f"{file}:{line}: {decl['name']} has no initialiser")
                        local.append((decl["name"], typed(decl)))

        def lines_of(node):
            return [text.count("\n", 0, offset(node["range"]["begin"])) + 1,
                    text.count("\n", 0, offset(node["range"]["end"])) + 1]

        def guard(statement):
            """The lines of an if's body that returns (a refusal), or None."""
            if statement.get("kind") != "IfStmt":
                return None
            body = statement["inner"][1]
            returns = any(s.get("kind") == "ReturnStmt" for s in body.get("inner", []))
            return lines_of(body) if returns else None

        def inner(statement, function, scope):
            kind = statement.get("kind")
            children = statement.get("inner", [])
            if kind == "CompoundStmt":
                statements(statement, function, scope)
                return
            if kind not in BODIES:
                return
            line = text.count("\n", 0, offset(statement["range"]["begin"])) + 1
            if kind == "DoStmt" or statement.get("hasInit") or statement.get("hasVar"):
                fail(f"{file}:{line}: a do loop, or a declaration in a condition, is not stepped")
            scope = list(scope)
            if kind == "ForStmt" and children[0].get("kind") == "DeclStmt":
                scope += [(d["name"], typed(d)) for d in children[0].get("inner", [])
                          if d.get("kind") == "VarDecl" and typed(d)]
            bodies = children[1:] if kind == "IfStmt" else children[-1:]
            for body in bodies:
                if body.get("kind") != "CompoundStmt":
                    fail(f"{file}:{line}: a body without braces (else if included)")
                statements(body, function, scope)
            condition = children[LOOPS[kind]] if kind in LOOPS else None
            if condition and mode == "lines":
                begin = offset(condition["range"]["begin"])
                end = end_offset(condition["range"]["end"])
                test = self.probe(file, text, begin, function, "test", scope,
                                  lines_of(children[-1]))
                edits.append((begin, f"({test}, "))
                edits.append((end, ")"))

        for decl, body in main_file_functions(ast, path):
            name = decl["name"]
            params = [c for c in decl.get("inner", []) if c.get("kind") == "ParmVarDecl"]
            lists = [p for p in params if LIST.match(p["type"]["qualType"])]
            self.functions[name] = {
                "file": file,
                "list": {"name": lists[0]["name"],
                         "byReference": lists[0]["type"]["qualType"].endswith("&")}
                if lists else None}
            if mode == "lines":
                operations.add(name)
            statements(body, name, [(p["name"], typed(p)) for p in params if typed(p)])

        for at, put in sorted(edits, key=lambda e: e[0], reverse=True):
            text = text[:at] + put + text[at:]
        return text


def main():
    args = sys.argv[1:]
    if "--" not in args or len(args) < 4:
        fail("usage: " + __doc__.strip().splitlines()[2].split("usage: ")[1])
    split = args.index("--")
    out_dir, table, compiler, *flags = args[:split]
    pairs = args[split + 1:]
    if len(pairs) % 2:
        fail("each SOURCE needs its MODE")
    probes = Probes()
    operations = set()
    os.makedirs(out_dir, exist_ok=True)
    for path, mode in zip(pairs[::2], pairs[1::2]):
        if mode not in ("lines", "calls"):
            fail(f"{mode}: not a mode")
        dump = subprocess.run([compiler, *flags, "-Xclang", "-ast-dump=json", "-fsyntax-only",
                               path], check=True, capture_output=True).stdout
        copy = probes.source(path, json.loads(dump), mode, operations)
        with open(os.path.join(out_dir, os.path.basename(path)), "w", encoding="utf-8") as f:
            f.write(copy)
    with open(table, "w", encoding="utf-8") as f:
        json.dump({"probes": probes.probes, "functions": probes.functions}, f)


if __name__ == "__main__":
    main()
