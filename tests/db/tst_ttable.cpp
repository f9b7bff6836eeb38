/*
 * Tests TTable against two kinds of store: in-memory stores opened through TableFixture, and
 * Paradox files opened by name from a temporary directory through openOnFile. The memory store's
 * writeCount, refreshCount, disk() and failNextWrite let each test see whether and when an edit
 * reached the store, separately from what the table shows. TDataSource signal spies count the
 * dataChange and stateChange notifications each operation sends. The file-based tests use
 * numberInOtherProcess, which forks a child that rewrites the file, so the table meets changes it
 * did not make. They check how edit, post, refresh and refreshRecord react to those changes.
 */
#include "catchingtest.h"
#include "tablefixture.h"
#include "testdata.h"

#include "base/exception.h"
#include "db/paradox/paradoxstore.h"
#include "db/tdatasource.h"
#include "db/tfield.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the test body with the current directory set to a folder, as the program runs.
class CurrentDirectory {
public:
    // The previous path is saved before the switch, so the destructor can restore it even when a
    // QCOMPARE returns early or an exception leaves the scope.
    explicit CurrentDirectory(const QString &dir) : m_previous(QDir::currentPath()) { QDir::setCurrent(dir); }
    ~CurrentDirectory() { QDir::setCurrent(m_previous); }

private:
    // Path to restore on destruction; it is captured in the initializer list, before setCurrent
    // runs in the body.
    QString m_previous;
};

// The same rows as a Paradox file in 'dir', opened by name from the current directory.
void openOnFile(TTable &table, const QTemporaryDir &dir, const QVector<Record> &rows)
{
    // The rows are written to a real file first, so that open() below has something to find in the
    // directory.
    createParadoxTable(dir.filePath(QStringLiteral("Estudiantes.DB")), TableFixture::fields(), rows);
    // The directory change lasts only until this function returns, so the table name has to be
    // resolved inside open(), not at a later read.
    CurrentDirectory here(dir.path());
    // The object name prefixes table error messages, for example "TblEstudiantes: Field 'idFoto'
    // not found".
    table.setObjectName(QStringLiteral("TblEstudiantes"));
    // The name differs in case from the "Estudiantes.DB" created above, so the test expects
    // openParadoxStore to find the file anyway.
    table.setTableName(QStringLiteral("estudiantes.db"));
    table.setStoreFactory(openParadoxStore);
    table.open();
}

