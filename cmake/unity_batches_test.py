#!/usr/bin/env python3
"""The unity batches of small sources: no two files of a batch declare one name of internal linkage, the files of
a batch carry the same using lines, and a file with a macro of its own stays alone.

usage: unity_batches_test.py"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import unity_batches  # noqa: E402

SOURCES = {
    "a.cpp": "namespace game {\nnamespace {\nstruct sRecord { int x; };\nconstexpr int kRows = 4;\n"
             "int Helper() { return kRows; }\n}  // namespace\n}\n",
    "b.cpp": "namespace game {\nnamespace {\nint Helper() { return 2; }\n}  // namespace\n}\n",
    "c.cpp": "namespace game {\nstatic const char* kName = \"c\";\nint C() { return 3; }\n}\n",
    "d.cpp": "using game::sRecord;\nusing namespace std::chrono_literals;\n"
             "namespace game {\nint D() { return 4; }\n}\n",
    "e.cpp": "namespace game {\nint E() { return 5; }\n}\n",
    "f.cpp": "#define LOCAL_MACRO 1\nnamespace game {\nint F() { return LOCAL_MACRO; }\n}\n",
    "g.cpp": "using game::sRecord;\nusing namespace std::chrono_literals;\n"
             "namespace game {\nint G() { return 7; }\n}\n",
    "h.cpp": "namespace game {\nstatic int kRows = 8;\nint H() { return kRows; }\n}\n",
    "i.cpp": "using game::kLimit;\nnamespace game {\nint I() { return 9; }\n}\n",
}


def main():
    with tempfile.TemporaryDirectory() as folder:
        paths = []
        for name, text in SOURCES.items():
            path = os.path.join(folder, name)
            with open(path, "w") as f:
                f.write(text)
            paths.append(path)
        found = [[os.path.basename(p) for p in batch] for batch in unity_batches.batches(10, paths)]
        failures = []
        def check(what, ok):
            if not ok:
                failures.append(what)
        where = {name: i for i, batch in enumerate(found) for name in batch}
        usings = {"d.cpp": 1, "g.cpp": 1, "i.cpp": 2}
        for batch in found:
            # a and b both define Helper, a and h both kRows.
            for one, other in (("a.cpp", "b.cpp"), ("a.cpp", "h.cpp")):
                check("%s and %s share a name" % (one, other), not (one in batch and other in batch))
            check("%s: using lines differ" % batch, len({usings.get(name, 0) for name in batch}) == 1)
        # f defines a macro: alone. d and g carry the same using lines: together.
        check("f is batched", "f.cpp" not in where)
        check("d and g apart", where.get("d.cpp") is not None and where.get("d.cpp") == where.get("g.cpp"))
        for failure in failures:
            print("fault:", failure, found)
        sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
