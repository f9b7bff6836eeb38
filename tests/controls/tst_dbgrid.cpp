/*
 * Drives a data-bound grid on a table cursor the way an operator does, with keys, clicks, menus
 * and message boxes, and checks the cursor's state, the cells shown, what the store wrote and the
 * messages reported. Most tests build a GridWindow over rows of students and read back its table,
 * grid, store (a write count, failures set in advance, its rows on disk) and the list of reported
 * errors. SharedGrid instead puts the window on a Paradox file and opens a second handle on it to
 * act as another program. answerMessageBox must be armed before the key that opens a modal box,
 * because that box blocks until it is answered.
 */
#include "catchingtest.h"
#include "gridwindow.h"

#include "base/exceptionguard.h"
#include "controls/dbgrid.h"
#include "db/paradox/paradoxstore.h"
#include "db/tdatasource.h"
#include "db/tfield.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Answers the next message box with the given button, from inside its exec().
void answerMessageBox(QMessageBox::StandardButton answer, QString *seen)
{
    // The timer has no parent and deletes itself once it has answered or given up. It must be
    // started before the key that opens the box, since the box's exec() blocks and only the event
    // loop inside it fires this timer.
    auto *timer = new QTimer;
    // After five seconds without a visible box the poll stops, so a test where no box appears does
    // not keep polling after it ends.
    const QDeadlineTimer deadline(5000);
    QObject::connect(timer, &QTimer::timeout, [timer, answer, seen, deadline] {
        // Each tick scans all top-level widgets and answers the first visible message box it
        // finds.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            // A box that exists but is not shown yet is skipped; a later tick takes it once it is
            // visible.
            if (!box || !box->isVisible())
                continue;
            *seen = QStringLiteral("%1|%2|%3|%4|%5")
                        .arg(box->windowTitle(), box->text())
                        .arg(box->icon() == QMessageBox::Question ? "question" : "other")
                        .arg(box->button(QMessageBox::Ok)->text(), box->button(QMessageBox::Cancel)->text());
            // The box is recorded before the click, as title|text|question or other|OK text|Cancel
            // text, e.g. "Confirm|Delete record?|question|OK|Cancel" in ctrlDelete. The click ends
            // the box's exec() with that answer.
            box->button(answer)->click();
            // deleteLater rather than delete, because this code runs inside the timer's own
            // timeout signal.
            timer->deleteLater();
            return;
        }
        // Once the deadline has passed the timer is disposed of, which also ends its polling.
        if (deadline.hasExpired())
            timer->deleteLater();
    });
    // Polls every 10 ms until one of the two exits above deletes the timer.
    timer->start(10);
}

// The grid on a Paradox file of the three students, and what another program does to
// that file through a handle of its own.
struct SharedGrid {
    // The window is first built on no rows; the body then moves its table onto the file.
    SharedGrid() : window({})
    {
        // The file is written with the fixture's fields and three students before the table is
        // reopened on a store for that file, so the grid reads what is on disk.
        createParadoxTable(path, TableFixture::fields(), TableFixture::threeStudents());
        window.table.close();
        window.table.open(openParadoxStore(path));
    }
    // Another program sets a field of the record of that student.
    void otherSets(const QString &student, int field, const QVariant &value) const
    {
        // Each call opens a handle of its own, separate from the window's, which is what stands
        // for the other program. Every row whose column 0 matches the student is changed.
        const auto other = openParadoxStore(path);
        for (int row = 0; row < other->rowCount(); ++row) {
            if (other->value(row, 0).toString() == student) {
                // The whole record is copied, one field is changed and the whole row is written
                // back.
                Record r = other->record(row);
                r[field] = value;
                other->update(row, r);
            }
        }
    }
    // Removes the first row in file order; the rows after it each move up by one.
    void otherDeletesFirst() const { openParadoxStore(path)->remove(0); }
    void otherInsertsFirst() const
    {
        // Puts a new student, Abel, at row 0, so each existing row moves down by one.
        openParadoxStore(path)->insert(0, TableFixture::row(QStringLiteral("Abel"), 5, QStringLiteral("C")));
    }
    // A field of the student's record in the file, read with a fresh handle.
    QVariant onDisk(const QString &student, int field) const
    {
        // A fresh handle reads the file itself, not the window's handle, so the result is what a
        // later reader would see.
        const auto fresh = openParadoxStore(path);
        for (int row = 0; row < fresh->rowCount(); ++row)
            if (fresh->value(row, 0).toString() == student)
                return fresh->value(row, field);
        // No matching student gives an empty QVariant, whose text is empty, so a comparison
        // against a written value fails.
        return {};
    }
    // Opens the editor of the current cell the way named: a key typed, F2, a double click,
    // or Ctrl+V with 'pasted' on the clipboard.
    void openEditor(const QString &way, const QString &pasted = {})
    {
        // Any way other than the three named falls through to a paste.
        if (way == QLatin1String("key")) {
            // A typed key opens the editor with that key as its text: the "a key" rows expect "q".
            window.type(QStringLiteral("q"));
        } else if (way == QLatin1String("F2")) {
            window.key(Qt::Key_F2);
        } else if (way == QLatin1String("double click")) {
            // As the window system delivers it: press, release, double click, release.
            QWidget *viewport = window.grid->viewport();
            // The centre of the current cell, in viewport coordinates.
            const QPoint at = window.grid->visualRect(window.grid->currentIndex()).center();
            // The click gives the press and release. The double-click event is then sent on its
            // own, followed by the second release, so the grid sees the same four events as from a
            // real double click.
            QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
            QMouseEvent twice(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            // sendEvent delivers synchronously, so the editor is open when openEditor returns.
            QApplication::sendEvent(viewport, &twice);
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
        } else {
            // The clipboard must hold the text before Ctrl+V is pressed. This replaces whatever
            // the system clipboard held.
            QGuiApplication::clipboard()->setText(pasted);
            window.key(Qt::Key_V, Qt::ControlModifier);
        }
    }

    // Members are built in declaration order, so path can use dir, and destroyed in reverse, so
    // the window and its handle go before the directory and its file are removed.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Estudiantes.DB"));
    GridWindow window;
};

} // namespace