// Another program numbers every record of the table at 'path' (NumCarnet = 100 + row),
// in a process of its own; returns its exit code.
int numberInOtherProcess(const QString &path)
{
    // The child gets its own store on the same path, so its writes reach this table only through
    // the file and never through shared memory.
    const pid_t pid = fork();
    if (pid == 0) {
        // The code starts at failure and becomes 0 only after every row was updated, so any
        // exception in the loop gives exit code 1.
        int code = 1;
        try {
            const auto store = openParadoxStore(path);
            for (int row = 0; row < store->rowCount(); ++row) {
                Record r = store->record(row);
                // Column 4 is NumCarnet, so the three fixture students get 100, 101 and 102. The
                // later tests compare against these values.
                r[4] = 100 + row;
                store->update(row, r);
            }
            code = 0;
        } catch (...) {
        }
        // _exit rather than exit, so the child runs none of the atexit handlers or static
        // destructors it copied from the parent, and does not flush duplicated buffers.
        _exit(code);
    }
    int status = 0;
    // The call blocks until the child ends, so the file is complete before the caller reads it.
    waitpid(pid, &status, 0);
    // A child killed by a signal has no exit status, so this returns -1, which the callers'
    // comparison with 0 rejects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data supplies the rows for
// the slot without that suffix, which reads them with QFETCH or QTEST.
class TstTTable : public QObject {
    Q_OBJECT

private slots:
    void openPositionsOnFirstRecord();
    void emptyTableIsAtEndAtOnce();
    void navigation_data();
    void navigation();
    void fieldLookup();
    void fieldMissing();
    void filterSelects_data();
    void filterSelects();
    void filterSwitching();
    void filterCallsPostAndGoFirst_data();
    void filterCallsPostAndGoFirst();
    void filterOnMissingFieldKeepsView();
    void movesPostTheEdit_data();
    void movesPostTheEdit();
    void failedPostKeepsTheEdit();
    void failedInsertKeepsTheNewRecord();
    void insertAndAppend();
    void untouchedNewRecordIsDropped_data();
    void untouchedNewRecordIsDropped();
    void deleteRecord();
    void assignmentErrors_data();
    void assignmentErrors();
    void assignmentConversions();
    void readOnlyTable();
    void numberingNotifiesFourTimesPerRecord();
    void notificationPerOperation();
    void postedRecordLeavingTheFilter();
    void refreshShowsOtherProgramsWrites();
    void classWalkReadsNoFile();
    void openMissingFile();
    void numberingReachesTheFile();
    void realFixtures_data();
    void realFixtures();
    void editStartsFromTheFile();
    void conflictShowsTheOtherWriteAndPostsAgain();
    void restructuredTableReopensAtTheNextFilter();
    void rereadKeepsTheRecord_data();
    void rereadKeepsTheRecord();
    void editAsReadRefusesALaterChange_data();
    void editAsReadRefusesALaterChange();
};

// Opening is expected to send exactly one dataChange and to leave the cursor on row 0 with bof set
// and eof clear.
void TstTTable::openPositionsOnFirstRecord()
{
    TTable table;
    TDataSource source;
    source.setDataSet(&table);
    QSignalSpy changes(&source, &TDataSource::dataChange);
    // The spy is attached before open, so the single notification counted comes from opening
    // itself.
    TableFixture::open(table, TableFixture::threeStudents());
    QCOMPARE(changes.count(), 1);
    QVERIFY(table.active());
    QCOMPARE(table.state(), DataSetState::Browse);
    QCOMPARE(table.recNo(), 0);
    QVERIFY(table.bof());
    QVERIFY(!table.eof());
    QCOMPARE(table.recordCount(), 3);
    QCOMPARE(table.fieldText(QStringLiteral("NEstudiante")), QStringLiteral("Bea"));
}

// An empty table sets both bof and eof and reports recNo -1. Field reads give an empty or null
// value instead of throwing.
void TstTTable::emptyTableIsAtEndAtOnce()
{
    TTable table;
    TableFixture::open(table, {});
    QVERIFY(table.eof());
    QVERIFY(table.bof());
    QVERIFY(table.isEmpty());
    QCOMPARE(table.recNo(), -1);
    QCOMPARE(table.fieldText(QStringLiteral("IdFoto")), QString());
    QVERIFY(table.fieldByName(QStringLiteral("IdFoto"))->isNull());
    // next and first on an empty table must not throw or move; eof stays set afterwards.
    table.next();
    table.first();
    QVERIFY(table.eof());
    QCOMPARE(TableFixture::names(table), QStringList());
}

// Each letter in "moves" is one call: N next, P prior, F first, L last; any other character is a
// moveTo target. For example "NNN" steps to row 2 and then sets eof without leaving row 2.
void TstTTable::navigation_data()
{
    QTest::addColumn<QString>("moves");
    QTest::addColumn<int>("recNo");
    QTest::addColumn<bool>("bof");
    QTest::addColumn<bool>("eof");
    QTest::newRow("opened") << "" << 0 << true << false;
    QTest::newRow("next") << "N" << 1 << false << false;
    QTest::newRow("next to last") << "NN" << 2 << false << false;
    // A next on the last row keeps recNo at 2 but sets eof, whereas "NN" reaches the same row with
    // eof still clear.
    QTest::newRow("next on last") << "NNN" << 2 << false << true;
    QTest::newRow("next past end") << "NNNN" << 2 << false << true;
    // last sets eof at once, unlike walking to the last row with next. A prior then clears it
    // again, as "LP" shows.
    QTest::newRow("last") << "L" << 2 << false << true;
    QTest::newRow("last prior") << "LP" << 1 << false << false;
    QTest::newRow("prior on first") << "P" << 0 << true << false;
    QTest::newRow("next prior prior") << "NPP" << 0 << true << false;
    QTest::newRow("last first") << "LF" << 0 << true << false;
    // moveTo(2) reaches the last row without setting eof.
    QTest::newRow("move to 2") << "2" << 2 << false << false;
}

void TstTTable::navigation()
{
    QFETCH(QString, moves);
    TTable table;
    TableFixture::open(table, TableFixture::threeStudents());
    // The loop converts every character that is not N, P, F or L with digitValue, so only
    // single-digit row numbers can be expressed.
    for (QChar m : moves) {
        switch (m.toLatin1()) {
        case 'N':
            table.next();
            break;
        case 'P':
            table.prior();
            break;
        case 'F':
            table.first();
            break;
        case 'L':
            table.last();
            break;
        default:
            table.moveTo(m.digitValue());
            break;
        }
    }
    QTEST(table.recNo(), "recNo");
    QTEST(table.bof(), "bof");
    QTEST(table.eof(), "eof");
}

// Field lookup ignores case: "idFoto" and "IDFOTO" find the same TField, which still reports its
// declared name "IdFoto".
void TstTTable::fieldLookup()
{
    TTable table;
    TableFixture::open(table, TableFixture::threeStudents());
    TField *photo = table.fieldByName(QStringLiteral("idFoto"));
    QCOMPARE(photo, table.findField(QStringLiteral("IDFOTO")));
    QCOMPARE(photo->fieldName(), QStringLiteral("IdFoto"));
    QCOMPARE(photo->asString(), QStringLiteral("b.jpg"));
    QCOMPARE(table.fieldText(QStringLiteral("igrado")), QStringLiteral("5"));
    // findField returns nullptr for an unknown name, while fieldText throws, as the next test
    // shows.
    QCOMPARE(table.findField(QStringLiteral("Nope")), nullptr);
}

// The store here has only a Nombre field, so any lookup of idFoto fails. The message is expected
// to start with the object name.
void TstTTable::fieldMissing()
{
    TTable table;
    // MemoryStore::parseFields takes "Name:Type" specs, here one field declared "A10".
    auto store = std::make_unique<MemoryStore>(MemoryStore::parseFields({QStringLiteral("Nombre:A10")}),
                                               QVector<Record>{Record{QStringLiteral("x")}});
    table.setObjectName(QStringLiteral("TblEstudiantes"));
    table.open(std::move(store));
    try {
        table.fieldText(QStringLiteral("idFoto"));
        QFAIL("no error");
    } catch (const EDatabaseError &e) {
        QCOMPARE(e.message(), QStringLiteral("TblEstudiantes: Field 'idFoto' not found"));
    }
}

// The rows tell how the group text is matched. Only a single trailing asterisk makes a prefix
// match. An asterisk alone or at the start is literal. "A**" is the prefix "A*", so only "A*X"
// matches. Quotes match as plain characters.
void TstTTable::filterSelects_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("exact") << "A" << QStringList{"g-A"};
    QTest::newRow("case significant") << "a" << QStringList{"g-a"};
    // The prefix "A" also matches "A'B" and "A*X", but not "a", because case counts.
    QTest::newRow("final asterisk is a prefix") << "A*" << QStringList{"g-A", "g-A1", "g-AB", "g-A'B", "g-A*X"};
    QTest::newRow("lone asterisk is literal") << "*" << QStringList{"g-*"};
    QTest::newRow("leading asterisk is literal") << "*A" << QStringList{"g-*A"};
    QTest::newRow("double final asterisk") << "A**" << QStringList{"g-A*X"};
    QTest::newRow("single quote") << "A'B" << QStringList{"g-A'B"};
    QTest::newRow("double quote") << "\"" << QStringList{"g-\""};
    // An absent group gives an empty view rather than an error.
    QTest::newRow("no such group") << "Z" << QStringList{};
}

