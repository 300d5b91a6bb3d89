#!/usr/bin/env python3
"""ZqMapEdit run out of process on its own X server: in a copy of the sample world it loads the sample theme and
opens each map of the sample world as a user would (keys and clicks sent through the X test extension), and fails when the
editor asks anything on the way. The frame and its status bar are captured as PNGs for a person to look at.

usage: sample_maps_under_x.py <ZqMapEdit> <sample world> <capture folder>"""
import ctypes
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
# The boxes of the editor carry the program's name as their title.
BOX_TITLE = "Zandor MapEdit"
THEME = "PicData/Themes/Normal.YTD"
STATUS_BAR_HEIGHT = 24
# The tool bar's load button, from the frame's corner.
LOAD_BUTTON = (170, 36)


class XServer:
    """An Xvfb of its own (the display number chosen by the server) and a connection to it for the X tools."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_end, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read_end)
        self.name = ":" + number.decode().strip()
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtest = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtest.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtest.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                    ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(self.name.encode())
        if not self.display:
            raise RuntimeError("cannot open display " + self.name)

    def close(self):
        self.x11.XCloseDisplay(self.display)
        self.process.terminate()
        self.process.wait()

    def tool(self, *args):
        return subprocess.run(list(args) + ["-display", self.name], capture_output=True, text=True,
                              errors="replace").stdout

    def windows(self):
        """The shown top-level windows but tooltips (the pointer resting on a button shows one, which is not a
        menu or a box): (id, title, x, y, width, height)."""
        shown = []
        for match in re.finditer(r"^\s+(0x[0-9a-f]+) (\(has no name\)|\"(.*)\"):.*?(\d+)x(\d+)\+-?\d+\+-?\d+\s+"
                                 r"\+(-?\d+)\+(-?\d+)$", self.tool("xwininfo", "-root", "-children"), re.M):
            window = match.group(1)
            if "IsViewable" not in self.tool("xwininfo", "-id", window):
                continue
            kind = self.tool("xprop", "-id", window, "_NET_WM_WINDOW_TYPE")
            if "_NET_WM_WINDOW_TYPE_TOOLTIP" in kind:
                continue
            title = self.tool("xprop", "-id", window, "_NET_WM_NAME")
            title = title.split(" = ", 1)[1].strip().strip('"') if " = " in title else (match.group(3) or "")
            shown.append((window, title, int(match.group(6)), int(match.group(7)), int(match.group(4)),
                          int(match.group(5)), kind))
        return shown

    def key(self, name, shift=False, modifier=None):
        if shift:
            modifier = "Shift_L"
        held = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(modifier.encode())) if modifier else 0
        code = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(name.encode()))
        if held:
            self.xtest.XTestFakeKeyEvent(self.display, held, 1, 0)
        self.xtest.XTestFakeKeyEvent(self.display, code, 1, 0)
        self.xtest.XTestFakeKeyEvent(self.display, code, 0, 0)
        if held:
            self.xtest.XTestFakeKeyEvent(self.display, held, 0, 0)
        self.x11.XFlush(self.display)
        time.sleep(0.02)

    def type(self, text):
        named = {"/": ("slash", False), ".": ("period", False), "-": ("minus", False), "_": ("minus", True),
                 " ": ("space", False)}
        for char in text:
            if char in named:
                self.key(*named[char])
            elif char.isascii() and char.isalnum():
                self.key(char.lower(), char.isupper())
            else:
                raise ValueError("cannot type %r" % char)

    def click(self, x, y):
        self.xtest.XTestFakeMotionEvent(self.display, 0, x, y, 0)
        self.xtest.XTestFakeButtonEvent(self.display, 1, 1, 0)
        self.xtest.XTestFakeButtonEvent(self.display, 1, 0, 0)
        self.x11.XFlush(self.display)
        time.sleep(0.2)

    def point_at(self, window):
        """The pointer over a window: the server gives the keys to the window under the pointer."""
        self.xtest.XTestFakeMotionEvent(self.display, 0, window[2] + window[4] // 2, window[3] + window[5] // 2, 0)
        self.x11.XFlush(self.display)
        time.sleep(0.1)

    def capture(self, path, x, y, width, height):
        dump = path + ".xwd"
        subprocess.run(["xwd", "-root", "-silent", "-display", self.name, "-out", dump], check=True)
        subprocess.run(["convert", "xwd:" + dump, "-crop", "%dx%d+%d+%d" % (width, height, x, y), "+repage",
                        path], check=True)
        os.remove(dump)


def choose(x, editor, dialog, path):
    """Types a path into a file chooser and accepts it. The chooser's completion list may take the first Return;
    Return is pressed again only while the chooser is still shown, so that no Return reaches a box after it.
    On a loaded machine keys sent before the chooser has taken the focus are lost: the chooser is let settle
    first, and the field is cleared and the path typed again while the chooser stays."""
    for _ in range(3):
        wait_for_idle(editor.pid, 30)
        x.point_at(dialog)
        x.key("a", modifier="Control_L")
        x.key("BackSpace")
        x.type(path)
        for _ in range(3):
            x.key("Return")
            deadline = time.monotonic() + 2.0
            while time.monotonic() < deadline:
                if dialog[0] not in [w[0] for w in x.windows()]:
                    return
                time.sleep(0.1)
            # A loaded machine may close the chooser later: a Return after it would reach the frame.
            wait_for_idle(editor.pid, 30)
            if dialog[0] not in [w[0] for w in x.windows()]:
                return
    raise AssertionError("the chooser did not take " + path)


def wait_for_idle(pid, seconds=90):
    """Waits until a process uses under a fifth of a processor over a second (its clock ticks on)."""
    def used():
        with open("/proc/%d/stat" % pid) as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])
    ticks = os.sysconf("SC_CLK_TCK")
    deadline = time.monotonic() + seconds
    before = used()
    while time.monotonic() < deadline:
        time.sleep(1.0)
        now = used()
        if now - before < ticks // 5:
            return
        before = now


def wait_for(what, test, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = test()
        if found:
            return found
        time.sleep(0.1)
    raise AssertionError("timed out waiting for " + what)


def open_map(x, program, world, captures, map_name):
    """One editor start in a fresh copy of the world: the welcome box, the theme, then the map. Returns the
    faults seen."""
    work = tempfile.mkdtemp(prefix="zqmapedit-x-")
    try:
        for entry in os.listdir(world):
            source = os.path.join(world, entry)
            (shutil.copytree if os.path.isdir(source) else shutil.copy)(source, os.path.join(work, entry))
        environment = dict(os.environ, DISPLAY=x.name, QT_QPA_PLATFORM="xcb",
                           ZQMAPEDIT_INSTANCE="zqmapedit-x-%d-%s" % (os.getpid(), map_name),
                           XDG_RUNTIME_DIR=work)
        editor = subprocess.Popen([program], cwd=work, env=environment, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        try:
            return drive(x, editor, work, captures, map_name)
        except AssertionError:
            # The screen as it was, for a person to see where the run stopped.
            x.capture(os.path.join(captures, "zqmapedit_%s_failure.png" % map_name), 0, 0, 1280, 1024)
            raise
        finally:
            editor.send_signal(signal.SIGTERM)
            try:
                editor.wait(10)
            except subprocess.TimeoutExpired:
                editor.kill()
                editor.wait()
    finally:
        shutil.rmtree(work, ignore_errors=True)


def drive(x, editor, work, captures, map_name):
    def only(test):
        def shown():
            if editor.poll() is not None:
                raise AssertionError("the editor ended with %d" % editor.returncode)
            windows = [w for w in x.windows() if test(w)]
            return windows[0] if windows else None
        return shown

    # A chooser is a dialog window that is not one of the editor's boxes; the frame is the editor's one window of
    # the normal type (Qt may make its X window anew, so it is found again each time).
    def is_chooser(w):
        return "_NET_WM_WINDOW_TYPE_DIALOG" in w[6] and w[1] != BOX_TITLE

    def is_frame(w):
        return "_NET_WM_WINDOW_TYPE_NORMAL" in w[6]

    welcome = wait_for("the welcome box", only(lambda w: w[1] == BOX_TITLE))
    x.point_at(welcome)
    x.key("Return")
    theme_dialog = wait_for("the theme chooser", only(is_chooser))
    choose(x, editor, theme_dialog, os.path.join(work, THEME))
    # The frame is the one window left once the chooser has closed.
    wait_for("the frame alone", lambda: (lambda shown: len(shown) == 1 and is_frame(shown[0]))(x.windows()), 60)
    # The map menu, first on the menu bar: new, then load. On a loaded machine keys sent before the menu has
    # settled are lost, and the frame may still be moving to its place when first seen: each try lets the editor
    # settle, reads the frame's place again, and a menu or chooser that does not come is closed and tried again;
    # the last tries click the tool bar's load button, which takes no keys.
    map_dialog = None
    for attempt in range(4):
        wait_for_idle(editor.pid, 30)
        frame = wait_for("the frame", only(is_frame))
        try:
            if attempt < 2:
                x.click(frame[2] + 12, frame[3] + 10)
                wait_for("the map menu", only(lambda w: "_MENU" in w[6]), 15)
                wait_for_idle(editor.pid, 30)
                x.key("Down")
                x.key("Down")
                x.key("Return")
            else:
                x.click(frame[2] + LOAD_BUTTON[0], frame[3] + LOAD_BUTTON[1])
            map_dialog = wait_for("the map chooser", only(is_chooser), 15)
            break
        except AssertionError:
            if editor.poll() is not None:
                raise
            x.key("Escape")
            x.key("Escape")
    if map_dialog is None:
        raise AssertionError("the map chooser did not open")
    choose(x, editor, map_dialog, os.path.join(work, "MapData", map_name + ".YMD"))
    # A maximised map window adds its title, the map's path, to the frame's; a question would come before it.
    def settled():
        shown = x.windows()
        others = [w for w in shown if not is_frame(w)]
        titles = [w[1] for w in shown if is_frame(w)]
        return (others, titles[0]) if others or (titles and map_name + ".YMD" in titles[0]) else None

    try:
        others, title = wait_for("the map window or a question", settled, 120)
    except AssertionError:
        others, title = [], wait_for("the frame", only(is_frame))[1]
    faults = ["%s: the editor asked a question (a window \"%s\")" % (map_name, w[1]) for w in others]
    for number, window in enumerate(others):
        x.capture(os.path.join(captures, "zqmapedit_%s_question_%d.png" % (map_name, number)), *window[2:6])
    if map_name + ".YMD" not in title:
        faults.append("%s: no map window opened (the frame's title is \"%s\")" % (map_name, title))
    # The editor idle, its last paint done, before the capture.
    wait_for_idle(editor.pid)
    frame = wait_for("the frame", only(is_frame))
    x.capture(os.path.join(captures, "zqmapedit_%s_frame.png" % map_name), *frame[2:6])
    x.capture(os.path.join(captures, "zqmapedit_%s_status_bar.png" % map_name), frame[2],
              frame[3] + frame[5] - STATUS_BAR_HEIGHT, frame[4], STATUS_BAR_HEIGHT)
    return faults


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    program, world, captures = (os.path.abspath(path) for path in sys.argv[1:4])
    for tool in ("Xvfb", "xwininfo", "xprop", "xwd", "convert"):
        if not shutil.which(tool):
            print("skipped: %s is not installed" % tool)
            sys.exit(SKIP)
    x = XServer()
    try:
        faults = []
        maps = sorted(name[:-4] for name in os.listdir(os.path.join(world, "MapData")) if name.endswith(".YMD"))
        if not maps:
            faults.append("no map in " + os.path.join(world, "MapData"))
        for map_name in maps:
            found = open_map(x, program, world, captures, map_name)
            if found:
                # Keys lost on a loaded machine can change the typed path and so bring a box: the editor is
                # started once more, and only a question that comes again is a fault.
                print("\n".join(found) + "\n%s: once more" % map_name)
                found = open_map(x, program, world, captures, map_name)
            faults += found
            print("%s: captured in %s" % (map_name, captures))
    finally:
        x.close()
    for fault in faults:
        print(fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
