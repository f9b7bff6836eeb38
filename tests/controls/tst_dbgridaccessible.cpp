// The grid as assistive tools read it, through Qt's accessibility interfaces.
#include "catchingtest.h"
#include "gridwindow.h"

#include "controls/busynotice.h"

#include "db/tfield.h"

#include <QAccessible>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSet>
#include <QTimer>
#include <QWheelEvent>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

// The fixture's row count; the child numbers and the loops below depend on it.
constexpr int kRows = 3;
// Width of one row in the accessible child numbering: child (row + 1) * 6 is the row's marker and
// the next five are its cells. With 3 rows the grid has (3 + 1) * 6 = 24 children, and the first
// six form the header line.
constexpr int kChildColumns = 6; // the row markers and the five columns

// One event as the update handler saw it. The object pointer is only compared and never
// dereferenced, so it may outlive its widget.
struct SeenEvent {
    QObject *object;
    QAccessible::Event type;
    int child;
};

// Filled by recordEvent for the whole run. init empties it before each test function and data row,
// and tests clear it again just before the step they check.
QList<SeenEvent> seenEvents;

void recordEvent(QAccessibleEvent *event)
{
    // child is -1 when the event concerns the object itself rather than one of its children.
    seenEvents << SeenEvent{event->object(), event->type(), event->child()};
}

// The children that got an event of this type on the grid.
QSet<int> announced(const TDBGrid *grid, QAccessible::Event type)
{
    // A set, so repeated events for one child count once and their order is lost.
    QSet<int> children;
    for (const SeenEvent &e : std::as_const(seenEvents)) {
        if (e.object == grid && e.type == type)
            children << e.child;
    }
    return children;
}

// Child numbers of a row's cells, without its marker: for row 1 with five columns these are 13 to
// 17.
QSet<int> childrenOfRow(int row)
{
    QSet<int> children;
    for (int column = 0; column < kColumns.size(); ++column)
        children << (row + 1) * kChildColumns + column + 1;
    return children;
}

// The grid's events of the kinds a move of the current record sends, as (type, child).
QSet<QPair<int, int>> moveEvents(const TDBGrid *grid)
{
    // Kept as pairs so that a Focus and a SelectionAdd on the same child stay apart. Comparing
    // these sets checks which events came, not how often or in what order.
    QSet<QPair<int, int>> events;
    for (const SeenEvent &e : std::as_const(seenEvents)) {
        if (e.object == grid && (e.type == QAccessible::SelectionAdd || e.type == QAccessible::SelectionRemove ||
                                 e.type == QAccessible::SelectionWithin || e.type == QAccessible::Focus))
            events.insert({int(e.type), e.child});
    }
    return events;
}

QAccessibleTableInterface *tableOf(TDBGrid *grid)
{
    // Takes for granted that the grid has an interface; a null result would crash here rather than
    // fail the test.
    return QAccessible::queryAccessibleInterface(grid)->tableInterface();
}

void turnWheel(QWidget *w, int notches)
{
    // The center in widget coordinates serves as the local position, and its mapping as the global
    // one.
    const QPointF at = w->rect().center();
    // One notch is QWheelEvent::DefaultDeltasPerStep of vertical angle delta, with no pixel delta
    // and no inversion. A negative count turns toward the user, which the tests expect to move to
    // the next record.
    QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers synchronously, so the grid has reacted before turnWheel returns.
    QApplication::sendEvent(w, &wheel);
}

} // namespace

// Each slot builds its own GridWindow over TableFixture::threeStudents. The tests share only the
// recorded events and the accessibility state set up in initTestCase.
class TstDBGridAccessible : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void childNumberingIsTheView();
    void headersAndCellTexts();
    void editableOnlyWhereTypingGoes_data();
    void editableOnlyWhereTypingGoes();
    void currentRowIsTheSelectedRow_data();
    void currentRowIsTheSelectedRow();
    void rectsAndChildAt_data();
    void rectsAndChildAt();
    void focusChildIsTheEditorWhileEditing();
    void noStaleCellsAfterModelChanges_data();
    void noStaleCellsAfterModelChanges();
    void walkIsToldAsOneMove_data();
    void walkIsToldAsOneMove();
    void walkIsToldAtItsPace();
    void heldWalkCatchesUp();
};