// The same condition runs over the same rows in memory and in a Paradox file, so both stores must
// select identical names.
void TstTTable::filterSelects()
{
    QFETCH(QString, group);
    QVector<Record> rows;
    // Every group value gets its own row, named "g-" plus the value, so the expected lists name
    // exactly the rows that pass.
    for (const char *g : {"A", "a", "A1", "AB", "*", "A'B", "B", "\"", "*A", "A*X"})
        rows << TableFixture::row(QStringLiteral("g-") + QLatin1String(g), 5, QString::fromLatin1(g));
    // A null group never appears in any expected list, so no pattern may match null.
    rows << TableFixture::row(QStringLiteral("g-null"), 5, QVariant());
    // This row has group "A" but grade 6; the grade condition in allOf must exclude it even in the
    // "exact" case.
    rows << TableFixture::row(QStringLiteral("other grade"), 6, QStringLiteral("A"));
    const FilterPtr condition =
        allOf({fieldEqualsNumber(QStringLiteral("IGrado"), 5), fieldEqualsText(QStringLiteral("IGrupo"), group)});
    TTable inMemory;
    TableFixture::open(inMemory, rows);
    inMemory.setFilter(condition);
    inMemory.setFiltered(true);
    QTEST(TableFixture::names(inMemory), "names");

    QTemporaryDir dir;
    TTable onFile;
    openOnFile(onFile, dir, rows);
    onFile.setFilter(condition);
    onFile.setFiltered(true);
    QTEST(TableFixture::names(onFile), "names");
}

// Filtering with no condition shows every record. The condition set later survives being switched
// off and on again.
void TstTTable::filterSwitching()
{
    TTable table;
    TableFixture::open(table, TableFixture::threeStudents());
    table.setFiltered(true); // no condition yet: every record
    QCOMPARE(table.recordCount(), 3);

    table.setFilter(fieldEqualsText(QStringLiteral("IGrupo"), QStringLiteral("A")));
    // Bea and Cid are the two group "A" students of threeStudents; Ana is not.
    QCOMPARE(TableFixture::names(table), (QStringList{"Bea", "Cid"}));
    table.setFiltered(false);
    QCOMPARE(table.recordCount(), 3);
    table.setFiltered(true);
    QCOMPARE(TableFixture::names(table), (QStringList{"Bea", "Cid"}));
    QVERIFY(table.filtered());
}

// Each filter call first posts the pending edit of row 2. Every call then moves to row 0, except a
// new condition while filtering is off, which leaves the view and the cursor at row 2.
void TstTTable::filterCallsPostAndGoFirst_data()
{
    QTest::addColumn<bool>("filteredBefore");
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("recNoAfter");
    QTest::newRow("switch on") << false << "on" << 0;
    QTest::newRow("switch on again") << true << "on" << 0;
    QTest::newRow("switch off") << true << "off" << 0;
    QTest::newRow("switch off again") << false << "off" << 0;
    QTest::newRow("condition while on") << true << "condition" << 0;
    QTest::newRow("condition while off") << false << "condition" << 2;
}

void TstTTable::filterCallsPostAndGoFirst()
{
    QFETCH(bool, filteredBefore);
    QFETCH(QString, call);
    TTable table;
    // The returned MemoryStore pointer lets the test read writeCount and the stored rows directly.
    MemoryStore *store = TableFixture::open(table, TableFixture::threeStudents());
    table.setFiltered(filteredBefore);
    table.moveTo(2);
    table.edit();
    table.fieldByName(QStringLiteral("IdFoto"))->setAsString(QStringLiteral("new.jpg"));
    if (call == u"on")
        table.setFiltered(true);
    else if (call == u"off")
        table.setFiltered(false);
    else
        table.setFilter(nullptr);
    QCOMPARE(table.state(), DataSetState::Browse);
    // Exactly one write: the edit is posted once and is not written again by the repositioning.
    QCOMPARE(store->writeCount, 1);
    // Column 3 is IdFoto; row 2 on disk must hold the posted value whatever the call was.
    QCOMPARE(store->disk()[2][3].toString(), QStringLiteral("new.jpg"));
    QTEST(table.recNo(), "recNoAfter");
}

// A condition naming an unknown field throws when it is set. The earlier condition, view and
// cursor stay as they were.
void TstTTable::filterOnMissingFieldKeepsView()
{
    TTable table;
    TableFixture::open(table, TableFixture::threeStudents());
    table.setFilter(fieldEqualsText(QStringLiteral("IGrupo"), QStringLiteral("A")));
    table.setFiltered(true);
    table.next();
    try {
        table.setFilter(fieldEqualsNumber(QStringLiteral("Nope"), 1));
        QFAIL("no error");
    } catch (const EDatabaseError &e) {
        QCOMPARE(e.message(), QStringLiteral("TblEstudiantes: Field 'Nope' not found"));
    }
    // The view still holds the two group "A" students, and the cursor stays at row 1, where next
    // put it before the error.
    QCOMPARE(table.recordCount(), 2);
    QCOMPARE(table.recNo(), 1);
    // Switching filtering on again reapplies the kept condition, not the rejected one.
    table.setFiltered(true);
    QCOMPARE(table.recordCount(), 2);
}

// Starting from row 1 in Edit state, each move writes the edit first and then moves. post and
// refresh write it but stay on row 1.
void TstTTable::movesPostTheEdit_data()
{
    QTest::addColumn<QString>("move");
    QTest::addColumn<int>("recNoAfter");
    QTest::newRow("next") << "next" << 2;
    QTest::newRow("prior") << "prior" << 0;
    QTest::newRow("first") << "first" << 0;
    QTest::newRow("last") << "last" << 2;
    QTest::newRow("moveTo") << "moveTo" << 0;
    QTest::newRow("post") << "post" << 1;
    QTest::newRow("refresh") << "refresh" << 1;
}

void TstTTable::movesPostTheEdit()
{
    QFETCH(QString, move);
    TTable table;
    MemoryStore *store = TableFixture::open(table, TableFixture::threeStudents());
    table.next();
    table.edit();
    QCOMPARE(table.state(), DataSetState::Edit);
    // The value is buffered in the table: nothing reaches the store yet, but fieldText already
    // shows 77.
    table.fieldByName(QStringLiteral("NumCarnet"))->setAsInteger(77);
    QCOMPARE(store->writeCount, 0);
    QCOMPARE(table.fieldText(QStringLiteral("NumCarnet")), QStringLiteral("77"));
    if (move == u"next")
        table.next();
    else if (move == u"prior")
        table.prior();
    else if (move == u"first")
        table.first();
    else if (move == u"last")
        table.last();
    else if (move == u"moveTo")
        table.moveTo(0);
    else if (move == u"post")
        table.post();
    else
        table.refresh();
    // Every one of these calls writes exactly once, and the written value is 77 in row 1, column 4
    // (NumCarnet).
    QCOMPARE(store->writeCount, 1);
    QCOMPARE(store->disk()[1][4].toInt(), 77);
    QCOMPARE(table.state(), DataSetState::Browse);
    QTEST(table.recNo(), "recNoAfter");
}