// Each slot builds its own window, so no table state or reported message carries from one test to
// the next.
class TstDBGrid : public QObject {
    Q_OBJECT

private slots:
    void columnsTitlesAndCells();
    // QtTest runs typing once for each row that typing_data adds, and the same holds for each
    // _data pair below.
    void typing_data();
    void typing();
    void enterPutsTextIntoFieldAndRowMoveWrites();
    void tabPutsTextIntoField();
    void leavingTheGridPutsTextIntoField();
    void leavingKeysWithTheEditorOpen_data();
    void leavingKeysWithTheEditorOpen();
    void escapeRestoresThenAbandons();
    void insertKeyAndItsDrop();
    void downOnLastRowAppendsAndItsDrop();
    void tabStaysInsideTheGrid();
    void newRecordWithPhotoIsWritten();
    void ctrlDelete_data();
    void ctrlDelete();
    void failedPostKeepsTheRowEditing();
    void gridAndTableFollowEachOther();
    void noAutoEditNoTyping();
    void readsOnlyVisibleRows();
    void rowLeaveWriteReachesTheFile();
    void readOnlyTableSaysSoOnce_data();
    void readOnlyTableSaysSoOnce();
    void conflictKeepsTheTypedText();
    void failureAfterAMoveLeavesTheGridOnTheRecord();
    void assistiveToolsHearTheRecordMarker();
    void editorOpensOnTheValueInTheFile_data();
    void editorOpensOnTheValueInTheFile();
    void editorFollowsTheRecordWhenOthersAddOrDelete_data();
    void editorFollowsTheRecordWhenOthersAddOrDelete();
    void postOverALaterChangeIsRefused_data();
    void postOverALaterChangeIsRefused();
    void marking_data();
    void marking();
    void marksAreDrawnAndHeard();
    void marksGoWhenTheRowsChange();
    void contextMenuFromMouseAndKeys_data();
    void contextMenuFromMouseAndKeys();
};

// In the file order the rows are Bea, Ana, Cid, so row 1 is Ana; column 3 is titled IdFoto both
// for display and for assistive tools.
void TstDBGrid::columnsTitlesAndCells()
{
    GridWindow w(TableFixture::threeStudents());
    QAbstractItemModel *m = w.grid->model();
    // Five columns, one per field of the fixture, and one row per student.
    QCOMPARE(m->columnCount(), 5);
    QCOMPARE(m->rowCount(), 3);
    QCOMPARE(m->headerData(3, Qt::Horizontal).toString(), QStringLiteral("IdFoto"));
    QCOMPARE(m->headerData(3, Qt::Horizontal, Qt::AccessibleTextRole).toString(), QStringLiteral("IdFoto"));
    QCOMPARE(w.cellText(1, 0), QStringLiteral("Ana"));
    // A cell's accessible text gives its value, so Ana's photo is read as "a.jpg".
    QCOMPARE(w.cell(1, 3).data(Qt::AccessibleTextRole).toString(), QStringLiteral("a.jpg"));
    // Ana's card number (column 4) is empty.
    QCOMPARE(w.cellText(1, 4), QString());
    // The operator can move columns and resize them freely.
    QVERIFY(w.grid->horizontalHeader()->sectionsMovable());
    QCOMPARE(w.grid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    QVERIFY(w.grid->showGrid());
    // Before any move, the current row is the cursor's first record.
    QCOMPARE(w.grid->currentIndex().row(), 0);
}

// Only the photo column takes a typed key. In the other columns a key neither starts editing nor
// opens an editor, and the cell keeps its text.
void TstDBGrid::typing_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("name") << 0 << false;
    QTest::newRow("grade") << 1 << false;
    QTest::newRow("photo") << kPhotoColumn << true;
    QTest::newRow("card number") << 4 << false;
}

void TstDBGrid::typing()
{
    QFETCH(int, column);
    QFETCH(bool, accepted);
    GridWindow w(TableFixture::threeStudents());
    w.goToCell(0, column);
    const QString before = w.cellText(0, column);
    w.type(QStringLiteral("q"));
    // An accepted key puts the record into Edit, and the editor comes with it.
    QCOMPARE(w.table.state() == DataSetState::Edit, accepted);
    QCOMPARE(w.editor() != nullptr, accepted);
    if (accepted)
        QCOMPARE(w.editor()->maxLength(), 20);
    // Return ends the edit without moving: the record stays 0, and the cell shows "q" only where
    // the key was accepted.
    w.key(Qt::Key_Return);
    QCOMPARE(w.cellText(0, column), accepted ? QStringLiteral("q") : before);
    QCOMPARE(w.table.recNo(), 0);
}

void TstDBGrid::enterPutsTextIntoFieldAndRowMoveWrites()
{
    GridWindow w(TableFixture::threeStudents());
    w.goToCell(0, kPhotoColumn);
    // The spy is attached after the move, so it counts only the notifications that come from
    // typing and Return.
    QSignalSpy changes(&w.source, &TDataSource::dataChange);
    w.type(QStringLiteral("z.jpg"));
    // While the editor is open, the field still holds Bea's old photo, b.jpg.
    QCOMPARE(w.table.fieldText(QStringLiteral("idFoto")), QStringLiteral("b.jpg"));
    w.key(Qt::Key_Return);
    QCOMPARE(w.table.fieldText(QStringLiteral("idFoto")), QStringLiteral("z.jpg"));
    QCOMPARE(changes.count(), 2); // into editing, then the field
    QCOMPARE(changes.last().at(1).value<TField *>(), w.table.fieldByName(QStringLiteral("IdFoto")));
    // Return puts the text into the field but writes nothing yet.
    QCOMPARE(w.store->writeCount, 0);
    w.key(Qt::Key_Down);
    // Leaving the row writes once, ends editing and keeps the column on the new row.
    QCOMPARE(w.store->writeCount, 1);
    QCOMPARE(w.store->disk()[0][3].toString(), QStringLiteral("z.jpg"));
    QCOMPARE(w.table.state(), DataSetState::Browse);
    QCOMPARE(w.table.recNo(), 1);
    QCOMPARE(w.grid->currentIndex(), w.cell(1, kPhotoColumn));
}

