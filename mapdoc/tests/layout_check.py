#!/usr/bin/env python3
"""Reads a map (.YMD) or theme (.YTD) file in its stored form (each byte XORed with the low byte of its
position, not packed) on its own terms and prints its fields as "key value" lines."""
import struct
import sys


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def bytes(self, n):
        out = self.data[self.pos:self.pos + n]
        if len(out) != n:
            raise SystemExit("short file")
        self.pos += n
        return out

    def int(self):
        return struct.unpack("<I", self.bytes(4))[0]

    def str(self):
        length = struct.unpack("<H", self.bytes(2))[0]
        text = self.bytes(length)
        if length and text[-1] != 0:
            raise SystemExit("text without its zero")
        return text[:-1].hex()

    def block(self, n):
        return self.bytes((n + 3) & ~3)[:n]


def u32(block, offset):
    return struct.unpack_from("<I", block, offset)[0]


def text(block, offset, size):
    return block[offset:offset + size].split(b"\0")[0].hex()


def nonzero(block):
    return ";".join("%d:%x" % (i, b) for i, b in enumerate(block) if b) or "-"


def check_map(r, out):
    s = r.block(81436)
    out("scenario.name", text(s, 0, 64))
    for key, offset in [("width", 64), ("height", 68), ("start_flags", 72), ("finish_laps", 76),
                        ("road_cells", 80), ("disabled_cards", 92), ("disabled_tools", 96),
                        ("slots_in_use", 108), ("lots", 124), ("settings_usable", 128), ("stock", 132),
                        ("freeze", 136), ("valid", 480), ("cell_copy0", 1300), ("god_appear0", 81312),
                        ("god_interval9", 81352 + 36), ("god_days0", 81392)]:
        out("scenario." + key, u32(s, offset))
    for key, offset in [("win", 84), ("game_type", 85), ("cheats", 86), ("difficulty", 87), ("time", 88),
                        ("god_enabled2", 81302)]:
        out("scenario." + key, s[offset])
    out("scenario.skills", struct.unpack_from("<Q", s, 100)[0])
    out("scenario.version", text(s, 112, 9))
    out("scenario.news", text(s, 140, 64))
    out("scenario.description", text(s, 204, 257))
    out("scenario.theme", text(s, 461, 16))
    for i in range(12):
        base = 484 + 68 * i
        out("slot%d" % i, ",".join(str(u32(s, base + 4 * k)) for k in range(9)) + "," +
            s[base + 36:base + 66].hex())
    size = r.int()
    picture = r.block(size)
    out("small.size", size)
    out("small.header", ",".join("%x" % u32(picture, 4 * k) for k in range(8)))
    w, h, sw, sh = r.int(), r.int(), r.int(), r.int()
    out("size", "%d,%d,%d,%d" % (w, h, sw, sh))
    cells = w * h // 2
    data = struct.unpack("<%dI" % cells, r.block(cells * 4))
    sym = struct.unpack("<%dI" % cells, r.block(cells * 4))
    for i in range(cells):
        if data[i]:
            out("data%d" % i, "%x" % data[i])
        if sym[i]:
            out("sym%d" % i, "%x" % sym[i])
    kinds = {}
    for word in sym:
        if (word >> 11) & 7:
            kinds[word & 0x7FF] = (word >> 11) & 7
    for i in range(len(kinds)):
        kind = kinds.get(i, 0)
        if kind == 4:
            tooltip = r.str()
            ints = [r.int() for _ in range(9)]
            owner = struct.unpack("<i", r.block(4))[0]
            fields = [tooltip] + ints + [owner, r.str()]
        elif kind == 1:
            fields = [r.str()] + [r.int() for _ in range(6)]
        elif kind in (2, 3):
            fields = [r.str()] + [r.int() for _ in range(5)]
        else:
            continue
        out("object%d" % i, "%d:" % kind + ",".join(str(f) for f in fields))
    mask = r.int()
    out("mask", "%x" % mask)

    def head():
        return [r.int(), r.str()] + [r.int() for _ in range(5)]

    if mask & 0xF0000:
        for k in range(max(r.int(), 1)):
            fields = head() + [nonzero(r.block(344)), nonzero(r.block(92))]
            out("player%d" % k, ",".join(str(f) for f in fields))
    if mask & 0x10000000:
        for k in range(max(r.int(), 1)):
            fields = head() + [r.int(), r.block(4).hex()] + [r.int() for _ in range(10)]
            fields.append(nonzero(r.block(152)))
            out("speitem%d" % k, ",".join(str(f) for f in fields))
    if mask & 0x0F000000:
        for k in range(max(r.int(), 1)):
            out("item%d" % k, ",".join(str(f) for f in head() + [nonzero(r.block(152))]))
    if mask & 0x00F00000:
        for k in range(max(r.int(), 1)):
            out("npc%d" % k, ",".join(str(f) for f in head() + [nonzero(r.block(40))]))


def check_theme(r, out):
    out("name", r.str())
    n = r.int()
    out("bases", n)
    for b in range(n):
        out("base%d" % b, r.str())
    out("reserved", r.int())
    out("colours", r.block(20).hex())
    out("capacity", r.int())
    size = r.int()
    out("blob.size", size)
    for i in range(12):
        count = r.int()
        out("list%d" % i, ",".join(r.str() for _ in range(count)))
    way = struct.unpack("<256I", r.block(1024))
    face = struct.unpack("<256I", r.block(1024))
    blob = r.block(size)
    out("blob.mark", "%x" % u32(blob, 0) if size >= 4 else "none")
    for name, table in (("way", way), ("face", face)):
        for key, offset in enumerate(table):
            if offset:
                out("%s%d" % (name, key), "%d:%x:%d" % (offset, u32(blob, offset) >> 16, u32(blob, offset + 4)))
    m = r.int()
    out("layers", m)
    headers = [struct.unpack_from("<II", r.block(16)) for _ in range(m)]
    for i, (columns, rows) in enumerate(headers):
        codes = [r.int() for _ in range(columns * rows)]
        out("layer%d" % i, "%d,%d:" % (columns, rows) + ",".join("%x" % c for c in codes))


def main():
    kind, path = sys.argv[1], sys.argv[2]
    stored = open(path, "rb").read()
    plain = bytes(b ^ (i & 0xFF) for i, b in enumerate(stored))
    r = Reader(plain)

    def out(key, value):
        print("%s %s" % (key, value))

    (check_map if kind == "map" else check_theme)(r, out)
    out("rest", len(plain) - r.pos)


main()