// A write that fails keeps the Edit state, the modified flag, the position and the typed value,
// and leaves the disk unchanged. The next move then retries the write.
void TstTTable::failedPostKeepsTheEdit()
{
    TTable table;
    MemoryStore *store = TableFixture::open(table, TableFixture::threeStudents());
    table.edit();
    table.fieldByName(QStringLiteral("IdFoto"))->setAsString(QStringLiteral("typed.jpg"));
    // Only the next write fails; the retry below goes through normally.
    store->failNextWrite(QStringLiteral("Record locked by another user."));
    try {
        // next tries to post before it moves, so the failure leaves the cursor on row 0.
        table.next();
        QFAIL("no error");
    } catch (const EDatabaseError &e) {
        QCOMPARE(e.message(), QStringLiteral("Record locked by another user."));
    }
    QCOMPARE(table.state(), DataSetState::Edit);
    QVERIFY(table.modified());
    QCOMPARE(table.recNo(), 0);
    QCOMPARE(table.fieldText(QStringLiteral("IdFoto")), QStringLiteral("typed.jpg"));
    QCOMPARE(store->disk()[0][3].toString(), QStringLiteral("b.jpg"));

    // The retry needs no new edit: the kept buffer is written, and the move then completes.
    table.next();
    QCOMPARE(table.recNo(), 1);
    QCOMPARE(store->disk()[0][3].toString(), QStringLiteral("typed.jpg"));
}

// After an append whose write failed, the table stays in Insert state and the new row stays in the
// view as row 3 of 4. A later post stores it at disk index 3.
void TstTTable::failedInsertKeepsTheNewRecord()
{
    TTable table;
    MemoryStore *store = TableFixture::open(table, TableFixture::threeStudents());
    table.append();
    table.fieldByName(QStringLiteral("NEstudiante"))->setAsString(QStringLiteral("Dan"));
    store->failNextWrite(QStringLiteral("Key violation."));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, table.prior());
    QCOMPARE(table.state(), DataSetState::Insert);
    QCOMPARE(table.recordCount(), 4);
    QCOMPARE(table.recNo(), 3);
    QCOMPARE(table.fieldText(QStringLiteral("NEstudiante")), QStringLiteral("Dan"));
    table.post();
    QCOMPARE(store->disk().size(), 4);
    QCOMPARE(store->disk()[3][0].toString(), QStringLiteral("Dan"));
    QCOMPARE(table.recNo(), 3);
}

// insert places an empty row at the cursor and shifts the following rows down. append adds one
// after the last row. cancel drops an unwritten row, so only the insert counts as a write.
void TstTTable::insertAndAppend()
{
    TTable table;
    MemoryStore *store = TableFixture::open(table, TableFixture::threeStudents());
    table.moveTo(1);
    table.insert();
    QCOMPARE(table.state(), DataSetState::Insert);
    QCOMPARE(table.recordCount(), 4);
    QCOMPARE(table.recNo(), 1);
    // displayText takes (row, column); column 0 is the name, blank in the new row 1 while Ana has
    // moved to row 2.
    QCOMPARE(table.displayText(1, 0), QString());
    QCOMPARE(table.displayText(2, 0), QStringLiteral("Ana"));
    table.fieldByName(QStringLiteral("NEstudiante"))->setAsString(QStringLiteral("New"));
    table.next(); // writes it, then goes to the record that followed it: Ana
    QCOMPARE(table.fieldText(QStringLiteral("NEstudiante")), QStringLiteral("Ana"));
    QCOMPARE(TableFixture::names(table), (QStringList{"Bea", "New", "Ana", "Cid"}));

    table.append();
    QCOMPARE(table.recNo(), 4);
    table.fieldByName(QStringLiteral("NEstudiante"))->setAsString(QStringLiteral("Last"));
    // Cancelling the appended row removes it and leaves the cursor on the last real row, index 3
    // (Cid).
    table.cancel();
    QCOMPARE(table.recordCount(), 4);
    QCOMPARE(table.recNo(), 3);
    QCOMPARE(store->writeCount, 1);
}

// Leaving an untouched new row drops it without a write. recNoAfter counts rows after the drop.
// For example, insert at 1 and moveTo(3) aim at Cid, who is at row 2 again once the empty row is
// gone.
void TstTTable::untouchedNewRecordIsDropped_data()
{
    QTest::addColumn<bool>("append");
    QTest::addColumn<QString>("leave");
    QTest::addColumn<int>("recNoAfter");
    QTest::newRow("append, prior") << true << "prior" << 2;
    // next from an appended row has no row to reach after the drop, so it stays on the last real
    // row, 2.
    QTest::newRow("append, next") << true << "next" << 2;
    QTest::newRow("append, first") << true << "first" << 0;
    QTest::newRow("insert, next") << false << "next" << 1;
    QTest::newRow("insert, prior") << false << "prior" << 0;
    QTest::newRow("insert, moveTo 3") << false << "moveTo" << 2;
    // Switching the filter off also drops the untouched row, and, like every filter switch, it
    // returns to row 0.
    QTest::newRow("insert, filter") << false << "filter" << 0;
}

void TstTTable::untouchedNewRecordIsDropped()
{
    QFETCH(bool, append);
    QFETCH(QString, leave);
    TTable table;
    MemoryStore *store = TableFixture::open(table, TableFixture::threeStudents());
    table.moveTo(1);
    if (append)
        table.append();
    else
        table.insert();
    QCOMPARE(table.recordCount(), 4);
    if (leave == u"prior")
        table.prior();
    else if (leave == u"next")
        table.next();
    else if (leave == u"first")
        table.first();
    else if (leave == u"moveTo")
        table.moveTo(3);
    else
        table.setFiltered(false);
    QCOMPARE(table.state(), DataSetState::Browse);
    QCOMPARE(table.recordCount(), 3);
    QCOMPARE(store->writeCount, 0);
    QTEST(table.recNo(), "recNoAfter");
}