void TstDBGridAccessible::initTestCase()
{
    // As when a screen reader listens: the views send their events, the tables hear of
    // the model's changes.
    QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    // Activating the platform's accessibility makes QAccessible::isActive true; without it Qt's
    // views send no events for the tests to record.
    platform->setActive(true);
    QVERIFY(QAccessible::isActive());
    // With a handler installed, Qt hands every update to recordEvent in place of the platform
    // bridge, so the tests see each event the grid sends.
    QAccessible::installUpdateHandler(recordEvent);
}

void TstDBGridAccessible::init()
{
    // Runs before every test function and every data row, so no row sees another's events.
    seenEvents.clear();
}

// The child numbers are those of Qt's events for a table view: the view's own focus
// event on a cell names the child that the table hands out for that cell.
void TstDBGridAccessible::childNumberingIsTheView()
{
    GridWindow w(TableFixture::threeStudents());
    w.grid->setAccessibleName(QStringLiteral("Estudiantes"));
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(w.grid);
    QAccessibleTableInterface *table = grid->tableInterface();
    QVERIFY(table);
    QCOMPARE(grid->role(), QAccessible::Table);
    QCOMPARE(grid->text(QAccessible::Name), QStringLiteral("Estudiantes"));
    QCOMPARE(table->rowCount(), kRows);
    QCOMPARE(table->columnCount(), int(kColumns.size()));
    // For three rows: 4 * 6 = 24 children, the header line included.
    QCOMPARE(grid->childCount(), (kRows + 1) * kChildColumns);
    // Child 0 is the corner above the row markers, a Pane rather than a header.
    QCOMPARE(grid->child(0)->role(), QAccessible::Pane);
    for (int row = 0; row < kRows; ++row) {
        QAccessibleInterface *marker = grid->child((row + 1) * kChildColumns);
        QCOMPARE(marker->role(), QAccessible::RowHeader);
        QCOMPARE(grid->indexOfChild(marker), (row + 1) * kChildColumns);
        for (int column = 0; column < kColumns.size(); ++column) {
            // For example row 2, column 3 gives 3 * 6 + 3 + 1 = 22.
            const int number = (row + 1) * kChildColumns + column + 1;
            QAccessibleInterface *cell = table->cellAt(row, column);
            QCOMPARE(cell, grid->child(number));
            QCOMPARE(grid->indexOfChild(cell), number);
            QCOMPARE(cell->role(), QAccessible::Cell);
            QCOMPARE(cell->parent(), grid);
            QAccessibleTableCellInterface *place = cell->tableCellInterface();
            QCOMPARE(place->rowIndex(), row);
            QCOMPARE(place->columnIndex(), column);
            QCOMPARE(place->table(), grid);
            // The title of column c is child c + 1, in the header line.
            QCOMPARE(place->columnHeaderCells(), QList<QAccessibleInterface *>{grid->child(column + 1)});
            QCOMPARE(place->rowHeaderCells(), QList<QAccessibleInterface *>{marker});
        }
    }
    // Past the last row and past the last child the table hands out nothing rather than a wrong
    // object.
    QCOMPARE(table->cellAt(kRows, 0), nullptr);
    QCOMPARE(grid->child(grid->childCount()), nullptr);

    // Cleared so that only the focus events of the move below count.
    seenEvents.clear();
    w.goToCell(2, kPhotoColumn);
    // The number in the view's own Focus event must be the one the table interface gives that
    // cell.
    QVERIFY(announced(w.grid, QAccessible::Focus).contains(grid->indexOfChild(table->cellAt(2, kPhotoColumn))));

    // The viewport, where the cell editor lives, reads as the same table.
    QAccessibleInterface *viewport = QAccessible::queryAccessibleInterface(w.grid->viewport());
    QCOMPARE(viewport->role(), QAccessible::Table);
    QCOMPARE(viewport->text(QAccessible::Name), QStringLiteral("Estudiantes"));
    // Child 8 is row 0, column 1 (6 + 1 + 1); the viewport's numbering must match the grid's.
    QCOMPARE(viewport->child(8), grid->child(8));
    QCOMPARE(viewport->tableInterface()->cellAt(1, 2), table->cellAt(1, 2));
}

