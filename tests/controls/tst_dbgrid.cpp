#include "gridwindow.h"

#include "base/exceptionguard.h"
#include "controls/dbgrid.h"
#include "db/paradox/paradoxstore.h"
#include "db/tdatasource.h"
#include "db/tfield.h"

#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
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
    auto *timer = new QTimer;
    const QDeadlineTimer deadline(5000);
    QObject::connect(timer, &QTimer::timeout, [timer, answer, seen, deadline] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box || !box->isVisible())
                continue;
            *seen = QStringLiteral("%1|%2|%3|%4|%5")
                        .arg(box->windowTitle(), box->text())
                        .arg(box->icon() == QMessageBox::Question ? "question" : "other")
                        .arg(box->button(QMessageBox::Ok)->text(), box->button(QMessageBox::Cancel)->text());
            box->button(answer)->click();
            timer->deleteLater();
            return;
        }
        if (deadline.hasExpired())
            timer->deleteLater();
    });
    timer->start(10);
}

} // namespace

class TstDBGrid : public QObject {
    Q_OBJECT

private slots:
    void columnsTitlesAndCells();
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
};

void TstDBGrid::columnsTitlesAndCells()
{
    GridWindow w(TableFixture::threeStudents());
    QAbstractItemModel *m = w.grid->model();
    QCOMPARE(m->columnCount(), 5);
    QCOMPARE(m->rowCount(), 3);
    QCOMPARE(m->headerData(3, Qt::Horizontal).toString(), QStringLiteral("IdFoto"));
    QCOMPARE(m->headerData(3, Qt::Horizontal, Qt::AccessibleTextRole).toString(), QStringLiteral("IdFoto"));
    QCOMPARE(w.cellText(1, 0), QStringLiteral("Ana"));
    QCOMPARE(w.cell(1, 3).data(Qt::AccessibleTextRole).toString(), QStringLiteral("a.jpg"));
    QCOMPARE(w.cellText(1, 4), QString());
    QVERIFY(w.grid->horizontalHeader()->sectionsMovable());
    QCOMPARE(w.grid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    QVERIFY(w.grid->showGrid());
    QCOMPARE(w.grid->currentIndex().row(), 0);
}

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
    QCOMPARE(w.table.state() == DataSetState::Edit, accepted);
    QCOMPARE(w.editor() != nullptr, accepted);
    if (accepted)
        QCOMPARE(w.editor()->maxLength(), 20);
    w.key(Qt::Key_Return);
    QCOMPARE(w.cellText(0, column), accepted ? QStringLiteral("q") : before);
    QCOMPARE(w.table.recNo(), 0);
}

void TstDBGrid::enterPutsTextIntoFieldAndRowMoveWrites()
{
    GridWindow w(TableFixture::threeStudents());
    w.goToCell(0, kPhotoColumn);
    QSignalSpy changes(&w.source, &TDataSource::dataChange);
    w.type(QStringLiteral("z.jpg"));
    QCOMPARE(w.table.fieldText(QStringLiteral("idFoto")), QStringLiteral("b.jpg"));
    w.key(Qt::Key_Return);
    QCOMPARE(w.table.fieldText(QStringLiteral("idFoto")), QStringLiteral("z.jpg"));
    QCOMPARE(changes.count(), 2); // into editing, then the field
    QCOMPARE(changes.last().at(1).value<TField *>(), w.table.fieldByName(QStringLiteral("IdFoto")));
    QCOMPARE(w.store->writeCount, 0);
    w.key(Qt::Key_Down);
    QCOMPARE(w.store->writeCount, 1);
    QCOMPARE(w.store->disk()[0][3].toString(), QStringLiteral("z.jpg"));
    QCOMPARE(w.table.state(), DataSetState::Browse);
    QCOMPARE(w.table.recNo(), 1);
    QCOMPARE(w.grid->currentIndex(), w.cell(1, kPhotoColumn));
}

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
    GridWindow w(TableFixture::threeStudents(), {QStringLiteral("NumCarnet")});
    w.goToCell(1, 4);
    w.type(typed);
    QLineEdit *editor = w.editor();
    QVERIFY(editor);
    w.key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (leaves) {
        QCOMPARE(QApplication::focusWidget(), w.other);
        QCOMPARE(w.table.fieldText(QStringLiteral("NumCarnet")), typed);
        QCOMPARE(w.reported, QStringList());
        return;
    }
    QCOMPARE(w.reported, QStringList{QStringLiteral("'%1' is not a valid integer value").arg(typed)});
    QCOMPARE(QApplication::focusWidget(), editor);
    QCOMPARE(editor->text(), typed);
    QCOMPARE(w.table.fieldText(QStringLiteral("NumCarnet")), QString());
}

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
    w.key(Qt::Key_Tab); // from the last cell: a new record
    QCOMPARE(w.table.state(), DataSetState::Insert);
    QCOMPARE(w.grid->currentIndex(), w.cell(3, 0));
    QVERIFY(w.grid->hasFocus());
    QCOMPARE(w.reported, QStringList());
}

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
    answerMessageBox(QMessageBox::StandardButton(answer), &seen);
    w.key(Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(seen, QStringLiteral("Confirm|Delete record?|question|OK|Cancel"));
    QTEST(TableFixture::names(w.table), "namesAfter");
    QCOMPARE(w.grid->model()->rowCount(), w.store->disk().size());
}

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
    w.table.moveTo(2);
    QCOMPARE(w.grid->currentIndex().row(), 2);
    QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, w.grid->visualRect(w.cell(1, 2)).center());
    QCOMPARE(w.table.recNo(), 1);
    QCOMPARE(w.grid->currentIndex(), w.cell(1, 2));
    w.key(Qt::Key_Up);
    QCOMPARE(w.table.recNo(), 0);
    w.key(Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(w.table.recNo(), 2);
    w.table.setFilter(fieldEqualsText(QStringLiteral("IGrupo"), QStringLiteral("A")));
    w.table.setFiltered(true);
    QCOMPARE(w.grid->model()->rowCount(), 2);
    QCOMPARE(w.grid->currentIndex().row(), 0);
    QCOMPARE(w.cellText(1, 0), QStringLiteral("Cid"));
}