// Deleting row 1 (Ana) leaves Cid there. Deleting the last row moves back to the new last row.
// Deleting the only row empties the table. A delete on an empty table throws.
void TstTTable::deleteRecord()
{
    TTable table;
    MemoryStore *store = TableFixture::open(table, TableFixture::threeStudents());
    table.moveTo(1);
    table.deleteRecord();
    QCOMPARE(table.fieldText(QStringLiteral("NEstudiante")), QStringLiteral("Cid"));
    // deleteRecord while in Edit state discards the unposted edit and then deletes the record. The
    // cursor then lands on Bea at row 0, Cid's previous row.
    table.edit(); // deleting in Edit state drops the edit and the record
    table.deleteRecord();
    QCOMPARE(table.state(), DataSetState::Browse);
    QCOMPARE(table.recNo(), 0);
    QCOMPARE(table.fieldText(QStringLiteral("NEstudiante")), QStringLiteral("Bea"));
    table.deleteRecord();
    QVERIFY(table.isEmpty());
    QVERIFY(table.eof());
    QCOMPARE(store->disk().size(), 0);
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, table.deleteRecord());
}

// Each message is the text the conversion must raise. For example, 2147483648 is one above the
// largest 32-bit integer, and 21 'x' exceed the 20 characters allowed for IdFoto.
void TstTTable::assignmentErrors_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("alpha too long")
        << "IdFoto" << QString(21, QLatin1Char('x'))
        << "Value 'xxxxxxxxxxxxxxxxxxxxx' is too long for field 'IdFoto' (at most 20 characters)";
    QTest::newRow("not a number") << "NumCarnet"
                                  << "12x"
                                  << "'12x' is not a valid integer value";
    QTest::newRow("out of range")
        << "NumCarnet"
        << "2147483648"
        << "2147483648 is not a valid value for field 'NumCarnet'. The allowed range is -2147483648 to 2147483647";
}

// First the assignment is refused in Browse state with the dataset error. In Edit state a bad
// value raises EConvertError and leaves both the field value and the modified flag unchanged.
void TstTTable::assignmentErrors()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    TTable table;
    TableFixture::open(table, TableFixture::threeStudents());
    TField *f = table.fieldByName(field);
    try {
        f->setAsString(text);
        QFAIL("assigned in Browse state");
    } catch (const EDatabaseError &e) {
        QCOMPARE(e.message(), QStringLiteral("TblEstudiantes: Dataset not in edit or insert mode"));
    }
    table.edit();
    // The value is captured after edit() so the comparison below shows that the failed assignment
    // wrote nothing.
    const QString before = f->asString();
    try {
        f->setAsString(text);
        QFAIL("no error");
    } catch (const EConvertError &e) {
        QTEST(e.message(), "message");
    }
    QCOMPARE(f->asString(), before);
    QVERIFY(!table.modified());
}

// Conversions per field: " 42 " becomes the integer 42 in the first field, which refuses 40000.
// "2.25" becomes a double. The integer 123 is stored as text in the field declared "A3", which
// refuses 1234. An empty string makes the fourth field null.
void TstTTable::assignmentConversions()
{
    TTable table;
    auto store =
        std::make_unique<MemoryStore>(MemoryStore::parseFields({QStringLiteral("S:S"), QStringLiteral("N:N"),
                                                                QStringLiteral("A:A3"), QStringLiteral("L:L")}),
                                      QVector<Record>{Record{1, 1.5, QStringLiteral("abc"), 7}});
    table.open(std::move(store));
    table.edit();
    table.field(0)->setAsString(QStringLiteral(" 42 "));
    QCOMPARE(table.field(0)->value(), QVariant(42));
    QVERIFY_THROWS_EXCEPTION(EConvertError, table.field(0)->setAsInteger(40000));
    table.field(1)->setAsString(QStringLiteral("2.25"));
    QCOMPARE(table.field(1)->value().toDouble(), 2.25);
    table.field(2)->setAsInteger(123);
    QCOMPARE(table.field(2)->asString(), QStringLiteral("123"));
    QVERIFY_THROWS_EXCEPTION(EConvertError, table.field(2)->setAsInteger(1234));
    table.field(3)->setAsString(QString());
    QVERIFY(table.field(3)->isNull());
    QCOMPARE(table.field(3)->asString(), QString());
}

// Once the store reports read-only, canModify is false. edit, append and deleteRecord each throw,
// and neither state nor record count changes.
void TstTTable::readOnlyTable()
{
    TTable table;
    MemoryStore *store = TableFixture::open(table, TableFixture::threeStudents());
    store->setReadOnly(true);
    QVERIFY(!table.canModify());
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, table.edit());
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, table.append());
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, table.deleteRecord());
    QCOMPARE(table.state(), DataSetState::Browse);
    QCOMPARE(table.recordCount(), 3);
}

// Counts the notifications of a numbering loop over the full table. Each record gets one for edit
// and one for the assignment, then two from next: the post and the move.
void TstTTable::numberingNotifiesFourTimesPerRecord()
{
    TTable table;
    TDataSource source;
    source.setDataSet(&table);
    MemoryStore *store = TableFixture::open(table, TableFixture::threeStudents());
    table.setFilter(fieldEqualsText(QStringLiteral("IGrupo"), QStringLiteral("A")));
    table.setFiltered(true);

    QSignalSpy changes(&source, &TDataSource::dataChange);
    table.setFiltered(false);
    table.first();
    // Switching the filter off and moving to the first record send one notification each.
    QCOMPARE(changes.count(), 2);
    changes.clear();
    TField *number = table.fieldByName(QStringLiteral("numCarnet"));
    qint32 counter = 1;
    while (!table.eof()) {
        table.edit();
        QCOMPARE(changes.count(), 1);
        number->setAsInteger(counter);
        QCOMPARE(changes.count(), 2);
        // The second argument of dataChange carries the TField that changed, here the NumCarnet
        // field.
        QCOMPARE(changes.last().at(1).value<TField *>(), number);
        table.next();
        QCOMPARE(changes.count(), 4);
        changes.clear();
        ++counter;
    }
    table.setFiltered(true);
    // After the loop, switching the filter back on sends one notification and writes nothing more:
    // 3 writes, numbers 1 to 3, and 2 records in the group "A" view.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(store->writeCount, 3);
    QCOMPARE(store->disk()[0][4].toInt(), 1);
    QCOMPARE(store->disk()[1][4].toInt(), 2);
    QCOMPARE(store->disk()[2][4].toInt(), 3);
    QCOMPARE(table.recordCount(), 2);
}

