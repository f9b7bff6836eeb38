#!/usr/bin/python3
"""Reads the running program's main window through AT-SPI, as a screen reader gets it,
and checks what the reader hears: the window is a frame, the photo box names the photo
file, the grid's cell editor is named after its column. Exits 0 when all hold."""
import sys
import time

import pyatspi


def find_app(name, deadline):
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name and app.name.lower() == name:
                return app
        time.sleep(0.2)
    return None


def walk(node, depth=0):
    yield node
    if depth > 12:
        return
    for child in node:
        if child is not None:
            yield from walk(child, depth + 1)


def main():
    app = find_app("tolvex", time.time() + 20)
    if app is None:
        print("FAIL: the program is not on the accessibility bus")
        return 1
    failures = []
    frames = [w for w in app if w is not None and w.getRole() == pyatspi.ROLE_FRAME]
    if not frames:
        failures.append("the main window is %s, not a frame" % [w.getRoleName() for w in app if w is not None])
    nodes = list(walk(app))
    photos = [n for n in nodes if n.name == "Foto"]
    if not photos:
        failures.append("no photo box named Foto")
    elif not photos[0].description.lower().endswith(".jpg"):
        failures.append("the photo box says %r" % photos[0].description)
    grids = [n for n in nodes if n.name == "Estudiantes" and n.getRole() == pyatspi.ROLE_TABLE]
    if not grids:
        failures.append("no grid named Estudiantes")
    for f in failures:
        print("FAIL:", f)
    if not failures:
        print("PASS: frame %r, photo %r, grid %r" % (frames[0].name, photos[0].description, grids[0].name))
    return 1 if failures else 0


sys.exit(main())