// Tab moves to column 4 on the same row after putting the text into the field; the record stays in
// Edit with nothing written, because only leaving the row writes.
void TstDBGrid::tabPutsTextIntoField()
{
    GridWindow w(TableFixture::threeStudents());
    w.goToCell(1, kPhotoColumn);
    w.type(QStringLiteral("t"));
    w.key(Qt::Key_Tab);
    QCOMPARE(w.table.fieldText(QStringLiteral("IdFoto")), QStringLiteral("t"));
    QCOMPARE(w.grid->currentIndex(), w.cell(1, 4));
    QCOMPARE(w.table.state(), DataSetState::Edit);
    QCOMPARE(w.store->writeCount, 0);
}

// Focus moving to a widget outside the grid puts the editor's text into the field, but the record
// stays in Edit and nothing is written.
void TstDBGrid::leavingTheGridPutsTextIntoField()
{
    GridWindow w(TableFixture::threeStudents());
    w.goToCell(0, kPhotoColumn);
    w.type(QStringLiteral("out"));
    w.other->setFocus();
    QCOMPARE(w.table.fieldText(QStringLiteral("IdFoto")), QStringLiteral("out"));
    QCOMPARE(w.table.state(), DataSetState::Edit);
    QCOMPARE(w.store->writeCount, 0);
}

// Modifiers are kept as ints in the rows and turned back into flags when the key is sent. F6 and
// Shift+F6 are tried with text the field takes and with text it refuses; the Ctrl+Tab keys only
// with refused text.
void TstDBGrid::leavingKeysWithTheEditorOpen_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("leaves");
    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("F6, a number") << int(Qt::Key_F6) << none << "7" << true;
    QTest::newRow("Shift+F6, a number") << int(Qt::Key_F6) << shift << "7" << true;
    QTest::newRow("F6, no number") << int(Qt::Key_F6) << none << "x" << false;
    QTest::newRow("Shift+F6, no number") << int(Qt::Key_F6) << shift << "x" << false;
    QTest::newRow("Ctrl+Tab, no number") << int(Qt::Key_Tab) << ctrl << "x" << false;
    QTest::newRow("Ctrl+Shift+Tab, no number") << int(Qt::Key_Backtab) << (ctrl | shift) << "x" << false;
}

// The keys that leave the grid put the editor's text into the field first; a text the
// field refuses is reported and stays in the editor, which keeps the focus.
void TstDBGrid::leavingKeysWithTheEditorOpen()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, typed);
    QFETCH(bool, leaves);
    // Naming NumCarnet lets column 4 take typed text, which plain windows refuse (see typing).
    GridWindow w(TableFixture::threeStudents(), {QStringLiteral("NumCarnet")});
    w.goToCell(1, 4);
    w.type(typed);
    QLineEdit *editor = w.editor();
    QVERIFY(editor);
    // The key goes to the open editor, which holds the typed text.
    w.key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (leaves) {
        // With a number the focus leaves for the other widget, the field holds the text and
        // nothing is reported.
        QCOMPARE(QApplication::focusWidget(), w.other);
        QCOMPARE(w.table.fieldText(QStringLiteral("NumCarnet")), typed);
        QCOMPARE(w.reported, QStringList());
        return;
    }
    // Refused text gives one report of the form "'x' is not a valid integer value". The editor
    // keeps the text and the focus, and the field stays empty.
    QCOMPARE(w.reported, QStringList{QStringLiteral("'%1' is not a valid integer value").arg(typed)});
    QCOMPARE(QApplication::focusWidget(), editor);
    QCOMPARE(editor->text(), typed);
    QCOMPARE(w.table.fieldText(QStringLiteral("NumCarnet")), QString());
}

// The first Escape closes the editor and shows b.jpg again but leaves the record in Edit. The
// second cancels the edit, so moving down then writes nothing.
void TstDBGrid::escapeRestoresThenAbandons()
{
    GridWindow w(TableFixture::threeStudents());
    w.goToCell(0, kPhotoColumn);
    w.type(QStringLiteral("gone"));
    w.key(Qt::Key_Escape);
    QCOMPARE(w.editor(), nullptr);
    QCOMPARE(w.cellText(0, kPhotoColumn), QStringLiteral("b.jpg"));
    QCOMPARE(w.table.state(), DataSetState::Edit);
    w.key(Qt::Key_Escape);
    QCOMPARE(w.table.state(), DataSetState::Browse);
    w.key(Qt::Key_Down);
    QCOMPARE(w.store->writeCount, 0);
    QCOMPARE(w.store->disk()[0][3].toString(), QStringLiteral("b.jpg"));
}

// Insert on row 1 opens an empty record there and pushes Ana to row 2. Leaving that record
// untouched drops it: back to three rows, with Ana current on row 1 and nothing written.
void TstDBGrid::insertKeyAndItsDrop()
{
    GridWindow w(TableFixture::threeStudents());
    w.goToCell(1, 0);
    w.key(Qt::Key_Insert);
    QCOMPARE(w.table.state(), DataSetState::Insert);
    QCOMPARE(w.grid->model()->rowCount(), 4);
    QCOMPARE(w.grid->currentIndex().row(), 1);
    QCOMPARE(w.cellText(1, 0), QString());
    QCOMPARE(w.cellText(2, 0), QStringLiteral("Ana"));
    w.key(Qt::Key_Down);
    QCOMPARE(w.grid->model()->rowCount(), 3);
    QCOMPARE(w.table.fieldText(QStringLiteral("NEstudiante")), QStringLiteral("Ana"));
    QCOMPARE(w.grid->currentIndex().row(), 1);
    QCOMPARE(w.store->writeCount, 0);
}

