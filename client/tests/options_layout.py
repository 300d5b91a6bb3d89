#!/usr/bin/env python3
"""The options and profile files written and read from their field order, independently of the program.

Usage:
  options_layout.py options OUT VERSION RESOLUTION   write an options stream (scrambled, not packed)
  options_layout.py profile OUT                      write a profile stream
  options_layout.py read-options PLAIN               print the fields of plain (unscrambled) option bytes
"""
import struct
import sys

OPTION_INTS = ["MusicOn", "MusicVolume", "EffectsOn", "EffectsVolume", "Resolution", "ShowTips", "TipIndex",
               "ShowLobbyTips", "LobbyTipIndex"]


def scramble(plain):
    return bytes(b ^ (i & 0xFF) for i, b in enumerate(plain))


def options(version, resolution):
    out = struct.pack("<ii", version, 1234) + bytes(range(20))
    values = [0, 100, 0, 90, resolution, 0, 7, 0, 3]
    out += struct.pack("<9i", *values)
    out += struct.pack("<13i", *range(50, 63)) + struct.pack("<i", 1)  # spare words, IntroAlternate
    out += struct.pack("<19i", *([1] * 19))
    if version >= 1100:
        out += struct.pack("<12i", *([1] * 12))
    return out


def profile():
    words = list(range(200, 220))
    # Every word of a layout told apart, its panels' places in view on the smallest screen.
    layouts = [list(range(100 * (r + 1), 100 * (r + 1) + 40)) for r in range(3)]
    for r, layout in enumerate(layouts):
        layout[2] = r + 1  # the window count, one the HUD holds
    out = struct.pack("<20i", *words)
    for layout in layouts:
        out += struct.pack("<40i", *layout)
    return out


def read_options(plain):
    version, revision = struct.unpack_from("<ii", plain, 0)
    at = 28
    fields = {"Version": version, "Revision": revision, "Reserved": plain[8:28].hex()}
    for name, value in zip(OPTION_INTS, struct.unpack_from("<9i", plain, at)):
        fields[name] = value
    at += 36
    fields["Spare"] = list(struct.unpack_from("<13i", plain, at))
    at += 52
    fields["IntroAlternate"] = struct.unpack_from("<i", plain, at)[0]
    at += 4
    fields["FirstSet"] = list(struct.unpack_from("<19i", plain, at))
    at += 76
    if version >= 1100:
        fields["SecondSet"] = list(struct.unpack_from("<12i", plain, at))
        at += 48
    fields["Rest"] = len(plain) - at
    for key, value in fields.items():
        print(f"{key}={value}")


def main():
    command = sys.argv[1]
    if command == "options":
        data = options(int(sys.argv[3]), int(sys.argv[4]))
    elif command == "profile":
        data = profile()
    elif command == "read-options":
        with open(sys.argv[2], "rb") as f:
            read_options(f.read())
        return
    else:
        sys.exit(__doc__)
    with open(sys.argv[2], "wb") as f:
        f.write(scramble(data))


main()