void TstDBGrid::noAutoEditNoTyping()
{
    GridWindow w(TableFixture::threeStudents());
    w.source.setAutoEdit(false);
    w.goToCell(0, kPhotoColumn);
    w.type(QStringLiteral("n"));
    QCOMPARE(w.table.state(), DataSetState::Browse);
    QCOMPARE(w.cellText(0, kPhotoColumn), QStringLiteral("b.jpg"));
}

void TstDBGrid::readsOnlyVisibleRows()
{
    QVector<Record> rows;
    rows.reserve(100000);
    for (int i = 0; i < 100000; ++i)
        rows << TableFixture::row(QStringLiteral("s%1").arg(i), i % 11, QStringLiteral("A"));
    GridWindow w(rows);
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
    GridWindow w({});
    w.table.close();
    w.table.open(openParadoxStore(path));
    QCOMPARE(w.grid->model()->rowCount(), 3);
    w.goToCell(1, kPhotoColumn);
    w.type(QStringLiteral("ana2.jpg"));
    w.key(Qt::Key_Down);
    auto fresh = openParadoxStore(path);
    QCOMPARE(fresh->displayText(1, fresh->fieldIndex(QStringLiteral("IdFoto"))), QStringLiteral("ana2.jpg"));
    QCOMPARE(fresh->displayText(0, fresh->fieldIndex(QStringLiteral("IdFoto"))), QStringLiteral("b.jpg"));
    QCOMPARE(fresh->rowCount(), 3);
}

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
    w.store->setReadOnly(true);
    // What the cursor says of a write to a table that cannot be written.
    QString refusal;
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
    w.key(Qt::Key_Down);
    QCOMPARE(w.reported, QStringList{"Record changed by another user."});
    QCOMPARE(w.table.recNo(), 0);
    QCOMPARE(w.grid->currentIndex(), w.cell(0, kPhotoColumn));
    QCOMPARE(w.table.fieldText(QStringLiteral("IdFoto")), QStringLiteral("otro.jpg"));
    QVERIFY(w.editor());
    QCOMPARE(w.editor()->text(), QStringLiteral("mia.jpg"));
    // Posted again: now it is written.
    w.key(Qt::Key_Down);
    QCOMPARE(w.table.recNo(), 1);
    QCOMPARE(w.store->disk()[0][3].toString(), QStringLiteral("mia.jpg"));
}

// A handler of the table's notifications failing after the cursor moved (the photo of the
// record moved to): the grid is on the record the table is on, its rows as the table's.
void TstDBGrid::failureAfterAMoveLeavesTheGridOnTheRecord()
{
    GridWindow w(TableFixture::threeStudents());
    bool failing = true;
    QObject::connect(&w.source, &TDataSource::dataChange, &w.window, [&] {
        if (failing && w.table.recNo() == 2)
            throw EInvalidGraphic(QStringLiteral("Unknown picture file extension (.png)"));
    });
    w.goToCell(1, kPhotoColumn);
    w.type(QStringLiteral("n"));
    w.key(Qt::Key_Down);
    QCOMPARE(w.reported, QStringList{"Unknown picture file extension (.png)"});
    QCOMPARE(w.table.recNo(), 2);
    QCOMPARE(w.grid->currentIndex(), w.cell(2, kPhotoColumn));
    QCOMPARE(w.store->disk()[1][3].toString(), QStringLiteral("n"));
    failing = false;
    w.key(Qt::Key_Up);
    QCOMPARE(w.table.recNo(), 1);
    QCOMPARE(w.grid->currentIndex(), w.cell(1, kPhotoColumn));
}

// The record marker says, in words, what state the current record is in.
void TstDBGrid::assistiveToolsHearTheRecordMarker()
{
    GridWindow w(TableFixture::threeStudents());
    w.goToCell(1, kPhotoColumn);
    const auto marker = [&w](int row) {
        return w.grid->model()->headerData(row, Qt::Vertical, Qt::AccessibleTextRole).toString();
    };
    QCOMPARE(marker(1), QStringLiteral("current record"));
    QCOMPARE(marker(0), QString());
    w.type(QStringLiteral("q"));
    QCOMPARE(marker(1), QStringLiteral("current record, editing"));
    w.key(Qt::Key_Return);
    w.key(Qt::Key_Down);
    w.key(Qt::Key_Down);
    QCOMPARE(marker(3), QStringLiteral("current record, new"));
    QCOMPARE(marker(1), QString());
}

QTEST_MAIN(TstDBGrid)
#include "tst_dbgrid.moc"