// Down on the last record appends one at row 3. A second Down there adds no other, and Up drops
// the empty record without writing.
void TstDBGrid::downOnLastRowAppendsAndItsDrop()
{
    GridWindow w(TableFixture::threeStudents());
    w.goToCell(2, 0);
    QCOMPARE(w.table.recNo(), 2);
    w.key(Qt::Key_Down);
    QCOMPARE(w.table.state(), DataSetState::Insert);
    QCOMPARE(w.grid->model()->rowCount(), 4);
    QCOMPARE(w.grid->currentIndex().row(), 3);
    w.key(Qt::Key_Down); // one untouched new record is enough
    QCOMPARE(w.grid->model()->rowCount(), 4);
    w.key(Qt::Key_Up);
    QCOMPARE(w.table.state(), DataSetState::Browse);
    QCOMPARE(w.grid->model()->rowCount(), 3);
    QCOMPARE(w.grid->currentIndex().row(), 2);
    QCOMPARE(w.store->disk().size(), 3);
    QCOMPARE(w.store->writeCount, 0);
}

// Backtab on the first cell stays put with the focus in the grid. From (0,0), four Tabs reach
// column 4 and the fifth wraps to (1,0); Backtab wraps back to (0,4).
void TstDBGrid::tabStaysInsideTheGrid()
{
    GridWindow w(TableFixture::threeStudents());
    w.goToCell(0, 0);
    w.key(Qt::Key_Backtab);
    QCOMPARE(w.grid->currentIndex(), w.cell(0, 0));
    QVERIFY(w.grid->hasFocus());
    for (int i = 0; i < 5; ++i)
        w.key(Qt::Key_Tab);
    QCOMPARE(w.grid->currentIndex(), w.cell(1, 0));
    w.key(Qt::Key_Backtab);
    QCOMPARE(w.grid->currentIndex(), w.cell(0, 4));
    w.goToCell(2, 4);
    // From the last cell Tab appends, and the new record's first column becomes current.
    w.key(Qt::Key_Tab); // from the last cell: a new record
    QCOMPARE(w.table.state(), DataSetState::Insert);
    QCOMPARE(w.grid->currentIndex(), w.cell(3, 0));
    QVERIFY(w.grid->hasFocus());
    QCOMPARE(w.reported, QStringList());
}

// Down on the last row appends. Typing the photo fills the new record, and Up writes it as the
// fourth row on disk while the cursor goes back to record 2.
void TstDBGrid::newRecordWithPhotoIsWritten()
{
    GridWindow w(TableFixture::threeStudents());
    w.goToCell(2, kPhotoColumn);
    w.key(Qt::Key_Down);
    w.type(QStringLiteral("p.jpg"));
    w.key(Qt::Key_Up);
    QCOMPARE(w.store->disk().size(), 4);
    QCOMPARE(w.store->disk()[3][3].toString(), QStringLiteral("p.jpg"));
    QCOMPARE(w.grid->model()->rowCount(), 4);
    QCOMPARE(w.table.recNo(), 2);
}

// Both rows expect the same question. Cancel keeps Bea, Ana and Cid; OK deletes Ana, the current
// row 1.
void TstDBGrid::ctrlDelete_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("namesAfter");
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << QStringList{"Bea", "Ana", "Cid"};
    QTest::newRow("ok") << int(QMessageBox::Ok) << QStringList{"Bea", "Cid"};
}

void TstDBGrid::ctrlDelete()
{
    QFETCH(int, answer);
    GridWindow w(TableFixture::threeStudents());
    w.goToCell(1, 0);
    QString seen;
    // Armed before the key, because the confirmation blocks until answered.
    answerMessageBox(QMessageBox::StandardButton(answer), &seen);
    w.key(Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(seen, QStringLiteral("Confirm|Delete record?|question|OK|Cancel"));
    QTEST(TableFixture::names(w.table), "namesAfter");
    // The grid's rows equal the stored rows after either answer.
    QCOMPARE(w.grid->model()->rowCount(), w.store->disk().size());
}

// Only the next write fails. The failed Down reports the store's message once and leaves row 0 in
// Edit showing x.jpg. The click on row 2 writes again, this time with success, and moves the
// cursor there.
void TstDBGrid::failedPostKeepsTheRowEditing()
{
    GridWindow w(TableFixture::threeStudents());
    w.goToCell(0, kPhotoColumn);
    w.type(QStringLiteral("x.jpg"));
    w.key(Qt::Key_Return);
    w.store->failNextWrite(QStringLiteral("Record locked by another user."));
    w.key(Qt::Key_Down);
    QCOMPARE(w.reported, QStringList{"Record locked by another user."});
    QCOMPARE(w.table.state(), DataSetState::Edit);
    QCOMPARE(w.grid->currentIndex().row(), 0);
    QCOMPARE(w.cellText(0, kPhotoColumn), QStringLiteral("x.jpg"));
    QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, w.grid->visualRect(w.cell(2, 0)).center());
    QCOMPARE(w.table.recNo(), 2);
    QCOMPARE(w.store->disk()[0][3].toString(), QStringLiteral("x.jpg"));
}

void TstDBGrid::gridAndTableFollowEachOther()
{
    GridWindow w(TableFixture::threeStudents());
    // A move made on the table alone moves the grid's current row.
    w.table.moveTo(2);
    QCOMPARE(w.grid->currentIndex().row(), 2);
    // A click moves the table to the clicked row and makes the clicked cell current.
    QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, w.grid->visualRect(w.cell(1, 2)).center());
    QCOMPARE(w.table.recNo(), 1);
    QCOMPARE(w.grid->currentIndex(), w.cell(1, 2));
    w.key(Qt::Key_Up);
    QCOMPARE(w.table.recNo(), 0);
    w.key(Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(w.table.recNo(), 2);
    // Only Bea and Cid are in group A, so the filtered grid has two rows, with Cid second, and its
    // current row goes back to 0.
    w.table.setFilter(fieldEqualsText(QStringLiteral("IGrupo"), QStringLiteral("A")));
    w.table.setFiltered(true);
    QCOMPARE(w.grid->model()->rowCount(), 2);
    QCOMPARE(w.grid->currentIndex().row(), 0);
    QCOMPARE(w.cellText(1, 0), QStringLiteral("Cid"));
}