void TstDBGridAccessible::headersAndCellTexts()
{
    GridWindow w(TableFixture::threeStudents());
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(w.grid);
    QAccessibleTableInterface *table = grid->tableInterface();
    for (int column = 0; column < kColumns.size(); ++column) {
        // Children 1 to 5 of the header line carry the column titles, the same texts as the column
        // descriptions.
        QCOMPARE(grid->child(column + 1)->text(QAccessible::Name), kColumns[column]);
        QCOMPARE(table->columnDescription(column), kColumns[column]);
    }
    QCOMPARE(table->cellAt(1, 0)->text(QAccessible::Name), QStringLiteral("Ana"));
    QCOMPARE(table->cellAt(1, kPhotoColumn)->text(QAccessible::Name), QStringLiteral("a.jpg"));
    QCOMPARE(table->cellAt(2, 1)->text(QAccessible::Name), w.cellText(2, 1));
    // Returns the marker's name only when it equals the table's row description, and otherwise a
    // text no test expects, so one QCOMPARE checks both.
    const auto marker = [&](int row) {
        const QString text = grid->child((row + 1) * kChildColumns)->text(QAccessible::Name);
        return text == table->rowDescription(row) ? text : QStringLiteral("differs from the row description");
    };
    w.goToCell(1, kPhotoColumn);
    QCOMPARE(marker(1), QStringLiteral("current record"));
    QCOMPARE(marker(0), QString());
    // Typing into the current cell starts editing the record, which its marker must report.
    w.type(QStringLiteral("q"));
    QCOMPARE(marker(1), QStringLiteral("current record, editing"));
    // Return ends the edit. The first Down goes to row 2 and the second goes past the last record,
    // where row 3 is a new record being appended.
    w.key(Qt::Key_Return);
    w.key(Qt::Key_Down);
    w.key(Qt::Key_Down);
    QCOMPARE(marker(3), QStringLiteral("current record, new"));
    // A row that is no longer current has a marker with an empty name.
    QCOMPARE(marker(1), QString());
}

void TstDBGridAccessible::editableOnlyWhereTypingGoes_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QList<bool>>("editable");
    // In a writable table only the cells at index 3 take typing; with a read-only store none do,
    // and every cell stays selectable either way.
    QTest::newRow("writable table") << false << QList<bool>{false, false, false, true, false};
    QTest::newRow("read-only table") << true << QList<bool>{false, false, false, false, false};
}

void TstDBGridAccessible::editableOnlyWhereTypingGoes()
{
    QFETCH(bool, readOnly);
    QFETCH(QList<bool>, editable);
    GridWindow w(TableFixture::threeStudents());
    // The store is made read-only after the window is built, so the cell states read below must
    // follow the store's flag as it stands then.
    w.store->setReadOnly(readOnly);
    QAccessibleTableInterface *table = tableOf(w.grid);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns.size(); ++column) {
            const QAccessible::State state = table->cellAt(row, column)->state();
            QVERIFY2(state.editable == editable[column], qPrintable(kColumns[column]));
            QVERIFY(state.selectable);
        }
    }
    // The column title above the photo column is never editable, even where the cells under it
    // are.
    QVERIFY(!QAccessible::queryAccessibleInterface(w.grid)->child(kPhotoColumn + 1)->state().editable);
}

void TstDBGridAccessible::currentRowIsTheSelectedRow_data()
{
    QTest::addColumn<QString>("move");
    QTest::addColumn<int>("row");
    // Each way moves away from row 0: Down and one wheel notch go one row, while the click and the
    // table's own moveTo go to row 2.
    QTest::newRow("Down key") << "Down" << 1;
    QTest::newRow("click") << "click" << 2;
    QTest::newRow("wheel") << "wheel" << 1;
    QTest::newRow("the table moves") << "table" << 2;
}

