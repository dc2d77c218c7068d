# SPDX-License-Identifier: MIT
"""Gives the focus, through AT-SPI, to the object of the korvalt window with
the given name, as a screen reader's own navigation does.
Usage: a11y_focus.py PID NAME"""
import sys

import pyatspi


def find(node, name):
    for child in node:
        if child is None:
            continue
        if child.name == name and child.getRole() in (pyatspi.ROLE_TEXT,
                                                      pyatspi.ROLE_PUSH_BUTTON):
            return child
        found = find(child, name)
        if found is not None:
            return found
    return None


pid, name = int(sys.argv[1]), sys.argv[2]
app = next(a for a in pyatspi.Registry.getDesktop(0) if a and a.get_process_id() == pid)
target = find(app, name)
if target is None:
    sys.exit(f"a11y: no object named {name!r}")
if not target.queryComponent().grabFocus():
    sys.exit(f"a11y: {name!r} did not take the focus")