// Counts dataChange per operation. States change four times: Browse to Edit, back to Browse on
// cancel, Browse to Insert, and back again. The delete in Browse adds none.
void TstTTable::notificationPerOperation()
{
    TTable table;
    TDataSource source;
    source.setDataSet(&table);
    TableFixture::open(table, TableFixture::threeStudents());
    QSignalSpy changes(&source, &TDataSource::dataChange);
    QSignalSpy states(&source, &TDataSource::stateChange);
    // The counter reads and then clears the spy, so each check sees only the operation just before
    // it.
    auto count = [&] {
        const int n = int(changes.count());
        changes.clear();
        return n;
    };
    table.next();
    QCOMPARE(count(), 1);
    table.next();
    // The first of these nexts moves to row 2; the second still notifies while it sets eof, giving
    // 2.
    table.next(); // on the last record: still a notification, then at the end
    QCOMPARE(count(), 2);
    table.next(); // already at the end: nothing happens
    QCOMPARE(count(), 0);
    table.setFilter(fieldEqualsNumber(QStringLiteral("IGrado"), 5)); // filter off: no change
    QCOMPARE(count(), 0);
    table.edit();
    table.cancel();
    // edit and cancel notify once each.
    QCOMPARE(count(), 2);
    table.append();
    QCOMPARE(count(), 1);
    table.cancel();
    QCOMPARE(count(), 1);
    table.deleteRecord();
    QCOMPARE(count(), 1);
    QCOMPARE(states.count(), 4);
}

// Posting a record that no longer passes the filter removes it from the view. The cursor goes on
// to the record that followed it, now at the removed record's index, and does not skip past it.
void TstTTable::postedRecordLeavingTheFilter()
{
    TTable table;
    QVector<Record> rows;
    for (const char *name : {"r0", "r1", "r2", "r3"})
        rows << TableFixture::row(QString::fromLatin1(name), 5, QStringLiteral("A"));
    TableFixture::open(table, rows);
    table.setFilter(fieldEqualsText(QStringLiteral("IGrupo"), QStringLiteral("A")));
    table.setFiltered(true);
    table.next();
    table.edit();
    table.fieldByName(QStringLiteral("IGrupo"))->setAsString(QStringLiteral("B"));
    table.next(); // r1 leaves the view; the cursor goes on to r2, not beyond it
    // r1 left, so r2 now sits at index 1 and the view holds r0, r2 and r3.
    QCOMPARE(table.fieldText(QStringLiteral("NEstudiante")), QStringLiteral("r2"));
    QCOMPARE(table.recordCount(), 3);
    table.last();
    table.edit();
    table.fieldByName(QStringLiteral("IGrupo"))->setAsString(QStringLiteral("B"));
    table.next();
    // With no record after r3 once it leaves, next sets eof and the current record is r2, now the
    // last one in the view.
    QVERIFY(table.eof());
    QCOMPARE(table.fieldText(QStringLiteral("NEstudiante")), QStringLiteral("r2"));
}

// Rows are changed on the store's disk behind the table. Setting the filter reads them: Bea is
// gone and Dan is present. Eva appears only after refresh().
void TstTTable::refreshShowsOtherProgramsWrites()
{
    TTable table;
    MemoryStore *store = TableFixture::open(table, TableFixture::threeStudents());
    store->disk().append(TableFixture::row(QStringLiteral("Dan"), 5, QStringLiteral("A")));
    store->disk().removeFirst();
    // The disk still holds three rows, since one was appended and one removed.
    QCOMPARE(table.recordCount(), 3);
    table.setFilter(fieldEqualsNumber(QStringLiteral("IGrado"), 5));
    table.setFiltered(true);
    QCOMPARE(TableFixture::names(table), (QStringList{"Ana", "Dan"}));
    store->disk().append(TableFixture::row(QStringLiteral("Eva"), 5, QStringLiteral("A")));
    table.refresh();
    QCOMPARE(TableFixture::names(table), (QStringList{"Ana", "Dan", "Eva"}));
}

// Grades run i % 10 over 400 rows, so grade 3 and group "A" select 40 of them. Walking the
// filtered view must not make the store refresh even once.
void TstTTable::classWalkReadsNoFile()
{
    QVector<Record> rows;
    for (int i = 0; i < 400; ++i)
        rows << TableFixture::row(QStringLiteral("s%1").arg(i), i % 10, QStringLiteral("A"));
    TTable table;
    MemoryStore *store = TableFixture::open(table, rows);
    table.setFilter(allOf({fieldEqualsNumber(QStringLiteral("IGrado"), 3),
                           fieldEqualsText(QStringLiteral("IGrupo"), QStringLiteral("A"))}));
    table.setFiltered(true);
    const int refreshes = store->refreshCount;
    int seen = 0;
    // first, eof and next drive the walk, so every move in the filtered view is counted by
    // refreshCount, which stays unchanged.
    for (table.first(); !table.eof(); table.next())
        ++seen;
    QCOMPARE(seen, 40);
    QCOMPARE(store->refreshCount, refreshes);
}

// The table name points at a file that does not exist in the empty directory. open throws, the
// table stays inactive, and navigation also throws.
void TstTTable::openMissingFile()
{
    QTemporaryDir dir;
    CurrentDirectory here(dir.path());
    TTable table;
    table.setTableName(QStringLiteral("Estudiantes.DB"));
    table.setStoreFactory(openParadoxStore);
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, table.open());
    QVERIFY(!table.active());
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, table.first());
}

