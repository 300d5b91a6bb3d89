#!/usr/bin/env python3
"""Checks the built game server library: neither it nor anything it loads is SDL, FreeType or Qt (ldd, and
the libraries it names itself, readelf -d), and it exports exactly the four functions of its interface
(nm -D --defined-only). Prints what is wrong and exits 1 then. With --links-only (for the LAN server program)
only the libraries are checked.

usage: server_library_check.py [--links-only] <libZandor_Local_Server.so>"""
import re
import subprocess
import sys

EXPORTS = {"Create_Local_Server", "Destroy_Local_Server", "Send_Packge_To_Local_Server", "Call_HeartBeat"}
FORBIDDEN = re.compile(r"sdl|freetype|qt\d|libqt", re.IGNORECASE)


def run(*command):
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit("%s failed: %s" % (" ".join(command), result.stderr.strip()))
    return result.stdout


def main():
    arguments = sys.argv[1:]
    links_only = arguments[:1] == ["--links-only"]
    if links_only:
        arguments = arguments[1:]
    if len(arguments) != 1:
        sys.exit(__doc__)
    library = arguments[0]
    faults = []
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", run("readelf", "-d", library))
    loaded = [line.split()[0] for line in run("ldd", library).splitlines() if line.strip()]
    if not needed or not loaded:
        faults.append("no libraries read from readelf -d or ldd")
    for name in sorted(set(needed + loaded)):
        if FORBIDDEN.search(name):
            faults.append("links " + name)
    symbols = set()
    for line in [] if links_only else run("nm", "-D", "--defined-only", library).splitlines():
        fields = line.split()
        if len(fields) >= 3:
            symbols.add(fields[2].split("@")[0])
    for name in sorted(symbols - EXPORTS):
        faults.append("exports " + name)
    for name in [] if links_only else sorted(EXPORTS - symbols):
        faults.append("does not export " + name)
    for fault in faults:
        print("%s %s" % (library, fault))
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
