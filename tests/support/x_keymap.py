# SPDX-License-Identifier: MIT
"""Puts characters on the keyboard of the X server in DISPLAY for good.

    x_keymap.py TEXT

Each character of TEXT that no key of the keyboard map gives is bound to a
key code that gives nothing yet, and stays there: the map only grows. A
program that reads the new map may read it as late as it likes and still
find every character that was bound before, unlike a binding that is undone
right after its key (as xdotool does for a character outside the map), which
a busy program may read only once it is undone. Prints the number of
characters bound, 0 when the map already gave them all (nothing changed).
Exit code 1 when the display does not open or too few key codes are free.
"""
import ctypes
import sys

NO_SYMBOL = 0


def keysym_of(char):
    """The keysym of a character: Latin-1 has its own, the rest of Unicode
    is 0x01000000 plus the code point."""
    point = ord(char)
    if 0x20 <= point <= 0x7E or 0xA0 <= point <= 0xFF:
        return point
    return 0x01000000 + point


def main():
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                      ctypes.POINTER(ctypes.c_int)]
    xlib.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
    xlib.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int,
                                         ctypes.POINTER(ctypes.c_int)]
    xlib.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                            ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XFree.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]

    display = xlib.XOpenDisplay(None)
    if not display:
        print("x_keymap: the X display does not open", file=sys.stderr)
        return 1
    low, high = ctypes.c_int(), ctypes.c_int()
    xlib.XDisplayKeycodes(display, ctypes.byref(low), ctypes.byref(high))
    count = high.value - low.value + 1
    per_code = ctypes.c_int()
    table = xlib.XGetKeyboardMapping(display, low.value, count, ctypes.byref(per_code))
    width = per_code.value
    rows = [[table[code * width + i] for i in range(width)] for code in range(count)]
    xlib.XFree(table)

    present = {sym for row in rows for sym in row}
    wanted = []
    for char in sys.argv[1] if len(sys.argv) > 1 else "":
        sym = keysym_of(char)
        if sym not in present and sym not in wanted:
            wanted.append(sym)
    free = [code for code in range(count) if all(sym == NO_SYMBOL for sym in rows[code])]
    if len(wanted) > len(free):
        print(f"x_keymap: {len(wanted)} characters to bind, {len(free)} free key codes",
              file=sys.stderr)
        return 1
    for sym, code in zip(wanted, free):
        # The character on both levels, so that a held Shift gives it too.
        one = (ctypes.c_ulong * 2)(sym, sym)
        xlib.XChangeKeyboardMapping(display, low.value + code, 2, one, 1)
    xlib.XSync(display, 0)
    xlib.XCloseDisplay(display)
    print(len(wanted))
    return 0


if __name__ == "__main__":
    sys.exit(main())
