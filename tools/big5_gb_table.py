#!/usr/bin/env python3
"""Writes engine/display/big5_gb_pairs.cpp: each Big5 character (0xA140-0xF9FE) whose simplified form is in
GB2312, with that form's GB2312 code. Traditional forms are taken to simplified ones by OpenCC's character
table (Debian's libopencc-data and the opencc tools) and a short list of variants the table lacks; a
character that neither names is its own simplified form.

Usage: tools/big5_gb_table.py [output.cpp]   (default: engine/display/big5_gb_pairs.cpp beside this folder)
"""
import os
import subprocess
import sys
import tempfile

TABLE = "/usr/share/opencc/TSCharacters.ocd2"
# Traditional characters whose simplified variant OpenCC's table does not name.
VARIANTS = {"\u9f47": ["\u9f44"]}  # 齇 -> 齄


def simplified_forms():
    """Traditional character -> its simplified forms, most common first, from OpenCC's table."""
    with tempfile.TemporaryDirectory() as folder:
        text = os.path.join(folder, "TSCharacters.txt")
        subprocess.run(["opencc_dict", "-i", TABLE, "-o", text, "-f", "ocd2", "-t", "text"], check=True)
        forms = {}
        with open(text, encoding="utf-8") as lines:
            for line in lines:
                fields = line.rstrip("\n").split("\t")
                if len(fields) == 2 and len(fields[0]) == 1:
                    forms[fields[0]] = fields[1].split(" ")
        return forms


def pairs(forms):
    for lead in range(0xA1, 0xFA):
        for trail in list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF)):
            code = lead << 8 | trail
            try:
                character = bytes([lead, trail]).decode("big5")
            except UnicodeDecodeError:
                continue
            # The first simplified form that GB2312 holds, else the character itself when it holds that.
            for simple in forms.get(character, []) + VARIANTS.get(character, []) + [character]:
                try:
                    gb = simple.encode("gb2312")
                except UnicodeEncodeError:
                    continue
                if len(gb) == 2:
                    yield code, gb[0] << 8 | gb[1]
                    break


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "engine", "display",
                                                                 "big5_gb_pairs.cpp")
    found = list(pairs(simplified_forms()))
    rows = []
    for i in range(0, len(found), 5):
        rows.append("    " + " ".join("{0x%04X, 0x%04X}," % pair for pair in found[i:i + 5]).rstrip())
    with open(output, "w", encoding="ascii") as out:
        out.write("// Big5 characters and the GB2312 codes of their simplified forms "
                  "(made by tools/big5_gb_table.py).\n")
        out.write('#include "engine/display/big5_gb_pairs.h"\n\n')
        out.write("namespace engine {\n\n")
        out.write("// clang-format off\n")
        out.write("const uint16_t kBig5GbPairs[kBig5GbPairCount][2] = {\n")
        out.write("\n".join(rows) + "\n};\n")
        out.write("// clang-format on\n\n")
        out.write("}  // namespace engine\n")
    print("%d pairs" % len(found))
    header = os.path.join(os.path.dirname(output), "big5_gb_pairs.h")
    with open(header, "w", encoding="ascii") as out:
        out.write("// Big5 characters and the GB2312 codes of their simplified forms, in Big5 order.\n")
        out.write("#pragma once\n\n#include <cstdint>\n\nnamespace engine {\n\n")
        out.write("constexpr uint32_t kBig5GbPairCount = %d;\n" % len(found))
        out.write("extern const uint16_t kBig5GbPairs[kBig5GbPairCount][2];  // Big5 code, GB2312 code\n\n")
        out.write("}  // namespace engine\n")


if __name__ == "__main__":
    main()
