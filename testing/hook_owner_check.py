#!/usr/bin/env python3
"""Checks the game program's hook structs (client/**/*_hooks.h): every entry starts empty (no entry defaults to
live code); outside the tests every entry is set at most once, inside a function named Install...; an entry is
set exactly when it is not on its header's list of entries no built code fills yet; and a whole struct is
assigned only inside a function named Reset.... A function pointer of its own outside a struct (a test's seam)
starts empty too, the code that calls it taking the live path when it is, and the program's code only ever
empties it (tests, benchmarks and fuzz targets put their own): one that it fills is a hook, an entry of a
checked struct. A hook is a call that runs up across libraries: an entry is set neither from the library
whose header declares its struct nor to a function that library declares (inside one library the call is a
plain call). Prints each fault and exits 1 when there is one.

usage: hook_owner_check.py <source dir> <library sources (compile_commands.json form)>"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layering_check  # noqa: E402

STRUCT = re.compile(r"^struct (s\w+Hooks) \{$")
ENTRY = re.compile(r"\(\*(\w+)\)\([^)]*\)\s*(?:=\s*([^;]+))?;")
EXTERN = re.compile(r"^extern (s\w+Hooks) (g\w+);")
STILL_EMPTY = re.compile(r"k\w+StillEmpty\{([^}]*)\}", re.S)
# A global function pointer defined at namespace level, with its first value.
SEAM = re.compile(r"^[A-Za-z_][\w:<>,*& ]*\(\*(g\w+)\)\([^)]*\)\s*=\s*([^;]+);", re.M)
# A line that opens a function at namespace level: the name before its parameter list.
FUNCTION = re.compile(r"^[A-Za-z_][\w:<>,*& ]*?\b(\w+)\(")
# An entry set to a function by name: &Name or &Class::Name (a namespace before it is no class).
TARGET = re.compile(r"=\s*&((?:\w+::)*)(\w+)\s*;")
# Folders whose sources may set hook entries only through the install functions.
CHECKED = ("client", "fuzz", "bench")
TESTS = os.path.join("client", "tests")


def sources(source_dir):
    for top in CHECKED:
        for folder, _, names in os.walk(os.path.join(source_dir, top)):
            relative = os.path.relpath(folder, source_dir)
            if relative == TESTS or relative.startswith(TESTS + os.sep):
                continue
            for name in sorted(names):
                if name.endswith((".h", ".cpp")):
                    yield os.path.join(relative, name)


def hook_structs(source_dir, faults):
    """struct name -> (header, global name, entries, still-empty names)."""
    structs = {}
    for path in sources(source_dir):
        if not path.endswith("_hooks.h"):
            continue
        with open(os.path.join(source_dir, path), encoding="utf-8") as f:
            text = f.read()
        lines = text.splitlines()
        still_empty = set()
        for match in STILL_EMPTY.finditer(text):
            still_empty |= set(re.findall(r'"(\w+)"', match.group(1)))
        name = None
        entries = []
        globals_ = {}
        for number, line in enumerate(lines, 1):
            match = STRUCT.match(line)
            if match:
                name = match.group(1)
                continue
            if name and line.startswith("};"):
                structs[name] = [path, None, entries, still_empty]
                name, entries = None, []
                continue
            if name:
                entry = ENTRY.search(line)
                if entry:
                    entries.append(entry.group(1))
                    if entry.group(2) and entry.group(2).strip() != "nullptr":
                        faults.append("%s:%d: %s.%s starts as %s, not empty" %
                                      (path, number, name, entry.group(1), entry.group(2).strip()))
            match = EXTERN.match(line)
            if match:
                globals_[match.group(1)] = match.group(2)
        for struct, global_name in globals_.items():
            if struct in structs:
                structs[struct][1] = global_name
    return structs


def enclosing_functions(lines):
    """Per line, the name of the namespace-level function it is in (or None)."""
    names = []
    current = None
    for line in lines:
        if line.startswith("}"):
            names.append(current)
            current = None
            continue
        match = FUNCTION.match(line)
        if match and not line.startswith(("namespace", "#", "//", "struct ", "class ", "enum ", "extern ")):
            current = match.group(1)
        names.append(current)
    return names


def declaring_headers(headers, qualifier, name):
    """The headers that declare the function an entry is set to: the class's header for a member, else those
    that declare a function of the name at the start of a line (after an attribute)."""
    owner = qualifier.rstrip(":").split("::")[-1] if qualifier else ""
    if re.match(r"^[cs][A-Z]", owner):
        pattern = re.compile(r"^(?:class|struct) %s\b(?!;)" % re.escape(owner), re.M)
    else:
        pattern = re.compile(r"^[ \t]*(?:\[\[\w+\]\][ \t]*)?(?!return\b)[A-Za-z_][\w:<>,*& \t]*[\s*&]%s\(" %
                             re.escape(name), re.M)
    return [path for path, text in headers.items() if pattern.search(text)]


def check(source_dir, library_sources):
    source_dir = os.path.realpath(source_dir)
    libraries = layering_check.file_layers(source_dir, layering_check.source_layers(source_dir, library_sources))
    faults = []
    headers = {}
    for path in sources(source_dir):
        if path.endswith(".h") and path.startswith("client" + os.sep):
            with open(os.path.join(source_dir, path), encoding="utf-8") as f:
                headers[path] = f.read()
    structs = hook_structs(source_dir, faults)
    by_global = {info[1]: struct for struct, info in structs.items() if info[1]}
    assigned = {(struct, entry): [] for struct, info in structs.items() for entry in info[2]}
    entry_set = re.compile(r"\b(%s)\.(\w+)\s*=(?!=)" % "|".join(map(re.escape, by_global))) if by_global else None
    whole_set = re.compile(r"\b(%s)\s*=(?!=)" % "|".join(map(re.escape, by_global))) if by_global else None
    for path in sources(source_dir):
        if not entry_set:
            break
        with open(os.path.join(source_dir, path), encoding="utf-8") as f:
            lines = f.read().splitlines()
        functions = enclosing_functions(lines)
        for number, line in enumerate(lines, 1):
            if line.lstrip().startswith("//"):
                continue
            function = functions[number - 1]
            where = "%s:%d" % (path, number)
            for match in entry_set.finditer(line):
                struct = by_global[match.group(1)]
                entry = match.group(2)
                if (struct, entry) not in assigned:
                    faults.append("%s: %s has no entry %s" % (where, struct, entry))
                    continue
                assigned[(struct, entry)].append(where)
                header = structs[struct][0]
                own = libraries.get(header)
                target = TARGET.match(line, match.end() - 1)
                target_libraries = {libraries.get(h) for h in declaring_headers(headers, *target.groups())} \
                    if target else set()
                if own is None or libraries.get(path) is None:
                    faults.append("%s: %s.%s is set or declared outside the libraries of the build" %
                                  (where, struct, entry))
                elif libraries[path] == own:
                    faults.append("%s: %s.%s is set from %s, the library that declares it (%s); call the "
                                  "function" % (where, struct, entry, own, header))
                elif target_libraries == {own}:
                    faults.append("%s: %s.%s is set to %s of %s, the library that declares it (%s); call the "
                                  "function" % (where, struct, entry, target.group(2), own, header))
                if not (function or "").startswith("Install"):
                    faults.append("%s: %s.%s is set outside an install function (in %s)" %
                                  (where, struct, entry, function or "no function"))
            for match in whole_set.finditer(line):
                if not (function or "").startswith("Reset"):
                    faults.append("%s: %s is assigned outside a reset function (in %s)" %
                                  (where, match.group(1), function or "no function"))
    texts = {}
    seams = set()
    for path in sources(source_dir):
        with open(os.path.join(source_dir, path), encoding="utf-8") as f:
            texts[path] = f.read()
        if not path.endswith(".cpp"):
            continue
        for match in SEAM.finditer(texts[path]):
            seams.add(match.group(1))
            if match.group(2).strip() != "nullptr":
                number = texts[path].count("\n", 0, match.start()) + 1
                faults.append("%s:%d: %s starts as %s, not empty" %
                              (path, number, match.group(1), " ".join(match.group(2).split())))
    filled = re.compile(r"^\s*(?:\w+::)*(%s)\s*=\s*(?!=)([^;]*);" % "|".join(sorted(seams)), re.M) if seams else None
    for path, text in texts.items():
        if not path.startswith("client" + os.sep):
            continue
        for match in filled.finditer(text) if filled else ():
            if match.group(2).strip() != "nullptr":
                number = text.count("\n", 0, match.start()) + 1
                faults.append("%s:%d: %s is filled by the program; a hook is an entry of a checked struct" %
                              (path, number, match.group(1)))
    for (struct, entry), places in sorted(assigned.items()):
        header, _, _, still_empty = structs[struct]
        if entry in still_empty and places:
            faults.append("%s.%s is on the list of entries no built code fills (%s), but %s sets it" %
                          (struct, entry, header, ", ".join(places)))
        elif entry not in still_empty and len(places) != 1:
            faults.append("%s.%s is set %d times outside the tests (%s); once is the rule" %
                          (struct, entry, len(places), ", ".join(places) or "nowhere"))
    for struct, info in structs.items():
        for name in sorted(info[3] - set(info[2])):
            faults.append("%s lists %s as still empty, but %s has no such entry" % (info[0], name, struct))
    return faults, len(assigned)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    faults, count = check(sys.argv[1], sys.argv[2])
    for fault in faults:
        print(fault)
    if count == 0:
        sys.exit("no hook entries found under " + sys.argv[1])
    print("%d hook entries checked, %d faults" % (count, len(faults)))
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