// With autoEdit off, a typed key neither starts editing nor changes the cell.
void TstDBGrid::noAutoEditNoTyping()
{
    GridWindow w(TableFixture::threeStudents());
    w.source.setAutoEdit(false);
    w.goToCell(0, kPhotoColumn);
    w.type(QStringLiteral("n"));
    QCOMPARE(w.table.state(), DataSetState::Browse);
    QCOMPARE(w.cellText(0, kPhotoColumn), QStringLiteral("b.jpg"));
}

// 100,000 rows with grades 0 to 10. Counting from zero after the first paint, a repaint, a jump to
// the last row and another repaint must read fewer than 2,000 values, far below the 500,000 cells.
void TstDBGrid::readsOnlyVisibleRows()
{
    QVector<Record> rows;
    rows.reserve(100000);
    for (int i = 0; i < 100000; ++i)
        rows << TableFixture::row(QStringLiteral("s%1").arg(i), i % 11, QStringLiteral("A"));
    GridWindow w(rows);
    // qWait(0) lets the first show and paint run before the count is reset.
    QTest::qWait(0);
    w.store->valueReads = 0;
    w.grid->viewport()->repaint();
    w.key(Qt::Key_End, Qt::ControlModifier);
    w.grid->viewport()->repaint();
    QCOMPARE(w.grid->currentIndex().row(), 99999);
    QVERIFY2(w.store->valueReads < 2000, qPrintable(QString::number(w.store->valueReads)));
}

void TstDBGrid::rowLeaveWriteReachesTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Estudiantes.DB"));
    createParadoxTable(path, TableFixture::fields(), TableFixture::threeStudents());
    // Same setup as SharedGrid, done inline: a window on no rows, then its table reopened on the
    // file.
    GridWindow w({});
    w.table.close();
    w.table.open(openParadoxStore(path));
    QCOMPARE(w.grid->model()->rowCount(), 3);
    w.goToCell(1, kPhotoColumn);
    w.type(QStringLiteral("ana2.jpg"));
    // Down writes the edited record; a fresh handle then finds only Ana's photo changed and still
    // three rows.
    w.key(Qt::Key_Down);
    auto fresh = openParadoxStore(path);
    QCOMPARE(fresh->displayText(1, fresh->fieldIndex(QStringLiteral("IdFoto"))), QStringLiteral("ana2.jpg"));
    QCOMPARE(fresh->displayText(0, fresh->fieldIndex(QStringLiteral("IdFoto"))), QStringLiteral("b.jpg"));
    QCOMPARE(fresh->rowCount(), 3);
}

// Each attempt would need a write: typing, Insert, Down on the last row, Tab from the last cell,
// Ctrl+Delete.
void TstDBGrid::readOnlyTableSaysSoOnce_data()
{
    QTest::addColumn<QString>("attempt");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("typing in the photo column") << "type" << 1 << kPhotoColumn;
    QTest::newRow("Insert") << "Insert" << 1 << 0;
    QTest::newRow("Down on the last row") << "Down" << 2 << 0;
    QTest::newRow("Tab from the last cell") << "Tab" << 2 << 4;
    QTest::newRow("Ctrl+Delete") << "Ctrl+Delete" << 1 << 0;
}

void TstDBGrid::readOnlyTableSaysSoOnce()
{
    QFETCH(QString, attempt);
    QFETCH(int, row);
    QFETCH(int, column);
    GridWindow w(TableFixture::threeStudents());
    // The store is made read-only before any attempt.
    w.store->setReadOnly(true);
    // What the cursor says of a write to a table that cannot be written.
    QString refusal;
    // The refusal's text is taken from the cursor itself, not written into the test. It must be
    // non-empty so that the comparison below means something.
    try {
        w.table.edit();
    } catch (const Exception &e) {
        refusal = e.message();
    }
    QVERIFY(!refusal.isEmpty());
    w.goToCell(row, column);
    if (attempt == "type")
        w.type(QStringLiteral("q"));
    else if (attempt == "Insert")
        w.key(Qt::Key_Insert);
    else if (attempt == "Down")
        w.key(Qt::Key_Down);
    else if (attempt == "Tab")
        w.key(Qt::Key_Tab);
    else
        w.key(Qt::Key_Delete, Qt::ControlModifier); // refused before anything is asked
    // One report, equal to the cursor's refusal: the grid neither repeats it nor adds a message of
    // its own. Rows, position, names and the Browse state are unchanged, and no editor is left
    // open.
    QCOMPARE(w.reported, QStringList{refusal});
    QCOMPARE(w.table.state(), DataSetState::Browse);
    QCOMPARE(w.grid->model()->rowCount(), 3);
    QCOMPARE(w.table.recNo(), row);
    QCOMPARE(w.grid->currentIndex().row(), row);
    QCOMPARE(w.editor(), nullptr);
    QCOMPARE(TableFixture::names(w.table), (QStringList{"Bea", "Ana", "Cid"}));
}

// When the write of an edit fails and the cursor takes the record back as it is on disk
// (another program changed it), the operator's text stays in an editor, to be written
// again or abandoned.
void TstDBGrid::conflictKeepsTheTypedText()
{
    GridWindow w(TableFixture::threeStudents());
    // The reporter stands for the other program. On the failed write it changes Bea's photo on
    // disk to otro.jpg, cancels the edit and refreshes, so the cursor holds the disk value while
    // the grid must still hold the operator's text.
    ExceptionGuard::setReporter([&w](const Exception &e) {
        w.reported << e.message();
        if (w.table.state() == DataSetState::Edit) {
            w.store->disk()[0][3] = QStringLiteral("otro.jpg");
            w.table.cancel();
            w.table.refresh();
        }
    });
    w.goToCell(0, kPhotoColumn);
    w.type(QStringLiteral("mia.jpg"));
    w.store->failNextWrite(QStringLiteral("Record changed by another user."));
    // Down tries to write mia.jpg; the write fails once and the reporter runs.
    w.key(Qt::Key_Down);
    QCOMPARE(w.reported, QStringList{"Record changed by another user."});
    QCOMPARE(w.table.recNo(), 0);
    QCOMPARE(w.grid->currentIndex(), w.cell(0, kPhotoColumn));
    // The field has the other program's value, and the editor still has mia.jpg.
    QCOMPARE(w.table.fieldText(QStringLiteral("IdFoto")), QStringLiteral("otro.jpg"));
    QVERIFY(w.editor());
    QCOMPARE(w.editor()->text(), QStringLiteral("mia.jpg"));
    // Posted again: now it is written.
    w.key(Qt::Key_Down);
    // The second Down puts mia.jpg in again; this time the write succeeds and the cursor moves on.
    QCOMPARE(w.table.recNo(), 1);
    QCOMPARE(w.store->disk()[0][3].toString(), QStringLiteral("mia.jpg"));
}

