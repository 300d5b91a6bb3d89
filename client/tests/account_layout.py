#!/usr/bin/env python3
"""The local accounts file written and read from its field order, independently of the program: a 32-bit
little-endian count, then each name as a 16-bit length (the name's bytes and its zero), the bytes and the zero.

Usage:
  account_layout.py read PLAIN          print "count=N", then "name=<text>" per name (Big5 shown as UTF-8)
  account_layout.py write OUT NAME...   write an accounts stream of the names (scrambled, not packed)
"""
import struct
import sys


def scramble(plain):
    return bytes(b ^ (i & 0xFF) for i, b in enumerate(plain))


def read(plain):
    (count,) = struct.unpack_from("<i", plain, 0)
    at = 4
    print(f"count={count}")
    for _ in range(count):
        (length,) = struct.unpack_from("<H", plain, at)
        at += 2
        name = plain[at:at + length]
        at += length
        if len(name) != length or not name.endswith(b"\0"):
            sys.exit("cut name")
        print("name=" + name[:-1].decode("big5"))
    if at != len(plain):
        sys.exit(f"{len(plain) - at} bytes after the last name")


def write(names):
    out = struct.pack("<i", len(names))
    for name in names:
        encoded = name.encode("big5") + b"\0"
        out += struct.pack("<H", len(encoded)) + encoded
    return out


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "read":
        with open(sys.argv[2], "rb") as f:
            read(f.read())
    elif len(sys.argv) >= 3 and sys.argv[1] == "write":
        with open(sys.argv[2], "wb") as f:
            f.write(scramble(write(sys.argv[3:])))
    else:
        sys.exit(__doc__)


main()