void TstDBGridAccessible::currentRowIsTheSelectedRow()
{
    QFETCH(QString, move);
    QFETCH(int, row);
    GridWindow w(TableFixture::threeStudents());
    constexpr int column = 1;
    // Starting on row 0 makes every case a move away from the same row.
    w.goToCell(0, column);
    QAccessibleTableInterface *table = tableOf(w.grid);
    QCOMPARE(table->selectedRows(), QList<int>{0});
    seenEvents.clear();
    if (move == "Down")
        w.key(Qt::Key_Down);
    else if (move == "click")
        QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, w.grid->visualRect(w.cell(row, column)).center());
    else if (move == "wheel")
        turnWheel(w.grid->viewport(), -1);
    else
        w.table.moveTo(row);
    // Every way of moving must carry the table's record and the grid's current cell together and
    // leave focus on the grid.
    QCOMPARE(w.table.recNo(), row);
    QCOMPARE(w.grid->currentIndex(), w.cell(row, column));
    QVERIFY(w.grid->hasFocus());

    // For assistive tools the whole current row is selected, one cell per column, while no column
    // counts as selected.
    QCOMPARE(table->selectedRows(), QList<int>{row});
    QCOMPARE(table->selectedRowCount(), 1);
    QCOMPARE(table->selectedCellCount(), int(kColumns.size()));
    QCOMPARE(table->selectedColumnCount(), 0);
    QList<QAccessibleInterface *> rowCells;
    for (int r = 0; r < kRows; ++r) {
        QCOMPARE(table->isRowSelected(r), r == row);
        for (int c = 0; c < kColumns.size(); ++c) {
            QAccessibleInterface *cell = table->cellAt(r, c);
            const QAccessible::State state = cell->state();
            QCOMPARE(bool(state.selected), r == row);
            QCOMPARE(cell->tableCellInterface()->isSelected(), r == row);
            // Within the selected row only the current cell reads as focused.
            QCOMPARE(bool(state.focused), r == row && c == column);
            if (r == row)
                rowCells << cell;
        }
    }
    QCOMPARE(table->selectedCells(), rowCells);
    // The grid itself still selects only its current cell, as it shows it.
    QCOMPARE(w.grid->selectionModel()->selectedIndexes(), QModelIndexList{w.cell(row, column)});

    // Readers hear the old row leave the selection and the new one come into it.
    QVERIFY(announced(w.grid, QAccessible::SelectionRemove).contains(childrenOfRow(0)));
    QVERIFY(announced(w.grid, QAccessible::SelectionAdd).contains(childrenOfRow(row)));
    QVERIFY(!announced(w.grid, QAccessible::SelectionAdd).intersects(childrenOfRow(0)));
    // SelectionWithin comes only for the grid itself, child -1, and never for a cell.
    QCOMPARE(announced(w.grid, QAccessible::SelectionWithin), QSet<int>{-1});
}

void TstDBGridAccessible::rectsAndChildAt_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("column");
    // At 700 pixels column 2 is in sight as it is. At 260 pixels, going to column 4 scrolls the
    // grid sideways, so the rects must follow the scroll offset.
    QTest::newRow("all columns in sight") << 700 << 2;
    QTest::newRow("scrolled to the last column") << 260 << 4;
}