// A handler of the table's notifications failing after the cursor moved (the photo of the
// record moved to): the grid is on the record the table is on, its rows as the table's.
void TstDBGrid::failureAfterAMoveLeavesTheGridOnTheRecord()
{
    // The handler throws only once the cursor is on record 2, that is, after the move down from
    // row 1 has already written "n". It runs again on later notifications until failing is
    // cleared.
    GridWindow w(TableFixture::threeStudents());
    bool failing = true;
    // The window is the connection's context, so the handler goes with the window.
    QObject::connect(&w.source, &TDataSource::dataChange, &w.window, [&] {
        if (failing && w.table.recNo() == 2)
            throw EInvalidGraphic(QStringLiteral("Unknown picture file extension (.png)"));
    });
    w.goToCell(1, kPhotoColumn);
    w.type(QStringLiteral("n"));
    w.key(Qt::Key_Down);
    // The failure is reported once. The grid stays on record 2 with the table, and the write that
    // came before it stands.
    QCOMPARE(w.reported, QStringList{"Unknown picture file extension (.png)"});
    QCOMPARE(w.table.recNo(), 2);
    QCOMPARE(w.grid->currentIndex(), w.cell(2, kPhotoColumn));
    QCOMPARE(w.store->disk()[1][3].toString(), QStringLiteral("n"));
    failing = false;
    // With the handler quiet again, Up moves grid and table back to row 1 together.
    w.key(Qt::Key_Up);
    QCOMPARE(w.table.recNo(), 1);
    QCOMPARE(w.grid->currentIndex(), w.cell(1, kPhotoColumn));
}

// The record marker says, in words, what state the current record is in.
void TstDBGrid::assistiveToolsHearTheRecordMarker()
{
    // The vertical header's accessible text names the state of the current record and is empty on
    // other rows.
    GridWindow w(TableFixture::threeStudents());
    w.goToCell(1, kPhotoColumn);
    const auto marker = [&w](int row) {
        return w.grid->model()->headerData(row, Qt::Vertical, Qt::AccessibleTextRole).toString();
    };
    QCOMPARE(marker(1), QStringLiteral("current record"));
    QCOMPARE(marker(0), QString());
    w.type(QStringLiteral("q"));
    QCOMPARE(marker(1), QStringLiteral("current record, editing"));
    // Return and a first Down write Ana's edit and reach Cid on row 2; the second Down appends
    // record 3, whose marker says "new".
    w.key(Qt::Key_Return);
    w.key(Qt::Key_Down);
    w.key(Qt::Key_Down);
    QCOMPARE(marker(3), QStringLiteral("current record, new"));
    QCOMPARE(marker(1), QString());
}

// "shown" is the editor's text when it opens, and "written" is what reaches the file. A key
// replaces the value, F2 and a double click open on the file's value, and End then appends "x"; a
// paste puts the clipboard text in.
void TstDBGrid::editorOpensOnTheValueInTheFile_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("shown"); // the editor's text once open
    QTest::addColumn<QString>("typed"); // then typed at its end
    QTest::addColumn<QString>("written");
    QTest::newRow("a key") << "key"
                           << "q"
                           << ""
                           << "q";
    QTest::newRow("F2") << "F2"
                        << "otro.jpg"
                        << "x"
                        << "otro.jpgx";
    QTest::newRow("double click") << "double click"
                                  << "otro.jpg"
                                  << "x"
                                  << "otro.jpgx";
    QTest::newRow("paste") << "paste"
                           << "pegado.jpg"
                           << ""
                           << "pegado.jpg";
}

// Another program changed the record after the grid read it: every way into the cell
// editor opens it on the value in the file, and the write keeps the other program's
// change of another field.
void TstDBGrid::editorOpensOnTheValueInTheFile()
{
    QFETCH(QString, way);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    SharedGrid g;
    GridWindow &w = g.window;
    w.goToCell(1, kPhotoColumn);
    QCOMPARE(w.cellText(1, kPhotoColumn), QStringLiteral("a.jpg"));
    // The other program changes Ana's photo and her card number (field 4). The grid still shows
    // the a.jpg it read earlier.
    g.otherSets(QStringLiteral("Ana"), 3, QStringLiteral("otro.jpg"));
    g.otherSets(QStringLiteral("Ana"), 4, 7);
    g.openEditor(way, QStringLiteral("pegado.jpg"));
    QVERIFY(w.editor());
    QCOMPARE(w.editor()->text(), shown);
    if (!typed.isEmpty()) {
        // End puts the caret after the shown text, so "x" is appended: "otro.jpg" becomes
        // "otro.jpgx".
        w.key(Qt::Key_End);
        w.type(typed);
    }
    w.key(Qt::Key_Return);
    w.key(Qt::Key_Down);
    QCOMPARE(w.reported, QStringList());
    QCOMPARE(g.onDisk(QStringLiteral("Ana"), 3).toString(), written);
    // The card number 7 set by the other program survives the write: only the edited field goes to
    // the file.
    QCOMPARE(g.onDisk(QStringLiteral("Ana"), 4), QVariant(7));
}

// Cid starts on row 2. After a deletion above he is on row 1, and after an insertion above, on row
// 3.
void TstDBGrid::editorFollowsTheRecordWhenOthersAddOrDelete_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("deleted"); // else a record was added above
    QTest::addColumn<int>("rowAfter");
    QTest::newRow("a key, a record above deleted") << "key" << true << 1;
    QTest::newRow("a key, a record added above") << "key" << false << 3;
    QTest::newRow("F2, a record above deleted") << "F2" << true << 1;
    QTest::newRow("F2, a record added above") << "F2" << false << 3;
}