// Numbering with next as the only post still puts every number in the file. The last edit is
// written by the next that reaches eof.
void TstTTable::numberingReachesTheFile()
{
    QTemporaryDir dir;
    TTable table;
    openOnFile(table, dir, TableFixture::threeStudents());
    table.setFilter(fieldEqualsText(QStringLiteral("IGrupo"), QStringLiteral("A")));
    table.setFiltered(false);
    qint32 counter = 1;
    for (table.first(); !table.eof(); table.next()) {
        table.edit();
        table.fieldByName(QStringLiteral("numCarnet"))->setAsInteger(counter++);
    }
    table.setFiltered(true);
    QCOMPARE(table.recordCount(), 2);

    // A separate store reopens the file, so these values come from the file and not from the
    // table's buffers.
    auto fresh = openParadoxStore(dir.filePath(QStringLiteral("Estudiantes.DB")));
    const int number = fresh->fieldIndex(QStringLiteral("NumCarnet"));
    QCOMPARE(fresh->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(fresh->value(row, number).toInt(), row + 1);
        // Column 0 shows the rows kept their order and names; only NumCarnet was changed.
        QCOMPARE(fresh->value(row, 0).toString(), TableFixture::threeStudents()[row][0].toString());
    }
}

// The record counts are those of the named fixture tables supplied through TestData.
void TstTTable::realFixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("records");
    QTest::newRow("keyed table") << "country.db" << 18;
    QTest::newRow("empty table") << "empty.db" << 0;
    QTest::newRow("Cyrillic") << "of_cp866.db" << 2197;
}

void TstTTable::realFixtures()
{
    QFETCH(QString, file);
    QFETCH(int, records);
    // missingParadoxTables returns a message naming absent fixtures; an empty result means all are
    // present.
    const QString missing = TestData::missingParadoxTables({file});
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    QTemporaryDir dir;
    const QString source = TestData::paradoxTable(file);
    QVERIFY(QFile::copy(source, dir.filePath(file)));
    // Replacing the last two characters turns "country.db" into "country.mb". That companion file
    // is copied only where the fixture has one.
    const QString blobs = source.chopped(2) + QStringLiteral("mb");
    if (QFile::exists(blobs))
        QVERIFY(QFile::copy(blobs, dir.filePath(file.chopped(2) + QStringLiteral("mb"))));
    CurrentDirectory here(dir.path());
    TTable table;
    // The upper-case name differs from the copied lower-case file, so opening depends on the name
    // being found regardless of case.
    table.setTableName(file.toUpper());
    table.setStoreFactory(openParadoxStore);
    table.open();
    QCOMPARE(table.recordCount(), records);
    // Only an empty table is at eof right after opening.
    QCOMPARE(table.eof(), records == 0);
    int walked = 0;
    for (table.first(); !table.eof(); table.next()) {
        for (int f = 0; f < table.fieldCount(); ++f)
            table.field(f)->asString();
        ++walked;
    }
    QCOMPARE(walked, records);
    // After the walk the cursor stays on the last row: for the empty table, 0 - 1 gives -1, the
    // empty table's recNo.
    QCOMPARE(table.recNo(), records - 1);
}

// Another program numbered the table after this one read it: an edit of a record
// starts from its numbered values, so the post succeeds and keeps the number.
void TstTTable::editStartsFromTheFile()
{
    QTemporaryDir dir;
    TTable table;
    openOnFile(table, dir, TableFixture::threeStudents());
    const QString path = dir.filePath(QStringLiteral("Estudiantes.DB"));
    // The child sets NumCarnet to 100, 101 and 102 after this table read the file.
    QCOMPARE(numberInOtherProcess(path), 0);
    table.next();
    table.edit();
    // Row 1 gets 101 from the other process, so edit reads the record from the file instead of
    // reusing the values read at open.
    QCOMPARE(table.fieldText(QStringLiteral("NumCarnet")), QStringLiteral("101"));
    table.fieldByName(QStringLiteral("IdFoto"))->setAsString(QStringLiteral("nueva.jpg"));
    table.post();
    const auto fresh = openParadoxStore(path);
    QCOMPARE(fresh->value(1, 3), QVariant("nueva.jpg"));
    QCOMPARE(fresh->value(1, 4), QVariant(101));
    // Row 2 was not posted here and keeps the child's 102.
    QCOMPARE(fresh->value(2, 4), QVariant(102));
}

// Another program numbers the record while it is being edited here: the post reports
// the conflict and shows the other program's values with the typed one kept; posting
// again writes the typed value over the numbered record.
void TstTTable::conflictShowsTheOtherWriteAndPostsAgain()
{
    QTemporaryDir dir;
    TTable table;
    TDataSource source;
    source.setDataSet(&table);
    openOnFile(table, dir, TableFixture::threeStudents());
    const QString path = dir.filePath(QStringLiteral("Estudiantes.DB"));
    // The edit starts before the other process writes, so its base values still hold the number
    // read at open.
    table.edit();
    table.fieldByName(QStringLiteral("IdFoto"))->setAsString(QStringLiteral("typed.jpg"));
    QCOMPARE(numberInOtherProcess(path), 0);
    QSignalSpy changes(&source, &TDataSource::dataChange);
    try {
        table.post();
        QFAIL("posted");
    } catch (const EDatabaseError &e) {
        QCOMPARE(e.message(), QStringLiteral("Record changed by another user."));
    }
    // The refused post notifies at least once, since the fields now show values read again from
    // the file.
    QVERIFY(changes.count() >= 1);
    QCOMPARE(table.state(), DataSetState::Edit);
    // The current record shows the other program's 100 next to the typed IdFoto. displayText(1, 4)
    // shows 101, so the neighbouring row was read again too.
    QCOMPARE(table.fieldText(QStringLiteral("NumCarnet")), QStringLiteral("100"));
    QCOMPARE(table.fieldText(QStringLiteral("IdFoto")), QStringLiteral("typed.jpg"));
    QCOMPARE(table.displayText(1, 4), QStringLiteral("101"));
    // The second post has no newer change to meet and succeeds, keeping 100 and writing the typed
    // value.
    table.post();
    QCOMPARE(table.state(), DataSetState::Browse);
    const auto fresh = openParadoxStore(path);
    QCOMPARE(fresh->value(0, 3), QVariant("typed.jpg"));
    QCOMPARE(fresh->value(0, 4), QVariant(100));
}