// The places are where the grid paints them, on the screen, and found there again.
void TstDBGridAccessible::rectsAndChildAt()
{
    QFETCH(int, width);
    QFETCH(int, column);
    GridWindow w(TableFixture::threeStudents());
    w.window.resize(width, 400);
    w.goToCell(1, column);
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(w.grid);
    QAccessibleTableInterface *table = grid->tableInterface();
    // Accessible rects are in global screen coordinates.
    QCOMPARE(grid->rect(), QRect(w.grid->mapToGlobal(QPoint(0, 0)), w.grid->size()));
    QAccessibleInterface *cell = table->cellAt(1, column);
    const QRect painted = w.grid->visualRect(w.cell(1, column));
    // visualRect is in viewport coordinates, hence the mapping through the viewport rather than
    // the grid.
    QCOMPARE(cell->rect(), QRect(w.grid->viewport()->mapToGlobal(painted.topLeft()), painted.size()));
    QVERIFY(!cell->state().invisible);
    // childAt takes global coordinates and must find the cell again at its own center.
    QCOMPARE(grid->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);

    // value(0) yields nullptr when the list is empty, which the next lines would then dereference.
    QAccessibleInterface *title = cell->tableCellInterface()->columnHeaderCells().value(0);
    QCOMPARE(title->rect().left(), cell->rect().left());
    QCOMPARE(title->rect().width(), w.grid->columnWidth(column)); // the cell leaves out the grid line
    // The title's bottom edge touches the viewport's top. The + 1 is there because QRect::bottom
    // is inclusive.
    QCOMPARE(title->rect().bottom() + 1, w.grid->viewport()->mapToGlobal(QPoint(0, 0)).y());
    QCOMPARE(grid->childAt(title->rect().center().x(), title->rect().center().y()), title);

    QAccessibleInterface *marker = cell->tableCellInterface()->rowHeaderCells().value(0);
    QCOMPARE(marker->rect().top(), cell->rect().top());
    QCOMPARE(marker->rect().height(), w.grid->rowHeight(1));
    // In the same way, the marker's right edge touches the viewport's left edge.
    QCOMPARE(marker->rect().right() + 1, w.grid->viewport()->mapToGlobal(QPoint(0, 0)).x());
    QCOMPARE(grid->childAt(marker->rect().center().x(), marker->rect().center().y()), marker);
}

void TstDBGridAccessible::focusChildIsTheEditorWhileEditing()
{
    GridWindow w(TableFixture::threeStudents());
    w.goToCell(1, kPhotoColumn);
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(w.grid);
    QAccessibleInterface *cell = grid->tableInterface()->cellAt(1, kPhotoColumn);
    QCOMPARE(grid->focusChild(), cell);
    // Typing a character opens a line editor on the current cell.
    w.type(QStringLiteral("q"));
    QLineEdit *editor = w.editor();
    QVERIFY(editor);
    QAccessibleInterface *typing = QAccessible::queryAccessibleInterface(editor);
    QCOMPARE(grid->focusChild(), typing);
    // The editor is read under the field's name.
    QCOMPARE(typing->text(QAccessible::Name), QStringLiteral("IdFoto"));
    const QPoint middle = editor->mapToGlobal(editor->rect().center());
    QCOMPARE(grid->childAt(middle.x(), middle.y()), typing);
    // The editor sits in the viewport, read as the grid's table.
    QCOMPARE(typing->parent()->role(), QAccessible::Table);
    QCOMPARE(typing->parent()->focusChild(), typing);
    // Escape drops the edit and its editor. Focus must return to the same cell interface that was
    // handed out before.
    w.key(Qt::Key_Escape);
    QCOMPARE(w.editor(), nullptr);
    QCOMPARE(grid->focusChild(), cell);
    QVERIFY(cell->state().focused);
}

void TstDBGridAccessible::noStaleCellsAfterModelChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("rowsAfter");
    QTest::addColumn<int>("childrenGone");
    // A filter on IGrupo equal to A leaves two rows and drops one row of children, its marker and
    // five cells. Reopening replaces all 24 children. Appending with Down from the last row adds a
    // row and drops none.
    QTest::newRow("a filter removes a row") << "filter" << 2 << kChildColumns;
    QTest::newRow("the table is opened again") << "reopen" << 3 << (kRows + 1) * kChildColumns;
    QTest::newRow("a new record is added") << "append" << 4 << 0;
}

