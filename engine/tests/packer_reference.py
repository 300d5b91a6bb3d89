#!/usr/bin/env python3
"""The packers written out literally and slowly, to check the engine's bytes.

Usage: packer_reference.py lz|rle INPUT OUTPUT
"""
import struct
import sys


def stored(data, method):
    return b"QP_" + method + struct.pack("<II", len(data), len(data) + 12) + data


def common(data, a, b, limit):
    """Equal bytes at a and b, at most limit (compared in chunks for speed)."""
    n = 0
    step = 256
    while n < limit:
        k = min(step, limit - n)
        if data[a + n:a + n + k] == data[b + n:b + n + k]:
            n += k
        elif k > 1:
            step = max(1, k // 2)
        else:
            break
    return n


def pack_rle(data):
    size = len(data)
    counts = [0] * 256
    for b in data:
        counts[b] += 1
    escape = 0
    for v in range(256):
        if counts[v] <= counts[escape]:
            escape = v
    out = bytearray(b"QP_3" + struct.pack("<II", size, 0) + bytes([escape]))
    i = 0
    while i < size:
        b = data[i]
        if size - i >= 4 and data[i + 1] == b and data[i + 2] == b and data[i + 3] == b:
            end = i + 4
            while end < size and data[end] == b:
                end += 1
            run = end - i
            if run >= 65536:
                out += bytes([escape, 2]) + struct.pack("<I", run) + bytes([b])
            elif run >= 256:
                out += bytes([escape, 3]) + struct.pack("<H", run) + bytes([b])
            else:
                out += bytes([escape, run, b])
            i = end
        else:
            out += bytes([escape, 1]) if b == escape else bytes([b])
            i += 1
        if len(out) >= size - 4:
            return stored(data, b"3")
    out += bytes([escape, 0])
    out[8:12] = struct.pack("<I", len(out))
    return bytes(out)


def width(v):
    return v.bit_length()


def most_frequent(hist, n):
    items = sorted(((c, v) for v, c in hist.items() if c), reverse=True)
    return [v for c, v in items[:n]]


def choose_widths(hist, n):
    used = [w for w in range(33) if hist.get(w)]
    if not used:
        return []
    lo, hi = used[0], used[-1]

    def cost(entries):
        return sum(hist[w] * next(e for e in entries if e >= w) for w in used)

    choices = []
    if n == 2:
        choices = [[a, hi] for a in range(lo, hi + 1)]
    else:
        for a in range(lo, hi + 1):
            for b in range(a, hi + 1):
                for c in range(b, hi + 1):
                    choices.append([a, b, c, hi])
    best = None
    for choice in choices:
        c = cost(choice)
        if best is None or c < best[0]:
            best = (c, choice)
    return best[1]


def pack_lz(data):
    size = len(data)
    if size < 16:
        return stored(data, b"2")
    # Steps 3 and 4: key index and run marks.
    lists = {}
    for i in range(size - 7):
        lists.setdefault(data[i] | data[i + 1] << 8, []).append(i)
    marks = [0] * size
    i = 0
    while i < size - 7:
        if data[i] != data[i + 1]:
            marks[i] = 1
            i += 1
            continue
        most = size - 7 - i
        r = 1
        while r < most and data[i + r] == data[i]:
            r += 1
        for t in range(r):
            marks[i + t] = min(r - t, 255)
        i += r
    # Step 5: match search.
    matches = []
    i = 0
    while i < size - 7:
        best = 0
        best_distance = 0
        candidates = lists[data[i] | data[i + 1] << 8]
        mi = marks[i]
        j = 0
        while j < len(candidates):
            c = candidates[j]
            if c >= i:
                break
            if data[c + 2:c + 6] != data[i + 2:i + 6]:
                j += 1
                continue
            if not (best > 6 and data[c + best - 4:c + best] != data[i + best - 4:i + best]):
                length = 6 + common(data, c + 6, i + 6, min(size - i - 6, 65535))
                distance = i - c
                if (distance < 65536 or length >= 7) and length >= best:
                    best, best_distance = length, distance
            mc = marks[c]
            j += mc - mi if mc > mi else max(mc - 1, 1)
        if best:
            if best & 0xFF == 0:
                best -= 1
            matches.append((i, best, best_distance))
            i += best
        else:
            i += 1
    # Tokens.
    runs = []
    position = 0
    m = 0
    while position < size:
        end = matches[m][0] if m < len(matches) else size
        runs.append(("L", position, end - position))
        position = end
        if position >= size:
            break
        first = m
        while m < len(matches) and matches[m][0] == position:
            position += matches[m][1]
            m += 1
        runs.append(("M", first, m - first))
    # Step 6.
    hist_l, hist_m, hist_e = {}, {}, {}
    for kind, _, count in runs:
        h = hist_l if kind == "L" else hist_m
        if count < 65536:
            h[count] = min(h.get(count, 0) + 1, 65535)
    for _, length, _ in matches:
        if length < 65536:
            hist_e[length] = min(hist_e.get(length, 0) + 1, 65535)
    A, C, E = most_frequent(hist_l, 4), most_frequent(hist_m, 3), most_frequent(hist_e, 4)
    # Step 7.
    if any(kind == "M" and count >= 65536 for kind, _, count in runs) or len(C) == 3:
        mode = 0
    elif len(C) == 1 and C[0] == 1:
        mode = 2
    else:
        mode = 1
    # Step 8.
    hb, hd, hf, hg = {}, {}, {}, {}
    counts = [0] * 256
    for kind, start, count in runs:
        if kind == "L":
            if count not in A:
                hb[width(count - 1)] = hb.get(width(count - 1), 0) + 1
            for b in data[start:start + count]:
                counts[b] += 1
        elif count not in C:
            hd[width(count - 1)] = hd.get(width(count - 1), 0) + 1
    for _, length, distance in matches:
        if length not in E:
            hf[width(length - 6)] = hf.get(width(length - 6), 0) + 1
        hg[width(distance - 1)] = hg.get(width(distance - 1), 0) + 1
    B, D, F, G = choose_widths(hb, 4), choose_widths(hd, 2), choose_widths(hf, 4), choose_widths(hg, 4)
    # Step 10: the tree, merged by the rule; described from the root down to node 256.
    if sum(1 for c in counts if c) < 2:
        counts[0 if counts[0] == 0 else 1] += 1
    count = counts + []
    live = [c > 0 for c in counts]
    children = {}
    while sum(live) > 1:
        least = second = None
        for n in range(len(count)):
            if not live[n]:
                continue
            x = count[n]
            if least is None or x < count[least]:
                if least is not None and (second is None or count[least] < count[second]):
                    second = least
                least = n
            elif second is None or x < count[second]:
                second = n
        node = len(count)
        children[node] = (second, least)
        count.append(count[least] + count[second])
        live[least] = live[second] = False
        live.append(True)
    root = len(count) - 1
    slots = []
    for node in range(root, 255, -1):
        slots += list(children[node])
    bitmap = bytearray((len(slots) + 7) // 8)
    symbols = bytearray()
    for k, child in enumerate(slots):
        if child < 256:
            bitmap[k // 8] |= 0x80 >> (k % 8)
            symbols.append(child)
    codes = {}

    def walk(node, path):
        if node < 256:
            codes[node] = path
        else:
            walk(children[node][0], path + "0")
            walk(children[node][1], path + "1")

    walk(root, "")
    # Step 11.
    out = bytearray(b"QP_2" + struct.pack("<II", size, 0))
    body = bytearray()
    for table in (A,):
        body += b"".join(struct.pack("<H", v) for v in table)
    body += bytes(B) + b"".join(struct.pack("<H", v) for v in C) + bytes(D)
    body += b"".join(struct.pack("<H", v) for v in E) + bytes(F) + bytes(G)
    tree = bytes([len(bitmap)]) + bytes(bitmap) + bytes(symbols)
    padding = (4 - (16 + len(body) + len(tree)) % 4) % 4
    descriptor = (len(A) << 29 | len(B) << 26 | len(C) << 23 | len(D) << 20 | len(E) << 17 | len(F) << 14 |
                  len(G) << 11 | mode << 9 | padding << 7)
    out += struct.pack("<I", descriptor) + body + bytes(padding) + tree
    bits = []

    def put(value, n):
        bits.extend("1" if value >> (n - 1 - k) & 1 else "0" for k in range(n))

    def first_at_least(table, value):
        return next(k for k, e in enumerate(table) if e >= width(value))

    for kind, start, count in runs:
        if kind == "L":
            if count in A:
                put(A.index(count), 3)
            else:
                t = first_at_least(B, count - 1)
                put(4 + t, 3)
                put(count - 1, B[t])
            for b in data[start:start + count]:
                bits.extend(codes[b])
            continue
        if mode == 1:
            put(C.index(count), 1)
        elif mode == 0:
            if C and C[0] == count:
                put(1, 1)
            elif count in C:
                put(C.index(count) - 1, 3)
            else:
                t = first_at_least(D, count - 1)
                put(2 + t, 3)
                put(count - 1, D[t])
        for _, length, distance in matches[start:start + count]:
            if length in E:
                put(E.index(length), 3)
            else:
                t = first_at_least(F, length - 6)
                put(4 + t, 3)
                put(length - 6, F[t])
            t = first_at_least(G, distance - 1)
            put(t, 2)
            put(distance - 1, G[t])
    bits += ["0"] * (-len(bits) % 32)
    for w in range(0, len(bits), 32):
        out += struct.pack("<I", int("".join(bits[w:w + 32]), 2))
    if len(out) >= size:
        return stored(data, b"2")
    out[8:12] = struct.pack("<I", len(out))
    return bytes(out)


def main():
    method, source, target = sys.argv[1:4]
    data = open(source, "rb").read()
    result = pack_lz(data) if method == "lz" else pack_rle(data)
    open(target, "wb").write(result)


if __name__ == "__main__":
    main()
