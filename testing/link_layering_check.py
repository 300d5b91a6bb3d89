#!/usr/bin/env python3
"""Checks that each game program library defines what it declares and links with only the libraries below it
(the layers of layering_check.py), from the symbols of the built libraries (read with nm):
- every symbol a client library leaves undefined that one of the layer libraries defines is defined in a layer
  at or below it: a definition above, or beside, is one the library cannot link without;
- every function a client library defines that the headers declare is declared in that library, or in one
  above it: one declared only below is a definition above its declaration, which the library that declares it
  cannot link without.
Prints each such symbol with both libraries and exits 1 when there is one.

usage: link_layering_check.py <source dir> <library sources (compile_commands.json form)> <layer>=<library> ..."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hook_owner_check  # noqa: E402
import layering_check  # noqa: E402

CHECKED_PREFIX = "client_"
# nm's kinds of a global definition (lower-case ones but u are local to their object).
DEFINED = set("ABCDGIRSTVWiu")
# A class of the game program: its name, or the name of its template.
CLASS = re.compile(r"^[cs][A-Z]\w*$")
ABI_TAG = re.compile(r"\[abi:\w+\]")


def symbols(path):
    """The library's undefined symbols, its defined ones and its defined functions (strong text symbols)."""
    output = subprocess.run(["nm", "--no-sort", path], check=True, capture_output=True, text=True).stdout
    undefined, defined, functions = set(), set(), set()
    for line in output.splitlines():
        fields = line.split()
        if len(fields) == 2 and fields[0] == "U":
            undefined.add(fields[1])
        elif len(fields) == 3 and fields[1] in DEFINED:
            defined.add(fields[2])
            if fields[1] == "T":
                functions.add(fields[2])
    # A symbol one object of the library defines is no outside need of another.
    return undefined - defined, defined, functions


def demangled(names, *options):
    """Each symbol as c++filt names it (-p: without its parameters)."""
    names = sorted(names)
    output = subprocess.run(["c++filt", *options], input="\n".join(names) + "\n", check=True,
                            capture_output=True, text=True).stdout.splitlines()
    if len(output) != len(names):
        sys.exit("c++filt gave %d names for %d symbols" % (len(output), len(names)))
    return dict(zip(names, output))


def without_template(part):
    """A name without the template arguments that end it."""
    if not part.endswith(">"):
        return part
    depth = 0
    for index in range(len(part) - 1, -1, -1):
        depth += {">": 1, "<": -1}.get(part[index], 0)
        if depth == 0:
            return part[:index]
    return part


def function_name(name):
    """A function of the game program's namespace by its demangled name ("client::cA::cB::operator==",
    "client::Name[abi:cxx11]"): its qualifiers below client (namespaces and classes) and its name; None for
    another namespace's."""
    name = ABI_TAG.sub("", name)
    parts, depth, start, index = [], 0, 0, 0
    while index < len(name):
        if depth == 0 and index == start and re.match(r"operator\b", name[index:]):
            break  # an operator's name runs to the end, whatever its characters
        depth += {"<": 1, ">": -1, "(": 1, ")": -1}.get(name[index], 0)
        if depth == 0 and name.startswith("::", index):
            parts.append(without_template(name[start:index]))
            index += 2
            start = index
        else:
            index += 1
    last = name[start:]
    parts.append(last if last.startswith("operator") else without_template(last))
    if len(parts) < 2 or parts[0] != "client":
        return None
    return tuple(parts[1:-1]), parts[-1]


def declaring_headers(headers, qualifiers, function):
    """The headers that declare a function: for a member, those that define its class (a nested one inside
    its outer class, or outside it as Outer::Inner); else those that declare a function of its name."""
    classes = [part for part in qualifiers if CLASS.match(part)]
    if not classes:
        return hook_owner_check.declaring_headers(headers, "", function)
    if len(classes) == 1:
        return hook_owner_check.declaring_headers(headers, classes[0] + "::", function)
    outer, inner = map(re.escape, classes[-2:])
    inside = re.compile(r"^(?:class|struct) %s\b(?!;)[\s\S]*^[ \t]+(?:class|struct) %s\b(?!;)" % (outer, inner),
                        re.M)
    outside = re.compile(r"^(?:class|struct) %s::%s\b(?!;)" % (outer, inner), re.M)
    return [path for path, text in headers.items() if inside.search(text) or outside.search(text)]


def client_headers(source_dir):
    headers = {}
    for path in hook_owner_check.sources(source_dir):
        if path.endswith(".h") and path.startswith("client" + os.sep):
            with open(os.path.join(source_dir, path), encoding="utf-8") as f:
                headers[path] = f.read()
    return headers


def check(source_dir, library_sources, libraries):
    source_dir = os.path.realpath(source_dir)
    file_layers = layering_check.file_layers(source_dir, layering_check.source_layers(source_dir, library_sources))
    headers = client_headers(source_dir)
    files = {path: symbols(path) for path in set(libraries.values())}
    read = {layer: files[path] for layer, path in libraries.items()}
    definers = {}
    for layer, (_, defined, _) in read.items():
        for name in defined:
            definers.setdefault(name, set()).add(layer)
    checked = sorted(layer for layer in read if layer.startswith(CHECKED_PREFIX))
    names = demangled(set().union(*(read[layer][0] | read[layer][2] for layer in checked)))
    bare = demangled(set().union(*(read[layer][2] for layer in checked)), "-p")
    declarers = {}
    faults = []
    seen = 0
    for layer in checked:
        undefined, _, functions = read[layer]
        allowed = layering_check.reachable(layer)
        for name in sorted(undefined):
            where = definers.get(name)
            if where and not where & allowed:
                faults.append("%s: used in %s, defined in %s, which is not below it" %
                              (names[name], layer, ", ".join(sorted(where))))
        for name in sorted(functions):
            function = function_name(bare[name])
            if not function:
                continue
            seen += 1
            if function not in declarers:
                qualifiers, short = function
                # Only the headers that name it are searched (the search is slow).
                key = ([part for part in qualifiers if CLASS.match(part)] or [short])[-1]
                named = {path: text for path, text in headers.items() if key in text}
                found = declaring_headers(named, qualifiers, short)
                declarers[function] = {file_layers[header] for header in found if header in file_layers}
            declared = declarers[function]
            if declared and declared < allowed and layer not in declared:
                faults.append("%s: defined in %s, above %s, which declares it" %
                              (names[name], layer, ", ".join(sorted(declared))))
    # A constructor or destructor has two symbols of one name.
    return list(dict.fromkeys(faults)), seen


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    libraries = {}
    for argument in sys.argv[3:]:
        layer, _, path = argument.partition("=")
        if not path:
            sys.exit(__doc__)
        if layer in layering_check.LAYERS_BELOW:
            libraries[layer] = path
    missing = [layer for layer in layering_check.LAYERS_BELOW if layer not in libraries]
    if missing:
        sys.exit("no library file given for the layers " + ", ".join(missing))
    faults, functions = check(sys.argv[1], sys.argv[2], libraries)
    for fault in faults:
        print(fault)
    print("%d libraries read, %d functions of the game program's libraries, %d symbols defined above their use "
          "or declaration" % (len(libraries), functions, len(faults)))
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