// Another program widens a field while the table is open: editing, inserting, deleting
// and numbering each raise an error that names the table and writes nothing; the next
// filter set opens the table again with its new fields, and writes work again.
void TstTTable::restructuredTableReopensAtTheNextFilter()
{
    // Rewriting the file with IdFoto widened to 21 characters gives it a different structure from
    // the one the table opened.
    QTemporaryDir dir;
    TTable table;
    TDataSource source;
    source.setDataSet(&table);
    openOnFile(table, dir, TableFixture::threeStudents());
    const QString path = dir.filePath(QStringLiteral("Estudiantes.DB"));
    QVector<FieldDef> wider = TableFixture::fields();
    wider[3].size = 21;
    createParadoxTable(path, wider, TableFixture::threeStudents());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The bytes are captured right after the rewrite, so the comparison below proves that none of
    // the refused operations wrote anything.
    const QByteArray before = file.readAll();
    file.close();
    // Each operation must throw, and a non-Browse state is cancelled so the next attempt starts
    // from Browse. The message must quote 'Estudiantes.DB', the file's own name rather than the
    // name passed to setTableName, and must mention "structure".
    const auto refused = [&](const std::function<void()> &operation) {
        try {
            operation();
            QFAIL("not refused");
        } catch (const EDatabaseError &e) {
            if (table.state() != DataSetState::Browse)
                table.cancel();
            QVERIFY2(e.message().contains(QStringLiteral("'Estudiantes.DB'")) &&
                         e.message().contains(QStringLiteral("structure")),
                     qPrintable(e.message()));
        }
    };
    refused([&] { table.edit(); });
    refused([&] {
        // append itself is allowed, then the field assignment or the post meets the changed
        // structure.
        table.append();
        table.fieldByName(QStringLiteral("NEstudiante"))->setAsString(QStringLiteral("Dan"));
        table.post();
    });
    refused([&] { table.deleteRecord(); });
    // Numbering goes no further than its first edit, which is refused.
    refused([&] {
        for (table.first(); !table.eof(); table.next()) {
            table.edit();
            table.fieldByName(QStringLiteral("numCarnet"))->setAsInteger(1);
        }
    });
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    file.close();

    QSignalSpy changes(&source, &TDataSource::dataChange);
    // Filtering was already off, yet the call still opens the table again, sends at least two
    // notifications and picks up the new field size.
    table.setFiltered(false);
    QVERIFY(changes.count() >= 2);
    QCOMPARE(table.fieldByName(QStringLiteral("IdFoto"))->size(), 21);
    table.edit();
    // This value has exactly 21 characters, one more than the old IdFoto allowed, so it can only
    // be accepted once the table has reopened.
    table.fieldByName(QStringLiteral("IdFoto"))->setAsString(QStringLiteral("veintiun_caracteres_x"));
    table.post();
    QCOMPARE(openParadoxStore(path)->value(0, 3), QVariant("veintiun_caracteres_x"));
}

// Cid starts at row 2. After a deletion above her she is at row 1; after an insertion above her
// she is at row 3.
void TstTTable::rereadKeepsTheRecord_data()
{
    QTest::addColumn<bool>("wholeView"); // refresh(), else refreshRecord()
    QTest::addColumn<bool>("deleted");   // a record above deleted, else one added above
    QTest::addColumn<int>("rowAfter");
    QTest::newRow("refresh, a record above deleted") << true << true << 1;
    QTest::newRow("refresh, a record added above") << true << false << 3;
    QTest::newRow("refreshRecord, a record above deleted") << false << true << 1;
    QTest::newRow("refreshRecord, a record added above") << false << false << 3;
}

// Another program adds or deletes a record above the current one: the view read again
// stays on the same student, at the row that student has now.
void TstTTable::rereadKeepsTheRecord()
{
    QFETCH(bool, wholeView);
    QFETCH(bool, deleted);
    QFETCH(int, rowAfter);
    QTemporaryDir dir;
    TTable table;
    openOnFile(table, dir, TableFixture::threeStudents());
    table.last();
    QCOMPARE(table.fieldText(QStringLiteral("NEstudiante")), QStringLiteral("Cid"));
    // A second store on the same file changes it directly, with no fork, before the table reads
    // again.
    const auto other = openParadoxStore(dir.filePath(QStringLiteral("Estudiantes.DB")));
    if (deleted)
        other->remove(0);
    else
        other->insert(0, TableFixture::row(QStringLiteral("Abel"), 5, QStringLiteral("C")));
    if (wholeView)
        table.refresh();
    else
        table.refreshRecord();
    // The row count follows the file: 2 after the deletion, 4 after the insertion.
    QCOMPARE(table.recordCount(), deleted ? 2 : 4);
    QCOMPARE(table.recNo(), rowAfter);
    QCOMPARE(table.fieldText(QStringLiteral("NEstudiante")), QStringLiteral("Cid"));
}

void TstTTable::editAsReadRefusesALaterChange_data()
{
    QTest::addColumn<bool>("asRead");
    QTest::newRow("editAsRead: the post is refused") << true;
    QTest::newRow("edit: starts from the file") << false;
}

// The record read, then changed by another program: an edit on the values as read is
// refused at its post, as an edit that another program overtook is; an edit that reads
// the file starts from the other program's values.
void TstTTable::editAsReadRefusesALaterChange()
{
    QFETCH(bool, asRead);
    QTemporaryDir dir;
    TTable table;
    openOnFile(table, dir, TableFixture::threeStudents());
    const QString path = dir.filePath(QStringLiteral("Estudiantes.DB"));
    // refreshRecord reads row 0 before the other process numbers it, so the values as read predate
    // that change.
    table.refreshRecord();
    QCOMPARE(numberInOtherProcess(path), 0);
    if (asRead)
        table.editAsRead();
    else
        table.edit();
    table.fieldByName(QStringLiteral("IdFoto"))->setAsString(QStringLiteral("typed.jpg"));
    QString refusal;
    try {
        table.post();
    } catch (const EDatabaseError &e) {
        refusal = e.message();
    }
    // Only the editAsRead case raises; with edit the post succeeds and the refusal stays empty.
    QCOMPARE(refusal, asRead ? QStringLiteral("Record changed by another user.") : QString());
    const auto fresh = openParadoxStore(path);
    QCOMPARE(fresh->value(0, 3), QVariant(asRead ? "b.jpg" : "typed.jpg"));
    QCOMPARE(fresh->value(0, 4), QVariant(100));
}

// QTEST_GUILESS_MAIN builds the test runner on QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(CatchingTest<TstTTable>)
#include "tst_ttable.moc"
