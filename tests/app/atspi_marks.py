#!/usr/bin/python3
"""Marks two students of the running program's grid with Ctrl+click, as the operator does
on a real X server, and checks through AT-SPI what a screen reader hears: the marked rows'
cells checked and their row markers saying so; the items of the grid's context menu,
opened with the Menu key and with Shift+F10, as the arrow keys go through them;
"Imprimir carnés seleccionados" chosen with the keys opens the print preview, which lays
out those two cards on one page. Exits 0 when all hold."""
import subprocess
import sys

import pyatspi

from atspi_probe import Events, center, find_app, has, poll, walk

MENU = ["Imprimir este carné", "Imprimir carnés seleccionados", "Buscar estudiante…", "Estudiantes sin foto…"]
MARKED = (1, 3)


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


def shown_windows():
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "tolvex"], capture_output=True, text=True)
    return len(found.stdout.split())


def open_menu(key):
    """Presses the key and waits until the menu's window shows, so that the keys that
    follow go to the menu; false when it does not."""
    before = shown_windows()
    xdotool("key", key)
    return poll(lambda: shown_windows() > before)


def heard_items(events, since):
    """The menu items the reader was told of as they took the focus or the selection."""
    names = []
    for state in ("focused", "selected"):
        for source in events.sources(state, since):
            if source.getRole() == pyatspi.ROLE_MENU_ITEM and source.name not in names:
                names.append(source.name)
    return names


def check_marks(table):
    failures = []
    for row in MARKED:
        x, y = center(table.getAccessibleAt(row, 0))
        xdotool("mousemove", str(x), str(y), "keydown", "ctrl", "click", "1", "keyup", "ctrl")
    checked = lambda: [r for r in range(table.nRows) if has(table.getAccessibleAt(r, 0), pyatspi.STATE_CHECKED)]
    if poll(lambda: checked() == list(MARKED)) != True:
        failures.append("checked rows %s, not %s" % (checked(), list(MARKED)))
    for row in MARKED:
        marker = table.getRowHeader(row).name
        if "marked" not in marker:
            failures.append("row %d's marker says %r" % (row, marker))
    return failures


def check_menu(events, key):
    """Every item of the menu is heard, in order, as Down goes through it."""
    since = len(events.seen)
    if not open_menu(key):
        return ["%s opened no menu" % key]
    for _ in MENU:
        xdotool("key", "Down")
    items = poll(lambda: heard_items(events, since) == MENU and heard_items(events, since))
    menu_shown = shown_windows()
    xdotool("key", "Escape")
    poll(lambda: shown_windows() < menu_shown)
    return [] if items else ["after %s the reader heard the items %s" % (key, heard_items(events, since))]


def check_printing(app, events, key):
    since = len(events.seen)
    if not open_menu(key):
        return ["%s opened no menu" % key]
    xdotool("key", "Down", "Down")
    if not poll(lambda: heard_items(events, since)[-1:] == [MENU[1]]):
        return ["%s and Down Down reached %s" % (key, heard_items(events, since))]
    xdotool("key", "Return")
    previews = lambda: [w for w in app if w is not None and w.name == "Print preview"]
    if not poll(previews, 20):
        return ["no print preview after \"Imprimir carnés seleccionados\""]
    counter = lambda: [n.name for n in walk(previews()[0]) if n.name and n.name.startswith("Page 1 of")]
    pages = poll(lambda: [c for c in counter() if not c.endswith("…")], 20)
    failures = [] if pages == ["Page 1 of 1"] else ["the preview's page counter says %s" % counter()]
    bars = [n for n in walk(previews()[0]) if n.name == "Cards laid out"]
    if not bars or bars[0].queryValue().maximumValue != len(MARKED):
        failures.append("the preview laid out %s cards, not %d" %
                        (bars[0].queryValue().maximumValue if bars else "no", len(MARKED)))
    xdotool("key", "Escape")
    return failures


def main():
    events = Events()
    app = find_app("tolvex")
    if app is None:
        print("FAIL: the program is not on the accessibility bus")
        return 1
    grids = poll(lambda: [n for n in walk(app) if n.name == "Estudiantes" and n.getRole() == pyatspi.ROLE_TABLE])
    if not grids:
        print("FAIL: no grid named Estudiantes")
        return 1
    table = grids[0].queryTable()
    if not poll(lambda: table.nRows > max(MARKED)):
        print("FAIL: the grid shows %d rows" % table.nRows)
        return 1
    failures = check_marks(table)
    failures += check_menu(events, "shift+F10")
    failures += check_printing(app, events, "Menu")
    for f in failures:
        print("FAIL:", f)
    if not failures:
        print("PASS: rows %s read as marked, the menu %s, the preview of %d cards" % (list(MARKED), MENU, len(MARKED)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
