#!/usr/bin/env python3
"""Writes the Big5 texts of the tests as a C++ table: every literal Big5("...") of the given sources, encoded
once by Python's code page 950 codec (independent of the game's own conversion). The table is rewritten only
when it changes.

usage: big5_texts.py <output .inc> <source> ..."""
import re
import sys

LITERAL = re.compile(r'\bBig5\(\s*"((?:[^"\\\n]|\\.)*)"\s*\)')
ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "'": "'"}


def unescape(text):
    return re.sub(r"\\(.)", lambda m: ESCAPES[m.group(1)], text)


def c_bytes(data):
    return '"' + "".join(f"\\x{b:02x}" for b in data) + '"'


def main():
    output, sources = sys.argv[1], sys.argv[2:]
    texts = set()
    for source in sources:
        with open(source, encoding="utf-8") as f:
            texts.update(unescape(m.group(1)) for m in LITERAL.finditer(f.read()))
    lines = ["// Made by testing/big5_texts.py: the tests' texts in UTF-8 and in code page 950."]
    for text in sorted(texts):
        lines.append(f"{{{c_bytes(text.encode('utf-8'))}, {c_bytes(text.encode('cp950'))}}},")
    table = "\n".join(lines) + "\n"
    try:
        with open(output, encoding="utf-8") as f:
            if f.read() == table:
                return
    except FileNotFoundError:
        pass
    with open(output, "w", encoding="utf-8") as f:
        f.write(table)


if __name__ == "__main__":
    main()
