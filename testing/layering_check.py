#!/usr/bin/env python3
"""Checks that no #include runs from a lower layer to a higher one. Every source file of a library belongs to
that library's layer (read from the build's compile_commands.json); a header belongs to the layer of the
source file of its name beside it, or else to the lowest layer of its folder. A file may include only files
of its own layer and of the layers below it, and only the platform layer includes SDL, FreeType or Qt.
Prints each include that breaks the rule and exits 1 when there is one.

usage: layering_check.py <source dir> <compile_commands.json>"""
import json
import os
import re
import shlex
import sys

# Each layer (a library target) and the layers right below it, which it may include from.
LAYERS_BELOW = {
    "platform_base": [],
    "platform": ["platform_base"],
    "engine_core": ["platform_base"],
    "engine": ["engine_core", "platform"],
    "mapdoc": ["engine_core"],
    "mapdoc_drawing": ["mapdoc", "engine"],
    "localserver_rules": ["mapdoc"],
    "Zandor_Local_Server": ["localserver_rules"],
    "net": ["platform_base"],
    "lanserver": ["localserver_rules", "net"],
    "client_base": ["engine"],
    "client_world": ["client_base", "localserver_rules", "net", "Zandor_Local_Server"],
    "client_map": ["client_world", "mapdoc_drawing"],
    "client_board": ["client_map"],
    "client_players": ["client_board"],
    "client_net": ["client_players"],
    "client_dialogs": ["client_net"],
    "client_stock": ["client_dialogs"],
    "client_play": ["client_stock"],
    "client_ai": ["client_play"],
    "client_effects": ["client_ai"],
    "client_pickers": ["client_effects"],
    "client_panels": ["client_pickers"],
    "client_auctions": ["client_panels"],
    "client_hud": ["client_auctions"],
    "client_saves": ["client_hud"],
    "client_results": ["client_saves"],
    "client_front": ["client_results"],
    "client_wiring": ["client_front"],
    "client_app": ["client_front", "client_wiring"],
}
# Outside headers of the SDL side, and the layers that may include them.
SDL_SIDE_HEADER = re.compile(r"^(SDL2?/|SDL[_.]|ft2build\.h|freetype/|FT_|Q[A-Za-z]|qt)")
SDL_SIDE_LAYERS = {"platform"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
OBJECT_DIR = re.compile(r"CMakeFiles/([^/]+)\.dir/")


def reachable(layer):
    """The layers a file of layer may include from: itself and everything below it."""
    seen = {layer}
    todo = [layer]
    while todo:
        for below in LAYERS_BELOW[todo.pop()]:
            if below not in seen:
                seen.add(below)
                todo.append(below)
    return seen


def source_layers(source_dir, compile_commands):
    """Source file (relative to source_dir) -> layer, for the sources of the layer libraries."""
    layers = {}
    with open(compile_commands) as f:
        for entry in json.load(f):
            args = entry.get("arguments") or shlex.split(entry["command"])
            output = args[args.index("-o") + 1] if "-o" in args else ""
            match = OBJECT_DIR.search(output)
            if not match or match.group(1) not in LAYERS_BELOW:
                continue
            path = os.path.relpath(os.path.realpath(entry["file"]), source_dir)
            layers[path] = match.group(1)
    return layers


def lowest(layers):
    """The layer of a set that every other one may include from (fewest layers reachable)."""
    return min(layers, key=lambda layer: (len(reachable(layer)), layer))


def file_layers(source_dir, sources):
    """Every source and header of the layers -> its layer."""
    layers = dict(sources)
    folders = {}
    for path, layer in sources.items():
        folders.setdefault(os.path.dirname(path), set()).add(layer)
    for folder, in_folder in folders.items():
        for name in sorted(os.listdir(os.path.join(source_dir, folder))):
            if not name.endswith(".h"):
                continue
            header = os.path.join(folder, name)
            stem = header[:-2]
            owner = [sources[stem + ext] for ext in (".cpp", ".c") if stem + ext in sources]
            layers[header] = owner[0] if owner else lowest(in_folder)
    return layers


def check(source_dir, compile_commands):
    source_dir = os.path.realpath(source_dir)
    layers = file_layers(source_dir, source_layers(source_dir, compile_commands))
    faults = []
    for path in sorted(layers):
        layer = layers[path]
        allowed = reachable(layer)
        with open(os.path.join(source_dir, path), encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                kind, included = match.groups()
                where = "%s:%d (%s) includes %s" % (path, number, layer, included)
                if SDL_SIDE_HEADER.match(included) and layer not in SDL_SIDE_LAYERS:
                    faults.append("%s: only %s include SDL, FreeType or Qt" % (where, ", ".join(sorted(SDL_SIDE_LAYERS))))
                    continue
                if kind != '"':
                    continue
                target = os.path.normpath(included)
                if not os.path.exists(os.path.join(source_dir, target)):
                    target = os.path.normpath(os.path.join(os.path.dirname(path), included))
                    if not os.path.exists(os.path.join(source_dir, target)):
                        continue
                owner = layers.get(target)
                if owner is None:
                    faults.append("%s, which belongs to no library layer" % where)
                elif owner not in allowed:
                    faults.append("%s of layer %s; %s may include only %s" %
                                  (where, owner, layer, ", ".join(sorted(allowed))))
    return faults, len(layers)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    faults, count = check(sys.argv[1], sys.argv[2])
    for fault in faults:
        print(fault)
    if count == 0:
        sys.exit("no source of the layers found in " + sys.argv[2])
    print("%d files checked, %d includes break the layering" % (count, len(faults)))
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