// Another program added or deleted a record above the one the operator is on: the view
// read again keeps the operator on that student, and every key typed reaches the field.
void TstDBGrid::editorFollowsTheRecordWhenOthersAddOrDelete()
{
    QFETCH(QString, way);
    QFETCH(bool, deleted);
    QFETCH(int, rowAfter);
    SharedGrid g;
    GridWindow &w = g.window;
    w.goToCell(2, kPhotoColumn);
    if (deleted)
        g.otherDeletesFirst();
    else
        g.otherInsertsFirst();
    g.openEditor(way);
    QVERIFY(w.editor());
    // F2 opens on Cid's photo from the file, c.jpg. With no End first, the typed "q" takes its
    // place, as the written "qrs" shows. The "a key" way already began with "q".
    if (way == QLatin1String("F2")) {
        QCOMPARE(w.editor()->text(), QStringLiteral("c.jpg"));
        w.type(QStringLiteral("q"));
    }
    w.type(QStringLiteral("rs"));
    // The cursor and the grid's current cell follow Cid to his new row.
    QCOMPARE(w.table.recNo(), rowAfter);
    QCOMPARE(w.grid->currentIndex(), w.cell(rowAfter, kPhotoColumn));
    QCOMPARE(w.table.fieldText(QStringLiteral("NEstudiante")), QStringLiteral("Cid"));
    w.key(Qt::Key_Return);
    // Up writes the edit without a report: Cid's photo becomes "qrs" and Ana's is untouched.
    w.key(Qt::Key_Up);
    QCOMPARE(w.reported, QStringList());
    QCOMPARE(g.onDisk(QStringLiteral("Cid"), 3).toString(), QStringLiteral("qrs"));
    QCOMPARE(g.onDisk(QStringLiteral("Ana"), 3).toString(), QStringLiteral("a.jpg"));
}

// Each way of opening the editor; the change by the other program comes after the editor is open.
void TstDBGrid::postOverALaterChangeIsRefused_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("a key") << "key";
    QTest::newRow("F2") << "F2";
    QTest::newRow("double click") << "double click";
}

// Another program changes the record after the editor opened on it: the write is refused
// as any write over another's change is; the record stays in editing with the typed text,
// and the next move writes it.
void TstDBGrid::postOverALaterChangeIsRefused()
{
    QFETCH(QString, way);
    SharedGrid g;
    GridWindow &w = g.window;
    w.goToCell(1, kPhotoColumn);
    g.openEditor(way);
    QVERIFY(w.editor());
    g.otherSets(QStringLiteral("Ana"), 3, QStringLiteral("otro.jpg"));
    w.key(Qt::Key_End);
    w.type(QStringLiteral("x"));
    // The text differs by way: for a key it is "qx", and for F2 or a double click it is "a.jpgx".
    const QString typed = w.editor()->text();
    w.key(Qt::Key_Down);
    // The first Down is refused as a write over another's change; the file keeps otro.jpg, and the
    // record stays current in Edit with the typed text in field and cell.
    QCOMPARE(w.reported, QStringList{"Record changed by another user."});
    QCOMPARE(g.onDisk(QStringLiteral("Ana"), 3).toString(), QStringLiteral("otro.jpg"));
    QCOMPARE(w.table.recNo(), 1);
    QCOMPARE(w.table.state(), DataSetState::Edit);
    QCOMPARE(w.table.fieldText(QStringLiteral("IdFoto")), typed);
    QCOMPARE(w.cellText(1, kPhotoColumn), typed);
    // The next Down writes the typed text over the other program's value, with no second report.
    w.key(Qt::Key_Down);
    QCOMPARE(w.reported.size(), 1);
    QCOMPARE(g.onDisk(QStringLiteral("Ana"), 3).toString(), typed);
}

namespace {

// Five students, marks made by clicks and keys; each step is "click N", "ctrl N",
// "shift N" (a click with the modifier on row N), "down", "ctrl space" or "shift space".
QVector<Record> fiveStudents()
{
    // All five have grade 5 and group A, so only their names and rows tell them apart.
    return {TableFixture::row(QStringLiteral("Bea"), 5, QStringLiteral("A")),
            TableFixture::row(QStringLiteral("Ana"), 5, QStringLiteral("A")),
            TableFixture::row(QStringLiteral("Cid"), 5, QStringLiteral("A")),
            TableFixture::row(QStringLiteral("Dan"), 5, QStringLiteral("A")),
            TableFixture::row(QStringLiteral("Eva"), 5, QStringLiteral("A"))};
}

void clickRow(GridWindow &w, int row, Qt::KeyboardModifiers modifiers)
{
    // Clicks the centre of the row's first cell with the given modifiers held.
    QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, modifiers, w.grid->visualRect(w.cell(row, 0)).center());
}

} // namespace

// Ctrl toggles one row's mark; Shift marks from the last Ctrl-marked row to the target, in either
// direction (Ctrl 4 then Shift 2 marks 2, 3 and 4). A plain click moves without clearing marks,
// and Space with Ctrl or Shift does the same on the current row.
void TstDBGrid::marking_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("marked");
    QTest::addColumn<int>("current");
    QTest::newRow("ctrl clicks") << QStringList{"ctrl 1", "ctrl 3"} << QList<int>{1, 3} << 3;
    QTest::newRow("ctrl click again unmarks") << QStringList{"ctrl 1", "ctrl 3", "ctrl 1"} << QList<int>{3} << 1;
    QTest::newRow("shift click marks a range") << QStringList{"ctrl 1", "shift 3"} << QList<int>{1, 2, 3} << 3;
    QTest::newRow("shift click upwards") << QStringList{"ctrl 4", "shift 2"} << QList<int>{2, 3, 4} << 2;
    QTest::newRow("plain click keeps the marks") << QStringList{"ctrl 1", "click 4"} << QList<int>{1} << 4;
    QTest::newRow("ctrl space") << QStringList{"ctrl space", "down", "down", "ctrl space"} << QList<int>{0, 2} << 2;
    QTest::newRow("ctrl space twice") << QStringList{"ctrl space", "ctrl space"} << QList<int>{} << 0;
    QTest::newRow("shift space marks a range")
        << QStringList{"ctrl space", "down", "down", "down", "shift space"} << QList<int>{0, 1, 2, 3} << 3;
}