// Every child handed out before a change is either gone or still the one at its place.
void TstDBGridAccessible::noStaleCellsAfterModelChanges()
{
    QFETCH(QString, change);
    QFETCH(int, rowsAfter);
    QFETCH(int, childrenGone);
    GridWindow w(TableFixture::threeStudents());
    // The current row is the last one, so one Down in the append case goes past it into Insert.
    w.goToCell(2, 0);
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(w.grid);
    // Kept as ids rather than pointers, so a deleted interface comes back null from
    // accessibleInterface instead of dangling.
    QList<QAccessible::Id> handedOut;
    for (int i = 0; i < grid->childCount(); ++i)
        handedOut << QAccessible::uniqueId(grid->child(i));
    if (change == "filter") {
        w.table.setFilter(fieldEqualsText(QStringLiteral("IGrupo"), QStringLiteral("A")));
        w.table.setFiltered(true);
    } else if (change == "reopen") {
        w.table.close();
        w.store = TableFixture::open(w.table, TableFixture::threeStudents());
    } else {
        w.key(Qt::Key_Down);
        QCOMPARE(w.table.state(), DataSetState::Insert);
    }
    QCOMPARE(grid->tableInterface()->rowCount(), rowsAfter);
    int gone = 0;
    for (const QAccessible::Id id : std::as_const(handedOut)) {
        QAccessibleInterface *old = QAccessible::accessibleInterface(id);
        if (!old) {
            ++gone;
            continue;
        }
        QVERIFY(old->isValid());
        // An interface that survived must still sit at the number the grid now gives it.
        QCOMPARE(grid->child(grid->indexOfChild(old)), old);
    }
    QCOMPARE(gone, childrenGone);
    // The numbering after the change must map every child back to its own index.
    for (int i = 0; i < grid->childCount(); ++i) {
        QAccessibleInterface *child = grid->child(i);
        QVERIFY(child->isValid());
        QCOMPARE(grid->indexOfChild(child), i);
    }
    // After the change each cell reads the text the grid shows at its place.
    for (int row = 0; row < rowsAfter; ++row)
        QCOMPARE(grid->tableInterface()->cellAt(row, 0)->text(QAccessible::Name), w.cellText(row, 0));
}

void TstDBGridAccessible::walkIsToldAsOneMove_data()
{
    QTest::addColumn<QList<int>>("path"); // the rows the walk moves to, in order
    QTest::addColumn<bool>("nested");
    // Each walk starts on row 0. In the nested row a second walk begins just before the last move,
    // so the inner endWalk comes first.
    QTest::newRow("to the last record") << QList<int>{1, 2} << false;
    QTest::newRow("back to where it began") << QList<int>{1, 2, 0} << false;
    QTest::newRow("a walk inside a walk") << QList<int>{2, 1} << true;
}

// However many records a walk passes, assistive tools hear nothing while it runs and, when
// it ends, what a single move from its first record to its last tells them; what they
// read of the grid then is what they read after that move.
void TstDBGridAccessible::walkIsToldAsOneMove()
{
    QFETCH(QList<int>, path);
    QFETCH(bool, nested);
    constexpr int column = 1;
    const int last = path.constLast();
    QSet<QPair<int, int>> singleMove;
    {
        GridWindow w(TableFixture::threeStudents());
        w.goToCell(0, column);
        seenEvents.clear();
        w.table.moveTo(last);
        singleMove = moveEvents(w.grid);
    }

    GridWindow w(TableFixture::threeStudents());
    w.goToCell(0, column);
    seenEvents.clear();
    w.grid->beginWalk();
    for (const int row : path) {
        // The inner walk begins before the move to the path's last row, here row 1.
        if (nested && row == path.constLast())
            w.grid->beginWalk();
        w.table.moveTo(row);
        QCOMPARE(w.grid->currentIndex(), w.cell(row, column)); // the grid follows on screen
    }
    if (nested) {
        // Ending the inner walk must tell nothing while the outer one still runs.
        w.grid->endWalk();
        QVERIFY(moveEvents(w.grid).isEmpty());
    }
    QVERIFY(moveEvents(w.grid).isEmpty());
    // Only the outermost endWalk tells the walk, and it tells it as the single move.
    w.grid->endWalk();
    QCOMPARE(moveEvents(w.grid), singleMove);
    // A walk back to row 0 ends where it began, so, like a move to the same row, it tells nothing.
    QCOMPARE(singleMove.isEmpty(), last == 0);

    QAccessibleTableInterface *table = tableOf(w.grid);
    QCOMPARE(table->selectedRows(), QList<int>{last});
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns.size(); ++c) {
            const QAccessible::State state = table->cellAt(r, c)->state();
            QCOMPARE(bool(state.selected), r == last);
            QCOMPARE(bool(state.focused), r == last && c == column);
        }
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(w.grid)->focusChild(), table->cellAt(last, column));

    // After the walk every move is told at once again.
    seenEvents.clear();
    // Moves to a row other than the last one, so SelectionAdd must come at once, without any
    // endWalk.
    w.table.moveTo(last == 0 ? 1 : 0);
    QVERIFY(!announced(w.grid, QAccessible::SelectionAdd).isEmpty());
}

