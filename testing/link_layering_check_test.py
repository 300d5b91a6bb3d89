#!/usr/bin/env python3
"""The link layering check on small trees compiled here: functions declared in client_base's header and
defined one library higher, in client_world, fail the check, each reported, in every form of their symbols (a
plain one, one returning std::string with its ABI tag, a member of a nested class, a member and a free
operator); the same definitions in client_base pass it.

usage: link_layering_check_test.py <C++ compiler>"""
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import layering_check  # noqa: E402

LOW, HIGH = "client_base", "client_world"
# Each form: its declaration in the low library's header, its definition, and its name in the check's report.
FORMS = [
    ("plain", "int Plain();", "int Plain() { return 1; }", "client::Plain()"),
    ("std::string", "std::string Name();", 'std::string Name() { return "name"; }', "client::Name[abi:cxx11]()"),
    ("nested class member", "class cOuter {\n public:\n  class cInner {\n   public:\n    void Step();\n  };\n};",
     "void cOuter::cInner::Step() {}", "client::cOuter::cInner::Step()"),
    ("member operator", "struct sPoint {\n  int X = 0;\n  bool operator==(const sPoint& other) const;\n};",
     "bool sPoint::operator==(const sPoint& other) const { return X == other.X; }",
     "client::sPoint::operator==(client::sPoint const&) const"),
    ("free operator", "struct sSpan {\n  int Length = 0;\n};\nbool operator<(const sSpan& a, const sSpan& b);",
     "bool operator<(const sSpan& a, const sSpan& b) { return a.Length < b.Length; }",
     "client::operator<(client::sSpan const&, client::sSpan const&)"),
]


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def run_check(compiler, folder, declarations, low_definitions, high_definitions):
    """Writes the tree (client/low of client_base, client/high of client_world), compiles its two sources
    and runs the check on them, an empty library standing for every other one: its exit code and output."""
    write(os.path.join(folder, "client/low/low.h"),
          "#pragma once\n#include <string>\nnamespace client {\n%s\n}  // namespace client\n" % "\n".join(declarations))
    sources = {
        LOW: ("client/low/low.cpp", "int LowOwn() { return 0; }\n" + "\n".join(low_definitions)),
        HIGH: ("client/high/high.cpp", "int HighOwn() { return 0; }\n" + "\n".join(high_definitions)),
    }
    commands, objects = [], {}
    for layer, (path, body) in sources.items():
        write(os.path.join(folder, path),
              '#include "client/low/low.h"\nnamespace client {\n%s\n}  // namespace client\n' % body)
        output = "CMakeFiles/%s.dir/%s.o" % (layer, path)
        arguments = [compiler, "-std=c++20", "-I", folder, "-c", os.path.join(folder, path), "-o",
                     os.path.join(folder, output)]
        os.makedirs(os.path.dirname(os.path.join(folder, output)), exist_ok=True)
        subprocess.run(arguments, check=True)
        commands.append({"directory": folder, "file": os.path.join(folder, path), "arguments": arguments})
        objects[layer] = os.path.join(folder, output)
    empty = os.path.join(folder, "libempty.a")
    subprocess.run(["ar", "rc", empty], check=True)
    write(os.path.join(folder, "library_sources.json"), json.dumps(commands))
    libraries = ["%s=%s" % (layer, objects.get(layer, empty)) for layer in layering_check.LAYERS_BELOW]
    result = subprocess.run([sys.executable, os.path.join(HERE, "link_layering_check.py"), folder,
                             os.path.join(folder, "library_sources.json")] + libraries,
                            capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    compiler = sys.argv[1]
    declarations = [form[1] for form in FORMS]
    definitions = [form[2] for form in FORMS]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        code, output = run_check(compiler, folder, declarations, [], definitions)
    if code != 1:
        failures.append("definitions above their declarations pass the check (exit %d)" % code)
    for form, _, _, shown in FORMS:
        if "%s: defined in %s, above %s, which declares it" % (shown, HIGH, LOW) not in output.splitlines():
            failures.append("%s defined above its declaration is not reported" % form)
    if failures:
        failures.append("the check said:\n" + output)
    with tempfile.TemporaryDirectory() as folder:
        code, output = run_check(compiler, folder, declarations, definitions, [])
    if code != 0:
        failures.append("definitions beside their declarations fail the check (exit %d):\n%s" % (code, output))
    for failure in failures:
        print("fault:", failure)
    sys.exit(1 if failures else 0)

if __name__ == "__main__":
    main()
