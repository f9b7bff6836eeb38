#!/usr/bin/python3
"""Reads the running program's main window through AT-SPI, as a screen reader gets it,
and checks what the reader hears: the window is a frame, the photo box names the photo
file; the grid is a table whose photo column alone is editable and whose current record
is its one selected row, which moves, announced, to the row the operator clicks; the
grid's cell editor is named after its column. Exits 0 when all hold."""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

PHOTO_COLUMN = "IdFoto"


def poll(condition, seconds=10):
    """Calls condition until it gives something true or the time is up, handing the
    reader's events to their listeners meanwhile; returns the last answer."""
    deadline = time.time() + seconds
    context = GLib.MainContext.default()
    while True:
        while context.pending():
            context.iteration(False)
        answer = condition()
        if answer or time.time() > deadline:
            return answer
        time.sleep(0.05)


def find_app(name):
    def found():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name and app.name.lower() == name:
                return app
        return None

    return poll(found, 20)


def walk(node, depth=0):
    yield node
    if depth > 12:
        return
    for child in node:
        if child is not None:
            yield from walk(child, depth + 1)


class Events:
    """The state changes a reader is told of: (state, on, source) as they come."""

    def __init__(self):
        self.seen = []
        for state in ("selected", "focused"):
            pyatspi.Registry.registerEventListener(self.heard, "object:state-changed:" + state)

    def heard(self, event):
        self.seen.append((event.type.minor, bool(event.detail1), event.source))

    def sources(self, state, since=0):
        return [source for minor, on, source in self.seen[since:] if minor == state and on]


def has(node, state):
    return node.getState().contains(state)


def center(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x + box.width // 2, box.y + box.height // 2


def window_of(node):
    while node.parent is not None and node.getRole() != pyatspi.ROLE_FRAME:
        node = node.parent
    return node


def selected_rows(table):
    return [row for row in range(table.nRows) if table.isRowSelected(row)]


def check_editable(table, photo):
    """Only the photo column's cells are editable."""
    wrong = []
    for row in range(table.nRows):
        for column in range(table.nColumns):
            if has(table.getAccessibleAt(row, column), pyatspi.STATE_EDITABLE) != (column == photo):
                wrong.append((row, table.getColumnHeader(column).name))
    return ["cells editable or not where they should be: %s" % wrong[:5]] if wrong else []


def check_selected_row(table, row):
    """The row is the table's one selected row, all its cells selected and no other."""
    failures = []
    if selected_rows(table) != [row] or list(table.getSelectedRows()) != [row]:
        failures.append("selected rows %s (%s), not [%d]" % (selected_rows(table), list(table.getSelectedRows()), row))
    wrong = [(r, c) for r in range(table.nRows) for c in range(table.nColumns)
             if has(table.getAccessibleAt(r, c), pyatspi.STATE_SELECTED) != (r == row)]
    if wrong:
        failures.append("cells selected or not where they should be: %s" % wrong[:5])
    marker = table.getRowHeader(row).name
    if not marker.startswith("current record"):
        failures.append("the selected row's header says %r" % marker)
    return failures


def check_grid(grid, events):
    table = grid.queryTable()
    if not poll(lambda: table.nRows >= 3):
        return ["the grid shows %d rows" % table.nRows]
    titles = [table.getColumnHeader(column).name for column in range(table.nColumns)]
    if PHOTO_COLUMN not in titles:
        return ["no column %s among %s" % (PHOTO_COLUMN, titles)]
    photo = titles.index(PHOTO_COLUMN)
    failures = check_editable(table, photo)
    current = selected_rows(table)
    failures += check_selected_row(table, current[0] if current else 0)
    if failures:
        return failures

    # A click on another row's photo cell moves the current record there; the reader
    # hears every cell of that row become selected and the clicked one take the focus.
    target = (current[0] + 2) % table.nRows
    cell = table.getAccessibleAt(target, photo)
    x, y = center(cell)
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)
    if not poll(lambda: selected_rows(table) == [target] and has(cell, pyatspi.STATE_FOCUSED)):
        return ["after a click on row %d the selected rows are %s" % (target, selected_rows(table))]
    failures += check_selected_row(table, target)
    row_children = {table.getIndexAt(target, column) for column in range(table.nColumns)}
    heard = lambda: row_children <= {source.getIndexInParent() for source in events.sources("selected")}
    if not poll(heard):
        failures.append("the reader was not told that row %d is selected" % target)

    # F2 opens the cell editor: it takes the focus, is named after its column, and is
    # what lies where the cell is.
    before = len(events.seen)
    editors = lambda: [s for s in events.sources("focused", before) if s.getRole() != pyatspi.ROLE_TABLE_CELL]
    # A loaded machine may take long to open the editor, and a key pressed while the
    # program has not yet taken the click in may go nowhere: the key is pressed again
    # while no editor has taken the focus. The waits are generous, not bounds.
    editor = None
    for _ in range(3):
        subprocess.run(["xdotool", "key", "F2"], check=True)
        editor = (poll(editors, seconds=20) or [None])[0]
        if editor is not None:
            break
    if editor is None:
        heard = ["%s %r" % (source.getRoleName(), source.name) for source in events.sources("focused", before)]
        focused = ["%s %r" % (node.getRoleName(), node.name) for node in walk(grid.getApplication())
                   if has(node, pyatspi.STATE_FOCUSED)]
        failures.append("no editor took the focus after F2; focus heard since: %s; focused now: %s; "
                        "the window is active: %s" % (heard, focused, has(window_of(grid), pyatspi.STATE_ACTIVE)))
    elif editor.name != PHOTO_COLUMN or not has(editor, pyatspi.STATE_EDITABLE):
        failures.append("the cell editor is a %s named %r" % (editor.getRoleName(), editor.name))
    else:
        found = grid.queryComponent().getAccessibleAtPoint(x, y, pyatspi.DESKTOP_COORDS)
        if found is None or found.name != PHOTO_COLUMN or not has(found, pyatspi.STATE_FOCUSED):
            failures.append("at the cell lies %r, not the editor" % (found.name if found else None))
    return failures


def main():
    events = Events()
    app = find_app("tolvex")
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
    else:
        failures += check_grid(grids[0], events)
    for f in failures:
        print("FAIL:", f)
    if not failures:
        print("PASS: frame %r, photo %r, grid %r" % (frames[0].name, photos[0].description, grids[0].name))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
