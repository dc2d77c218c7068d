# SPDX-License-Identifier: MIT
"""Reads and drives the korvalt window through AT-SPI, as a screen reader
does. Usage: a11y_check.py PID. Exit code 0 when every check holds."""
import subprocess
import sys
import time

import pyatspi

failures = []


def fail(message):
    failures.append(message)
    print("a11y: FAIL: " + message, file=sys.stderr)


def wait_until(seconds, what, condition):
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise SystemExit("a11y: FAIL: timed out waiting for " + what)
        time.sleep(0.05)


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def text_of(node):
    text = node.queryText()
    return text.getText(0, -1)


def dump(node, depth=0):
    for child in node:
        print("  " * depth + f"{child.getRoleName()} {child.name!r}", file=sys.stderr)
        dump(child, depth + 1)


pid = int(sys.argv[1])
app = wait_until(15, "the program on the AT-SPI bus", lambda: application(pid))
window = wait_until(10, "the main window", lambda: next(
    (w for w in app if w is not None and w.name == "Korvalt V1.0"), None))
# The program's one window is its main window, not a dialog box.
if window.getRole() != pyatspi.ROLE_FRAME:
    fail(f"the main window has the role {window.getRoleName()!r}, expected 'frame'")
nodes = list(descendants(window))


def find(name, role):
    found = [n for n in nodes if n.name == name and n.getRole() == role]
    if len(found) != 1:
        dump(window)
        raise SystemExit(f"a11y: FAIL: {len(found)} objects named {name!r} with role "
                         f"{pyatspi.Role(role)!r}")
    return found[0]


# --- names, roles and texts ---------------------------------------------------
boxes = [  # name, initial text
    ("Число полюсов n", "6"),
    ("Площадь полюса S, кв. м", "0.0003"),
    ("Число витков катушки N", "500"),
    ("Макс. индукция в зазоре B0, Тл", "0.25"),
    ("Частота вращения f, об./сек", "1"),
    ("Действ. значение, В", ""),
    ("Амплитуда, В", ""),
    ("Состояние", "Готов ..."),
]
box = {name: find(name, pyatspi.ROLE_TEXT) for name, _ in boxes}
for name, initial in boxes:
    got = text_of(box[name])
    if got != initial:
        fail(f"box {name!r} holds {got!r}, expected {initial!r}")
    states = box[name].getState()
    for state in (pyatspi.STATE_EDITABLE, pyatspi.STATE_FOCUSABLE):
        if not states.contains(state):
            fail(f"box {name!r} lacks the state {state!r}")

buttons = ["Расчет", "Очистить", "Выход"]
button = {name: find(name, pyatspi.ROLE_PUSH_BUTTON) for name in buttons}
for name in buttons:
    action = button[name].queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        fail(f"button {name!r} has the actions {names}, no Press")

# Each group box labels the boxes in it, each once; the labels beside the
# boxes name the boxes themselves and are not among its targets.
for group in ("Параметры генератора:", "Выходное напряжение:"):
    panel = find(group, pyatspi.ROLE_PANEL)
    targets = [(t.name, t.getRoleName())
               for r in panel.getRelationSet() if r.getRelationType() == pyatspi.RELATION_LABEL_FOR
               for t in (r.getTarget(i) for i in range(r.getNTargets()))]
    boxes_in_group = sorted((c.name, c.getRoleName()) for c in panel
                            if c is not None and c.getRole() == pyatspi.ROLE_TEXT)
    if sorted(targets) != boxes_in_group:
        fail(f"the group {group!r} labels {sorted(targets)}, its boxes are {boxes_in_group}")
for label in ("Число полюсов n", "Амплитуда, В", "Разработчики: команда Korvalt",
              "электрогенератора на постоянных магнитах"):
    find(label, pyatspi.ROLE_LABEL)


# --- text-attribute runs ----------------------------------------------------------
# A box draws its text alike throughout: the run around any offset of the
# text, the end included, is the whole text. A reader that speaks a box run
# by run otherwise drops characters.
def check_runs(name):
    text = box[name].queryText()
    count = text.characterCount
    content = text.getText(0, -1)
    for offset in range(count + 1):
        _, start, end = text.getAttributeRun(offset, False)
        if (start, end) != (0, count):
            fail(f"box {name!r} holding {content!r}: attribute run at {offset} is "
                 f"({start}, {end}), expected (0, {count})")
            return
    if count and text.getText(0, count) != content:
        fail(f"box {name!r}: the text of the whole run differs")


for name, _ in boxes:
    check_runs(name)


# --- focus order ------------------------------------------------------------------
def focused():
    for node in [window] + list(descendants(window)):
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            return node
    return None


def focused_is(node):
    return lambda: focused() == node


wait_until(5, "the focus on Расчет after start-up", focused_is(button["Расчет"]))
order = ["Очистить", "Выход"] + [name for name, _ in boxes] + ["Расчет"]
for name in order:
    subprocess.run(["xdotool", "key", "--clearmodifiers", "Tab"], check=True)
    target = button[name] if name in button else box[name]
    try:
        wait_until(5, f"the focus on {name!r}", focused_is(target))
    except SystemExit:
        now = focused()
        fail(f"Tab did not bring the focus to {name!r}; it is on "
             f"{now.name if now else None!r}")
        break

# --- actions: change a parameter, press Расчет, then Очистить ---------------------
box["Число полюсов n"].queryEditableText().setTextContents("12")
wait_until(5, "n = 12", lambda: text_of(box["Число полюсов n"]) == "12")
button["Расчет"].queryAction().doAction(0)
wait_until(5, "Ed after Расчет", lambda: text_of(box["Действ. значение, В"]) == "7.637")
wait_until(5, "E0 after Расчет", lambda: text_of(box["Амплитуда, В"]) == "10.8")
if text_of(box["Состояние"]) != "Готов ...":
    fail(f"status after Расчет: {text_of(box['Состояние'])!r}")
for name in ("Действ. значение, В", "Амплитуда, В"):
    check_runs(name)
button["Очистить"].queryAction().doAction(0)
wait_until(5, "Ed emptied by Очистить", lambda: text_of(box["Действ. значение, В"]) == "")
if text_of(box["Амплитуда, В"]) != "":
    fail("E0 not emptied by Очистить")

sys.exit(1 if failures else 0)