void TstDBGrid::marking()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, marked);
    QFETCH(int, current);
    GridWindow w(fiveStudents());
    QSignalSpy changes(w.grid, &TDBGrid::marksChanged);
    for (const QString &step : steps) {
        // "down" is a single word, so it is matched first; every other step has two words.
        const QStringList words = step.split(QLatin1Char(' '));
        if (step == QLatin1String("down"))
            w.key(Qt::Key_Down);
        else if (words.at(1) == QLatin1String("space"))
            w.key(Qt::Key_Space, words.at(0) == QLatin1String("ctrl") ? Qt::ControlModifier : Qt::ShiftModifier);
        else
            clickRow(w, words.at(1).toInt(),
                     words.at(0) == QLatin1String("ctrl")    ? Qt::ControlModifier
                     : words.at(0) == QLatin1String("shift") ? Qt::ShiftModifier
                                                             : Qt::NoModifier);
    }
    QCOMPARE(w.grid->markedRows(), marked);
    QCOMPARE(w.table.recNo(), current);
    QCOMPARE(w.grid->currentIndex().row(), current);
    // marksChanged must have come at least once if any mark remains. With no marks left
    // (Ctrl+Space twice) it is not checked.
    QVERIFY(!changes.isEmpty() || marked.isEmpty());
    // Marking never edits: no record went into editing and nothing was written.
    QCOMPARE(w.table.state(), DataSetState::Browse);
    QCOMPARE(w.store->writeCount, 0);
}

void TstDBGrid::marksAreDrawnAndHeard()
{
    GridWindow w(fiveStudents());
    // Row 2 is marked, then row 4 becomes current by a plain click, which keeps the mark.
    clickRow(w, 2, Qt::ControlModifier);
    clickRow(w, 4, Qt::NoModifier);
    // A marked row has a background brush, and an unmarked one none.
    QVERIFY(w.cell(2, 0).data(Qt::BackgroundRole).value<QBrush>().style() != Qt::NoBrush);
    QVERIFY(w.cell(3, 0).data(Qt::BackgroundRole).isNull());
    const auto marker = [&w](int row) {
        return w.grid->model()->headerData(row, Qt::Vertical, Qt::AccessibleTextRole).toString();
    };
    QCOMPARE(marker(2), QStringLiteral("marked"));
    QCOMPARE(marker(4), QStringLiteral("current record"));
    // Ctrl-clicking the current row marks it too; its marker then names both states.
    clickRow(w, 4, Qt::ControlModifier);
    QCOMPARE(marker(4), QStringLiteral("current record, marked"));

    // Marks reach assistive tools as a checkable, checked state on the row's cells, shown here for
    // column 1 of rows 2 and 3.
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(w.grid);
    QAccessibleTableInterface *table = grid->tableInterface();
    QVERIFY(table->cellAt(2, 1)->state().checkable);
    QVERIFY(table->cellAt(2, 1)->state().checked);
    QVERIFY(!table->cellAt(3, 1)->state().checked);
    // The record marker is still on the current record alone.
    QCOMPARE(table->selectedRows(), QList<int>{4});
}

// Filtering changes the rows, which removes every mark. Marks made after the filter is lifted are
// removed by clearMarks, background included.
void TstDBGrid::marksGoWhenTheRowsChange()
{
    GridWindow w(fiveStudents());
    clickRow(w, 1, Qt::ControlModifier);
    clickRow(w, 3, Qt::ControlModifier);
    w.table.setFilter(fieldEqualsText(QStringLiteral("NEstudiante"), QStringLiteral("Cid")));
    w.table.setFiltered(true);
    QCOMPARE(w.grid->markedRows(), QList<int>{});
    w.table.setFiltered(false);
    clickRow(w, 4, Qt::ControlModifier);
    w.grid->clearMarks();
    QCOMPARE(w.grid->markedRows(), QList<int>{});
    QVERIFY(w.cell(4, 0).data(Qt::BackgroundRole).isNull());
}

// The three ways to open a context menu: a right click, the menu key and Shift+F10.
void TstDBGrid::contextMenuFromMouseAndKeys_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("right click") << "mouse";
    QTest::newRow("menu key") << "menu";
    QTest::newRow("shift F10") << "f10";
}

// The grid's actions make its context menu, opened by the mouse or the keyboard; a
// right click makes the clicked row current first.
void TstDBGrid::contextMenuFromMouseAndKeys()
{
    QFETCH(QString, how);
    GridWindow w(fiveStudents());
    QAction first(QStringLiteral("Primera"));
    QAction second(QStringLiteral("Segunda"));
    // The grid's own actions become its menu's entries, in the order added.
    w.grid->addActions({&first, &second});
    QStringList seen;
    // Runs once the event loop turns, which must be while the menu is open, since the final check
    // needs its entries. The shot records the entries and closes the menu, letting the test go on.
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *a : menu->actions())
            seen << a->text();
        menu->close();
    });
    if (how == QLatin1String("mouse")) {
        const QPoint at = w.grid->visualRect(w.cell(3, 0)).center();
        // The right click first makes row 3 current. The context menu event is then sent on its
        // own, because a simulated click does not bring one.
        QTest::mouseClick(w.grid->viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, w.grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(w.grid->viewport(), &event);
        QCOMPARE(w.table.recNo(), 3);
    } else if (how == QLatin1String("menu")) {
        // A keyboard menu event goes to the grid itself, not its viewport, with the cursor's
        // position.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
        QApplication::sendEvent(w.grid, &event);
    } else {
        // Shift+F10 goes through the window's key helper like any other key.
        w.key(Qt::Key_F10, Qt::ShiftModifier);
    }
    QCOMPARE(seen, QStringList({"Primera", "Segunda"}));
}

QTEST_MAIN(CatchingTest<TstDBGrid>)
#include "tst_dbgrid.moc"