// A walk that lets the event loop run tells the row it has reached once an interval, and
// nothing more while it stays there.
void TstDBGridAccessible::walkIsToldAtItsPace()
{
    GridWindow w(TableFixture::threeStudents());
    w.goToCell(0, 0);
    seenEvents.clear();
    w.grid->beginWalk();
    w.table.moveTo(1);
    // Right after the move, during the walk, nothing has been told yet.
    QVERIFY(moveEvents(w.grid).isEmpty());
    // Waits up to five seconds for the interval to pass and the event loop to tell row 1's cells
    // as added.
    QTRY_COMPARE_WITH_TIMEOUT(announced(w.grid, QAccessible::SelectionAdd), childrenOfRow(1), 5000);
    QCOMPARE(announced(w.grid, QAccessible::SelectionRemove), childrenOfRow(0));
    seenEvents.clear();
    // Three intervals spent on row 1 with no new move must bring no repeated events.
    QTest::qWait(3 * TDBGrid::WalkAnnounceMs);
    QVERIFY(moveEvents(w.grid).isEmpty());
    w.table.moveTo(2);
    // endWalk tells the last step at once, from row 1 to row 2, without waiting for the interval.
    w.grid->endWalk();
    QCOMPARE(announced(w.grid, QAccessible::SelectionAdd), childrenOfRow(2));
    QCOMPARE(announced(w.grid, QAccessible::SelectionRemove), childrenOfRow(1));
}

// A walk that holds the grid's painting (the busy notice of a numbering) may leave the
// grid behind the table between two turns of the event loop; whenever the events run,
// and when the walk ends, the grid stands on the table's record, and the tools hear of
// the walk as one move.
void TstDBGridAccessible::heldWalkCatchesUp()
{
    GridWindow w(TableFixture::threeStudents());
    w.goToCell(0, 1);
    seenEvents.clear();
    // Stays -1 until the posted call has run.
    int rowWhenEventsRan = -1;
    {
        BusyNotice notice(&w.window, {w.grid});
        w.grid->beginWalk();
        w.table.moveTo(1);
        w.table.moveTo(2);
        // Posted with zero delay, so it runs only when the event loop turns, here inside
        // notice.show.
        QTimer::singleShot(0, w.grid, [&] { rowWhenEventsRan = w.grid->currentIndex().row(); });
        notice.show(QStringLiteral("walking"));
        // When events ran, the grid already stood on row 2, the table's record at that moment.
        QCOMPARE(rowWhenEventsRan, 2);
        w.table.moveTo(1);
        w.grid->endWalk();
        // Right after endWalk the grid stands on row 1, the table's last record, even though
        // painting is still held.
        QCOMPARE(w.grid->currentIndex(), w.cell(1, 1));
    }
    // Read after the notice has gone out of scope.
    QCOMPARE(tableOf(w.grid)->selectedRows(), QList<int>{1});
    // The tools hear only row 1 being added: one move from row 0 to row 1, with nothing of row 2
    // in between.
    QCOMPARE(announced(w.grid, QAccessible::SelectionAdd), childrenOfRow(1));
}

QTEST_MAIN(CatchingTest<TstDBGridAccessible>)
#include "tst_dbgridaccessible.moc"
