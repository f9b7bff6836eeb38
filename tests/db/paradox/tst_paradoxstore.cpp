/*
 * Tests the Paradox table store against fixture tables and against pxlib's reading of the same
 * files: values, display text, predicates, damaged headers, created tables and indexes, and every
 * kind of write. Each case builds its table in a QTemporaryDir, opens it with openParadoxStore and
 * compares the store's values, the file's bytes or PxlibTable's reading. The fsync and pread
 * defined here replace the C library's, so counters let a test fail a sync, end the process at a
 * chosen sync, or count syncs and bytes read. Crash and concurrency cases fork a writer and check
 * the table in the parent.
 */
#include "base/codepage.h"
#include "base/exception.h"
#include "catchingtest.h"
#include "data/fieldtext.h"
#include "db/paradox/paradoxstore.h"
#include "db/paradox/tablesnapshot.h"
#include "pxlibtable.h"
#include "testdata.h"

#include <QtTest>

#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// fsync as the library sees it: the real one, unless a test asks the next calls to fail
// (the bytes stay written) or the process to end at a given call, as a crash would.
namespace {
// How many of the next fsync calls fail with EIO without syncing; each failed call takes one off,
// so 1 fails exactly the next sync.
int syncsToFail = 0;
// When positive, the call that brings it to zero ends the process instead of syncing: 3 lets two
// syncs through and exits in the third, with status 0. Tests set it inside a forked child, so the
// parent's own syncs are never affected.
int syncsBeforeExit = 0;
// Counts every call, the failed one and the exiting one included; editInPlaceIsOneSync zeroes it
// before each change it measures.
int syncCalls = 0;
} // namespace

// Being defined in the test program, this extern "C" fsync is the one the store's calls reach;
// dlsym with RTLD_NEXT finds the next definition in search order, the C library's, to pass calls
// on to.
extern "C" int fsync(int fd)
{
    using Real = int (*)(int);
    // Looked up once, on the first call, and kept in a function-local static.
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "fsync"));
    ++syncCalls;
    // The exit check comes first, so a test that sets both counters ends at the exit. _exit skips
    // destructors and atexit handlers, so the store gets no chance to finish, but the bytes it
    // already wrote stay in the file, as after a crash.
    if (syncsBeforeExit > 0 && --syncsBeforeExit == 0)
        _exit(0);
    if (syncsToFail > 0) {
        --syncsToFail;
        errno = EIO;
        return -1;
    }
    // With neither counter set the call passes straight through.
    return real(fd);
}

// pread as the library sees it: the real one, with the bytes read counted.
namespace {
// Total bytes returned by pread; refreshReadsOnlyWhatChanged zeroes it and compares it with half
// the table's size to tell whether a refresh read the records.
qint64 bytesRead = 0;
} // namespace

extern "C" ssize_t pread(int fd, void *buffer, size_t count, off_t offset)
{
    using Real = ssize_t (*)(int, void *, size_t, off_t);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "pread"));
    // Errors and end of file return zero or less and add nothing to the count.
    const ssize_t n = real(fd, buffer, count, offset);
    if (n > 0)
        bytesRead += n;
    return n;
}

namespace {

// The fixture folder; tests append file names to it directly.
const QString Fixtures = TestData::paradoxTable(QString());

// A missing or unreadable file gives an empty array, so a comparison of contents then fails
// instead of throwing.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the file's contents, creating the file if needed; tests use it to plant damaged tables,
// cut journals and index files.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A writable copy of a fixture table (and its blob file) in 'dir'; returns the table's path.
QString copyFixture(const QTemporaryDir &dir, const QString &name)
{
    // Every fixture entry with the same complete base name is copied, so a table brings its blob
    // and index files along; only the base name is compared, so 'TypSammlung.DB' also brings
    // 'TypSammlung.MB'.
    const QString base = QFileInfo(name).completeBaseName();
    for (const QString &entry : QDir(Fixtures).entryList(QDir::Files)) {
        if (QFileInfo(entry).completeBaseName() != base)
            continue;
        const QString target = dir.filePath(entry);
        QFile::copy(Fixtures + entry, target);
        // The copies are made owner-writable so the store can open them for writing, whatever mode
        // the fixtures have.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup);
    }
    return dir.filePath(name);
}

// The layout most write tests use: seven fields whose sizes add up to 95 bytes a record
// (4+40+10+30+4+2+5), which the tests below count as 21 records to a 2 KB block.
QVector<FieldDef> studentFields()
{
    return {{"NumMatr", FieldType::Long, 4},     {"NEstudiante", FieldType::Alpha, 40},
            {"Situacion", FieldType::Alpha, 10}, {"IdFoto", FieldType::Alpha, 30},
            {"NumCarnet", FieldType::Long, 4},   {"IGrado", FieldType::Short, 2},
            {"IGrupo", FieldType::Alpha, 5}};
}

// A record for studentFields: Situacion is always 'Activo', IdFoto is 'f<matr>.jpg' and NumCarnet
// (field 4) is left blank, so tests can write a card number there and see the change.
Record student(int matr, const QString &name, int grado, const QString &grupo)
{
    return {matr, name, QStringLiteral("Activo"), QStringLiteral("f%1.jpg").arg(matr), QVariant(), grado, grupo};
}

// Runs f and returns the message of the Exception it throws, or an empty string when f returns
// normally; other exceptions are not caught here.
QString errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Exception &e) {
        return e.message();
    }
    return {};
}

// Runs 'child' in a forked process and returns its exit status (-1 when it did not exit).
int inChild(const std::function<int()> &child)
{
    // The child runs 'child' and ends with its result; the parent only waits for it.
    const pid_t pid = fork();
    if (pid == 0) {
        // 99 reports an exception escaping the child's function.
        int code = 99;
        try {
            code = child();
        } catch (...) {
        }
        // _exit, not return: the child must not go back into the test runner and run the remaining
        // tests or their cleanup a second time.
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every record of the table as pxlib reads it, through the primary index when there is
// one: the first two fields of each, in table order.
QVector<QPair<qint64, QByteArray>> pxlibRecords(const QString &path)
{
    PxlibTable px(path);
    // The index is looked for beside the table as <base>.PX, with that exact case; without it
    // pxlib reads the blocks in their own order.
    const QString index = QFileInfo(path).path() + "/" + QFileInfo(path).completeBaseName() + ".PX";
    if (QFile::exists(index))
        px.usePrimaryIndex(index);
    QVector<QPair<qint64, QByteArray>> out;
    for (int r = 0; r < px.recordCount(); ++r) {
        const QVector<QVariant> values = px.record(r);
        // Field 1 stays as pxlib's raw bytes, in the table's code page.
        out.append({values[0].toLongLong(), values[1].toByteArray()});
    }
    return out;
}

// The same as our reader sees them.
QVector<QPair<qint64, QByteArray>> ourRecords(const QString &path)
{
    const auto store = openParadoxStore(path);
    QVector<QPair<qint64, QByteArray>> out;
    for (int r = 0; r < store->rowCount(); ++r)
        out.append({store->value(r, 0).toLongLong(), store->value(r, 1).toString().toLatin1()});
    return out;
}

qint64 inodeOf(const QString &path)
{
    struct stat st {};
    // -1 when stat fails. Tests compare it before and after writes to see that the table was
    // changed in its own file rather than replaced by a renamed one.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_ino) : -1;
}

// Ids step, 2*step, up to count*step, each named 'n<id>': (100, 10) gives 10, 20, ..., 1000.
QVector<Record> numberedStudents(int count, int step = 1)
{
    QVector<Record> rows;
    for (int i = 0; i < count; ++i)
        rows.append(student((i + 1) * step, QStringLiteral("n%1").arg((i + 1) * step), 1, "A"));
    return rows;
}

} // namespace

// Each slot with a _data partner runs once for every row that partner adds, fetching the row's
// columns with QFETCH.
class TestParadoxStore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fixtureValues_data();
    void fixtureValues();
    void fixturesAgreeWithPxlib_data();
    void fixturesAgreeWithPxlib();
    void typedValuesAndNulls();
    void blobValues();
    void badFiles_data();
    void badFiles();
    void createdTableReadsBack();
    void displayText_data();
    void displayText();
    void createdIndexIsAcceptedByPxlib_data();
    void createdIndexIsAcceptedByPxlib();
    void predicates_data();
    void predicates();
    void updateChangesOnlyWhatMust_data();
    void updateChangesOnlyWhatMust();
    void keyedWritesKeepOrderAndIndex();
    void keyViolationWritesNothing();
    void unkeyedInsertAndRemove();
    void badValuesWriteNothing_data();
    void badValuesWriteNothing();
    void autoincTakesNextNumber();
    void otherUsersWrites();
    void writeRunKeepsEachRecordsChecks_data();
    void writeRunKeepsEachRecordsChecks();
    void readOnlyTable();
    void secondaryIndexRefusesWrites_data();
    void secondaryIndexRefusesWrites();
    void twoProcessesLoseNothing();
    void killedWriterLeavesValidTable();
    void insertsAndDeletesInPlace_data();
    void insertsAndDeletesInPlace();
    void programHoldingTheFileLosesNothing();
    void crashDuringChange_data();
    void crashDuringChange();
    void incompleteJournalIsIgnored();
    void killedMoverLeavesWholeTable();
    void partlyPresentLastBlock();
    void syncFailureAfterWrite_data();
    void syncFailureAfterWrite();
    void restructuredTableRefusesWrites();
    void headerDamagedAfterOpenIsNeverWritten();
    void editInPlaceIsOneSync();
    void refreshReadsOnlyWhatChanged_data();
    void refreshReadsOnlyWhatChanged();
};

void TestParadoxStore::initTestCase()
{
    // Every fixture the cases open, checked once, so a missing fixture stops the run here with the
    // names of the files it lacks.
    const QString missing = TestData::missingParadoxTables(
        {"country.db", "TypSammlung.DB", "TypSammlung.MB", "empty.db", "empty.mb", "biolife.db", "biolife.mb",
         "mushrooms.db", "mushrooms.mb", "of_cp866.db", "cp1251-autoinc.db"});
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
}

void TestParadoxStore::fixtureValues_data()
{
    // Each row names a fixture, a row, a field and the display text expected there; the cp866 and
    // cp1252 rows check that field names and text are decoded in the table's code page.
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("country alpha") << "country.db" << 0 << "Name"
                                   << "Argentina";
    QTest::newRow("country number") << "country.db" << 2 << "Population"
                                    << "150400000";
    QTest::newRow("country last") << "country.db" << 17 << "Name"
                                  << "Venezuela";
    QTest::newRow("biolife number") << "biolife.db" << 0 << "Species No"
                                    << "90020";
    QTest::newRow("biolife fraction") << "biolife.db" << 0 << "Length_In"
                                      << "19.6850393700787";
    QTest::newRow("biolife memo") << "biolife.db" << 0 << "Notes"
                                  << "(Memo)";
    QTest::newRow("biolife graphic") << "biolife.db" << 0 << "Graphic"
                                     << "(Graphic)";
    QTest::newRow("mushrooms long") << "mushrooms.db" << 4 << "ID"
                                    << "5";
    QTest::newRow("mushrooms alpha") << "mushrooms.db" << 0 << "ScientificName"
                                     << "Conocybe filaris";
    QTest::newRow("866 field name and text") << "of_cp866.db" << 0 << "Наименование"
                                             << "АП-Т УЗТ-ПЕРЕНОСНОЙ";
    QTest::newRow("866 date") << "of_cp866.db" << 1 << "Дата приобретения"
                              << "01/06/2001";
    QTest::newRow("866 number") << "of_cp866.db" << 2 << "Норма износа %"
                                << "0.8";
    QTest::newRow("866 null") << "of_cp866.db" << 0 << "Группа для переоценки"
                              << "";
    QTest::newRow("866 last record") << "of_cp866.db" << 2196 << "Инвентарный номер"
                                     << "5270";
    QTest::newRow("1252 umlaut") << "TypSammlung.DB" << 2 << "Alpha"
                                 << "Fünfter Datensatz";
    QTest::newRow("1252 currency") << "TypSammlung.DB" << 2 << "Währung"
                                   << "13.002";
    QTest::newRow("1252 BCD") << "TypSammlung.DB" << 2 << "BCD"
                              << "13.123457";
    QTest::newRow("1252 negative BCD") << "TypSammlung.DB" << 4 << "BCD"
                                       << "-40";
    QTest::newRow("1252 BCD null") << "TypSammlung.DB" << 1 << "BCD"
                                   << "";
    QTest::newRow("1252 date") << "TypSammlung.DB" << 0 << "Datum"
                               << "01/01/1970";
    QTest::newRow("1252 time") << "TypSammlung.DB" << 2 << "Zeit"
                               << "01:10:12";
    QTest::newRow("1252 timestamp") << "TypSammlung.DB" << 0 << "Datum/Zeit"
                                    << "01/01/1970 11:00:00";
    QTest::newRow("1252 logical false") << "TypSammlung.DB" << 1 << "Logisch"
                                        << "False";
    QTest::newRow("1252 logical true") << "TypSammlung.DB" << 4 << "Logisch"
                                       << "True";
    QTest::newRow("1252 autoinc") << "TypSammlung.DB" << 2 << "Zähler"
                                  << "5";
    QTest::newRow("1252 memo") << "TypSammlung.DB" << 2 << "Memo"
                               << "(Memo)";
    // The bytes are decoded with code page 1252, the page fixturesAgreeWithPxlib uses for this
    // file, whatever its name says.
    QTest::newRow("header code page wins") << "cp1251-autoinc.db" << 1 << "Name"
                                           << "Îôèñ";
    QTest::newRow("null long") << "cp1251-autoinc.db" << 0 << "Config"
                               << "";
}

void TestParadoxStore::fixtureValues()
{
    QFETCH(QString, file);
    QFETCH(int, row);
    QFETCH(QString, field);
    QFETCH(QString, text);
    const auto store = openParadoxStore(Fixtures + file);
    // The name is upper-cased before the lookup, so the match must ignore case, Cyrillic and
    // umlauts included.
    const int f = store->fieldIndex(field.toUpper());
    QVERIFY2(f >= 0, qPrintable(field));
    // Guards the row number so a shorter table fails here rather than inside displayText.
    QVERIFY(row < store->rowCount());
    QCOMPARE(store->displayText(row, f), text);
}

void TestParadoxStore::fixturesAgreeWithPxlib_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("rows");
    // codePage decodes pxlib's raw Alpha bytes; 'compared' is how many records pxlib can give,
    // fewer than 'rows' when a record's blob lies in the blob file (TypSammlung: 5 rows, 4
    // compared).
    QTest::addColumn<int>("codePage");
    QTest::addColumn<int>("compared");
    QTest::newRow("country") << "country.db" << 18 << 850 << 18;
    QTest::newRow("of_cp866") << "of_cp866.db" << 2197 << 866 << 2197;
    QTest::newRow("TypSammlung") << "TypSammlung.DB" << 5 << 1252 << 4;
    QTest::newRow("cp1251-autoinc") << "cp1251-autoinc.db" << 2 << 1252 << 2;
    QTest::newRow("empty") << "empty.db" << 0 << 1252 << 0;
}

// Every value of every record, against pxlib's reading of the same file.
void TestParadoxStore::fixturesAgreeWithPxlib()
{
    QFETCH(QString, file);
    QFETCH(int, rows);
    QFETCH(int, codePage);
    QFETCH(int, compared);
    const CodePage cp(codePage);
    const auto store = openParadoxStore(Fixtures + file);
    PxlibTable px(Fixtures + file);
    QCOMPARE(store->rowCount(), rows);
    QCOMPARE(px.recordCount(), rows);
    // Field counts must agree before values are compared by index.
    QCOMPARE(px.fieldCount(), store->fields().size());
    int seen = 0;
    for (int r = 0; r < rows; ++r) {
        // pxlib gives no record whose blob value lies in the blob file.
        QVector<QVariant> theirs;
        try {
            theirs = px.record(r);
        } catch (const EDatabaseError &) {
            continue;
        }
        ++seen;
        for (int f = 0; f < store->fields().size(); ++f) {
            const FieldType type = store->fields()[f].type;
            const QVariant ours = store->value(r, f);
            const QVariant their = theirs[f];
            // 'where' labels only the QVERIFY2 failures; the QCOMPARE lines report their own
            // values.
            const QByteArray where = QStringLiteral("%1 row %2 field %3").arg(file).arg(r).arg(f).toUtf8();
            switch (type) {
            case FieldType::Alpha:
                // A blank Alpha must come from pxlib as empty bytes.
                if (ours.isValid())
                    QCOMPARE(ours.toString(), cp.decode(their.toByteArray()));
                else
                    QVERIFY2(their.toByteArray().isEmpty(), where);
                break;
            case FieldType::Short:
            case FieldType::Long:
            case FieldType::Autoinc:
                // pxlib gives a blank Long as -2147483648; the bytes say it is blank.
                if (ours.isValid())
                    QCOMPARE(qint64(ours.toInt()), their.toLongLong());
                else
                    QVERIFY2(!their.isValid() || their.toLongLong() == -2147483648LL, where);
                break;
            // A blank Number or Currency is not compared, only a present one.
            case FieldType::Number:
            case FieldType::Currency:
                if (ours.isValid())
                    QCOMPARE(ours.toDouble(), their.toDouble());
                break;
            case FieldType::Date:
                // pxlib gives a date as a day number; subtracting the fixed offset from our date's
                // Julian day must give the same number.
                if (ours.isValid())
                    QCOMPARE(ours.toDate().toJulianDay() - 1721425, their.toLongLong());
                break;
            case FieldType::Time:
                // pxlib gives a time as milliseconds since midnight.
                if (ours.isValid())
                    QCOMPARE(qint64(ours.toTime().msecsSinceStartOfDay()), their.toLongLong());
                break;
            case FieldType::Logical:
                if (ours.isValid())
                    QCOMPARE(ours.toBool(), their.toLongLong() != 0);
                break;
            // Other types, such as BCD, Timestamp and the blob types, are left uncompared.
            default:
                break;
            }
        }
    }
    // Counts the records pxlib did give, so a change in how many it can read shows up.
    QCOMPARE(seen, compared);
}

void TestParadoxStore::typedValuesAndNulls()
{
    const auto store = openParadoxStore(Fixtures + "TypSammlung.DB");
    // BCD keeps its declared size 17 and comes back as a string ("40"), a timestamp as a UTC
    // QDateTime, blank fields as invalid QVariants; fieldIndex ignores case ("zähler" finds 11)
    // and gives -1 for an unknown name.
    QCOMPARE(store->fields().size(), 14);
    QCOMPARE(store->fields()[0].type, FieldType::Alpha);
    QCOMPARE(store->fields()[0].size, 30);
    QCOMPARE(store->fields()[5].type, FieldType::BCD);
    QCOMPARE(store->fields()[5].size, 17);
    QCOMPARE(store->fields()[13].type, FieldType::Bytes);
    QCOMPARE(store->fieldIndex("zähler"), 11);
    QCOMPARE(store->fieldIndex("nothing"), -1);

    const Record r = store->record(0);
    QCOMPARE(r[0], QVariant(QStringLiteral("AAA Irgendein Text")));
    QCOMPARE(r[1], QVariant(40.0));
    QCOMPARE(r[3], QVariant(40));
    QCOMPARE(r[4], QVariant(40));
    QCOMPARE(r[5], QVariant(QStringLiteral("40")));
    QCOMPARE(r[6], QVariant(QDate(1970, 1, 1)));
    QCOMPARE(r[7], QVariant(QTime(0, 0)));
    QCOMPARE(r[8].toDateTime(), QDateTime(QDate(1970, 1, 1), QTime(11, 0), Qt::UTC));
    QVERIFY(!r[9].isValid());
    QVERIFY(!r[10].isValid());
    QCOMPARE(r[11], QVariant(1));
    QCOMPARE(store->value(1, 10), QVariant(false));
    QCOMPARE(store->value(4, 10), QVariant(true));

    const auto nulls = openParadoxStore(Fixtures + "cp1251-autoinc.db");
    // A blank Long reads as an invalid QVariant, not as the -2147483648 pxlib gives for it.
    QVERIFY(!nulls->value(0, nulls->fieldIndex("Config")).isValid());
    QCOMPARE(nulls->value(1, nulls->fieldIndex("ID")), QVariant(2));
}

void TestParadoxStore::blobValues()
{
    const auto store = openParadoxStore(Fixtures + "biolife.db");
    // Notes is text and Graphic a bitmap starting with 'BM'; the sizes are those of the first
    // record's values in the fixture.
    const QByteArray notes = store->value(0, store->fieldIndex("Notes")).toByteArray();
    QCOMPARE(notes.size(), 701);
    QVERIFY(notes.startsWith("Also known as the big spotted triggerfish"));
    const QByteArray graphic = store->value(0, store->fieldIndex("Graphic")).toByteArray();
    QVERIFY(graphic.startsWith("BM"));
    QCOMPARE(graphic.size(), 38878);

    const auto small = openParadoxStore(Fixtures + "TypSammlung.DB");
    QVERIFY(!small->value(0, 9).isValid());
    QVERIFY(!small->value(2, 9).toByteArray().isEmpty());
    // Reading every value of every biolife record must not throw.
    for (int r = 0; r < store->rowCount(); ++r)
        for (int f = 0; f < store->fields().size(); ++f)
            store->value(r, f);

    // Without its blob file the table opens; only a value that needs the file fails.
    QTemporaryDir dir;
    const QString path = dir.filePath("biolife.db");
    QFile::copy(Fixtures + "biolife.db", path);
    const auto alone = openParadoxStore(path);
    // displayText shows the '(Memo)' placeholder without the blob file, while the Graphic value,
    // which needs the file, throws.
    QCOMPARE(alone->displayText(0, alone->fieldIndex("Notes")), QStringLiteral("(Memo)"));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, alone->value(0, alone->fieldIndex("Graphic")));
}

void TestParadoxStore::badFiles_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("message");
    const QByteArray country = readFile(Fixtures + "country.db");
    const QByteArray typ = readFile(Fixtures + "TypSammlung.DB");
    // Seed 42 makes the 'random bytes' row the same on every run.
    QByteArray random(5000, '\0');
    QRandomGenerator gen(42);
    for (char &c : random)
        c = char(gen.bounded(256));
    // Each of these copies differs from its fixture only in the bytes set here; the row that uses
    // it says what the store must report.
    QByteArray encrypted = typ;
    encrypted[0x5C] = '\x12';
    QByteArray loop = country;
    loop[2048] = 1; // the only block names itself as the next one
    QByteArray overfull = country;
    overfull[2048 + 5] = '\x7f';
    QByteArray hugeCount = country;
    hugeCount[6] = '\xff';
    hugeCount[7] = '\xff';
    hugeCount[8] = '\xff';
    QByteArray badField = typ;
    badField[0x78] = '\x42';
    QByteArray index = country;
    index[4] = 1;

    const QByteArray biolife = readFile(Fixtures + "biolife.db");
    // 'patched' takes its bytes by value and overwrites value.size() bytes at 'at', so the fixture
    // arrays stay as read for the later rows.
    const auto patched = [](QByteArray bytes, int at, QByteArray value) {
        bytes.replace(at, value.size(), value);
        return bytes;
    };
    // Counts are little-endian: 0x11 at offset 6 makes the header count 17 records while country's
    // blocks still hold 18, and 0x13 makes it 19.
    QTest::newRow("fewer records counted")
        << patched(country, 6, QByteArray("\x11\0\0\0", 4)) << "the header counts 17 records, the blocks hold 18";
    QTest::newRow("more records counted")
        << patched(country, 6, QByteArray("\x13\0\0\0", 4)) << "the header counts 19 records, the blocks hold 18";
    QTest::newRow("more blocks counted") << patched(country, 0x0C, QByteArray("\x05\0", 2))
                                         << "the header counts 5 blocks, the file holds 1";
    QTest::newRow("no blocks counted") << patched(country, 0x0C, QByteArray("\0\0", 2))
                                       << "the header counts 18 records, more than its 0 blocks can hold";
    // biolife's header counts 4 blocks with the chain ending at block 3, so naming block 7 as the
    // first puts it outside them.
    QTest::newRow("first block outside") << patched(biolife, 0x0E, QByteArray("\x07\0", 2))
                                         << "the first block (7) or last block (3) lies outside the 4 blocks";
    QTest::newRow("no first block") << patched(biolife, 0x0E, QByteArray("\0\0", 2))
                                    << "the first block (0) or last block (3)";
    QTest::newRow("wrong last block") << patched(biolife, 0x10, QByteArray("\x02\0", 2))
                                      << "names block 2 as the last, the chain ends at block 3";
    QTest::newRow("fewer blocks counted") << patched(biolife, 0x0C, QByteArray("\x02\0", 2))
                                          << "the header counts 28 records, more than its 2 blocks can hold";
    QTest::newRow("free block outside") << patched(biolife, 0x4D, QByteArray("\x09\0", 2))
                                        << "the first free block (9) lies outside the 4 blocks";
    QTest::newRow("record size") << patched(country, 0, QByteArray("\x59\0", 2))
                                 << "the fields add up to 88 bytes, the header's record size is 89";
    QTest::newRow("field size") << patched(country, 0x79, QByteArray("\x19", 1))
                                << "the fields add up to 89 bytes, the header's record size is 88";
    QTest::newRow("field count") << patched(country, 0x21, QByteArray("\x04\0", 2)) << "the fields add up to";
    // An empty file, cut copies and random bytes must each be refused, never read past their end.
    QTest::newRow("zero length") << QByteArray() << "is not a Paradox data file";
    QTest::newRow("header cut") << country.left(100) << "is damaged";
    QTest::newRow("data cut") << country.left(3000) << "is damaged";
    // An empty expected text is contained in every message, so this row checks only that opening
    // throws and names the file.
    QTest::newRow("random bytes") << random << "";
    QTest::newRow("primary index") << index << "is not a Paradox data file";
    QTest::newRow("encrypted") << encrypted << "is encrypted";
    QTest::newRow("block loop") << loop << "is damaged";
    QTest::newRow("overfull block") << overfull << "is damaged";
    QTest::newRow("record count beyond the file") << hugeCount << "is damaged";
    QTest::newRow("unknown field type") << badField << "is damaged";
}

void TestParadoxStore::badFiles()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath("Bad.DB");
    writeFile(path, contents);
    try {
        openParadoxStore(path);
        QFAIL("opened");
    } catch (const EDatabaseError &e) {
        // Every message names the file, whatever else it says.
        QVERIFY2(e.message().contains(path), qPrintable(e.message()));
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
    // Refusing a file must leave its bytes untouched.
    QCOMPARE(readFile(path), contents);

    // A missing file's error names its path as well.
    const QString missing = dir.filePath("Missing.DB");
    const QString error = errorOf([&] { openParadoxStore(missing); });
    QVERIFY2(error.contains(missing), qPrintable(error));
}

void TestParadoxStore::createdTableReadsBack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Todo.DB");
    const QVector<FieldDef> fields = {
        {"Texto", FieldType::Alpha, 12},    {"Corto", FieldType::Short, 0},      {"Largo", FieldType::Long, 0},
        {"Real", FieldType::Number, 0},     {"Dinero", FieldType::Currency, 0},  {"Dec", FieldType::BCD, 17},
        {"Logico", FieldType::Logical, 0},  {"Fecha", FieldType::Date, 0},       {"Hora", FieldType::Time, 0},
        {"Marca", FieldType::Timestamp, 0}, {"Contador", FieldType::Autoinc, 0}, {"Bytes", FieldType::Bytes, 4},
        {"Nota", FieldType::Memo, 15}};
    // A leap day and 250 ms check that the timestamp keeps its date and its fraction of a second.
    const QDateTime stamp(QDate(2024, 2, 29), QTime(13, 45, 10, 250), Qt::UTC);
    const QVector<Record> records = {{"Peña", -5, -70000, -2.5, 12.25, "-12.34", true, QDate(1999, 12, 31),
                                      QTime(23, 59, 59), stamp, QVariant(), QByteArray("\x01\x02", 2), QVariant()},
                                     {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), false,
                                      QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}};
    // No key fields and code page 850; 'Peña' is later checked through pxlib as code page 850
    // bytes.
    createParadoxTable(path, fields, records, 0, 850);

    const auto store = openParadoxStore(path);
    QCOMPARE(store->rowCount(), 2);
    QCOMPARE(store->fields().size(), fields.size());
    QCOMPARE(store->fields()[5].size, 17);
    const Record r = store->record(0);
    QCOMPARE(r[0], QVariant("Peña"));
    QCOMPARE(r[1], QVariant(-5));
    QCOMPARE(r[2], QVariant(-70000));
    QCOMPARE(r[3], QVariant(-2.5));
    QCOMPARE(r[4], QVariant(12.25));
    QCOMPARE(r[5], QVariant("-12.34"));
    QCOMPARE(r[6], QVariant(true));
    QCOMPARE(r[7], QVariant(QDate(1999, 12, 31)));
    QCOMPARE(r[8], QVariant(QTime(23, 59, 59)));
    QCOMPARE(r[9].toDateTime(), stamp);
    // The blank Autoinc of the first record was given 1, the second record's 2.
    QCOMPARE(r[10], QVariant(1));
    // The Bytes field is 4 wide, so only the two bytes given are compared.
    QCOMPARE(r[11].toByteArray().left(2), QByteArray("\x01\x02", 2));
    QVERIFY(!r[12].isValid());
    const Record blank = store->record(1);
    // Every field of the blank record reads as no value except the Logical, which stores false as
    // a value, and the Autoinc, which numbers it.
    for (int f : {0, 1, 2, 3, 4, 5, 7, 8, 9, 11})
        QVERIFY2(!blank[f].isValid(), qPrintable(fields[f].name));
    QCOMPARE(blank[6], QVariant(false));
    QCOMPARE(blank[10], QVariant(2));

    PxlibTable px(path);
    QCOMPARE(px.recordCount(), 2);
    QCOMPARE(px.fieldName(0), QStringLiteral("Texto"));
    const QVector<QVariant> theirs = px.record(0);
    QCOMPARE(theirs[0].toByteArray(), CodePage(850).encode("Peña"));
    QCOMPARE(theirs[2].toLongLong(), -70000);
    QCOMPARE(theirs[3].toDouble(), -2.5);
    // Dates and times are checked in pxlib's own units, as in fixturesAgreeWithPxlib.
    QCOMPARE(theirs[7].toLongLong(), QDate(1999, 12, 31).toJulianDay() - 1721425);
    QCOMPARE(theirs[8].toLongLong(), QTime(23, 59, 59).msecsSinceStartOfDay());
}

void TestParadoxStore::displayText_data()
{
    QTest::addColumn<FieldDef>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    // Each row creates a one-field table holding 'value' and expects 'text': numbers drop trailing
    // zeros (7.10 shows as 7.1), dates show day first (7 March 2005 as 07/03/2005), Bytes shows a
    // placeholder.
    QTest::newRow("whole number") << FieldDef{"N", FieldType::Number, 8} << QVariant(12.0) << "12";
    QTest::newRow("fraction") << FieldDef{"N", FieldType::Number, 8} << QVariant(3.5) << "3.5";
    QTest::newRow("negative") << FieldDef{"N", FieldType::Number, 8} << QVariant(-0.125) << "-0.125";
    QTest::newRow("currency") << FieldDef{"C", FieldType::Currency, 8} << QVariant(7.10) << "7.1";
    QTest::newRow("zero") << FieldDef{"N", FieldType::Number, 8} << QVariant(0.0) << "0";
    QTest::newRow("short") << FieldDef{"S", FieldType::Short, 2} << QVariant(-32767) << "-32767";
    QTest::newRow("long") << FieldDef{"L", FieldType::Long, 4} << QVariant(2147483647) << "2147483647";
    QTest::newRow("BCD trailing zeros") << FieldDef{"B", FieldType::BCD, 17} << QVariant("120.50") << "120.5";
    QTest::newRow("true") << FieldDef{"L", FieldType::Logical, 1} << QVariant(true) << "True";
    QTest::newRow("false") << FieldDef{"L", FieldType::Logical, 1} << QVariant(false) << "False";
    QTest::newRow("date") << FieldDef{"D", FieldType::Date, 4} << QVariant(QDate(2005, 3, 7)) << "07/03/2005";
    QTest::newRow("time") << FieldDef{"T", FieldType::Time, 4} << QVariant(QTime(7, 5, 9)) << "07:05:09";
    QTest::newRow("timestamp") << FieldDef{"W", FieldType::Timestamp, 8}
                               << QVariant(QDateTime(QDate(2005, 3, 7), QTime(7, 5, 9))) << "07/03/2005 07:05:09";
    QTest::newRow("null date") << FieldDef{"D", FieldType::Date, 4} << QVariant() << "";
    QTest::newRow("null number") << FieldDef{"N", FieldType::Number, 8} << QVariant() << "";
    QTest::newRow("null alpha") << FieldDef{"A", FieldType::Alpha, 5} << QVariant() << "";
    QTest::newRow("full alpha") << FieldDef{"A", FieldType::Alpha, 5} << QVariant("ABCDE") << "ABCDE";
    QTest::newRow("bytes") << FieldDef{"Y", FieldType::Bytes, 3} << QVariant(QByteArray("x")) << "(Bytes)";
}

void TestParadoxStore::displayText()
{
    QFETCH(FieldDef, field);
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString path = dir.filePath("T.DB");
    // Only path, fields and records are given, so the default key count and code page apply.
    createParadoxTable(path, {field}, {{value}});
    const auto store = openParadoxStore(path);
    QCOMPARE(store->displayText(0, 0), text);
    // The value as an edit buffer holds it reads the same as the stored one.
    QCOMPARE(FieldText::of(field.type, store->value(0, 0)), text);
}

void TestParadoxStore::createdIndexIsAcceptedByPxlib_data()
{
    QTest::addColumn<int>("records");
    QTest::newRow("empty") << 0;
    QTest::newRow("one block") << 10;
    QTest::newRow("one index block") << 3000;
    QTest::newRow("two index levels") << 20000;
}

void TestParadoxStore::createdIndexIsAcceptedByPxlib()
{
    QFETCH(int, records);
    QTemporaryDir dir;
    const QString path = dir.filePath("Estudiantes.DB");
    QVector<Record> rows;
    // Keys are added in descending order, 'records' down to 1, so the creator must sort them; the
    // last loop checks that they read back ascending.
    for (int i = 0; i < records; ++i)
        rows.append(student(records - i, QStringLiteral("Alumno %1").arg(i), i % 11, "A"));
    createParadoxTable(path, studentFields(), rows, 1);
    const QByteArray index = readFile(dir.filePath("Estudiantes.PX"));
    // The index is at least one 2 KB block, and its byte 4 is 1, the value badFiles's 'primary
    // index' row sets to make a data file read as not one.
    QVERIFY(index.size() >= 2048);
    QCOMPARE(int(index[4]), 1);

    PxlibTable px(path);
    px.usePrimaryIndex(dir.filePath("Estudiantes.PX"));
    QCOMPARE(px.recordCount(), records);
    // pxlib counts the blank NumCarnet as a value: it reads a blank Long as -2147483648.
    QCOMPARE(px.retrieveAll(), qint64(records) * 7);
    const auto store = openParadoxStore(path);
    QCOMPARE(store->rowCount(), records);
    for (int r = 1; r < records; ++r)
        QVERIFY(store->value(r - 1, 0).toInt() < store->value(r, 0).toInt());
}

void TestParadoxStore::predicates_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("wanted");
    QTest::addColumn<bool>("prefix");
    QTest::addColumn<QList<int>>("rows");
    // The table in predicates has four rows: (10, 'Ana María', 5, 'A', 3.5), (20, 'Beto', blank,
    // blank, 4), (30, 'Ana', 5, 'ABCDE', blank) and (40, 'Ñoño', 0, 'A', -4); each data row lists
    // the rows expected to match.
    QTest::newRow("short equals") << "IGrado" << QVariant(5) << false << QList<int>{0, 2};
    // 0 matches only row 3: the blank IGrado of row 1 does not count as zero.
    QTest::newRow("short zero") << "IGrado" << QVariant(0) << false << QList<int>{3};
    // 70000 cannot be held by a Short, and it matches nothing.
    QTest::newRow("short out of range") << "IGrado" << QVariant(70000) << false << QList<int>{};
    QTest::newRow("long equals") << "NumMatr" << QVariant(30) << false << QList<int>{2};
    // numberEquals takes a whole number; 4 matches row 1's 4.0 but not row 3's -4.0.
    QTest::newRow("number equals") << "Nota" << QVariant(4) << false << QList<int>{1};
    QTest::newRow("text exact") << "IGrupo" << QVariant("A") << false << QList<int>{0, 3};
    QTest::newRow("text exact is case-sensitive") << "IGrupo" << QVariant("a") << false << QList<int>{};
    QTest::newRow("text exact, not a prefix") << "NEstudiante" << QVariant("Ana") << false << QList<int>{2};
    QTest::newRow("text prefix") << "NEstudiante" << QVariant("Ana") << true << QList<int>{0, 2};
    QTest::newRow("text full width") << "IGrupo" << QVariant("ABCDE") << false << QList<int>{2};
    QTest::newRow("text accented") << "NEstudiante" << QVariant("Ñoño") << false << QList<int>{3};
    // Cyrillic text that the table's code page cannot hold matches nothing instead of throwing.
    QTest::newRow("text the code page lacks") << "NEstudiante" << QVariant("Ана") << true << QList<int>{};
    // An empty exact text matches only the blank group of row 1; an empty prefix matches every
    // row, the blank one included.
    QTest::newRow("empty text matches nulls") << "IGrupo" << QVariant("") << false << QList<int>{1};
    QTest::newRow("empty prefix matches all") << "IGrupo" << QVariant("") << true << QList<int>{0, 1, 2, 3};
}

void TestParadoxStore::predicates()
{
    QFETCH(QString, field);
    QFETCH(QVariant, wanted);
    QFETCH(bool, prefix);
    QFETCH(QList<int>, rows);
    QTemporaryDir dir;
    const QString path = dir.filePath("T.DB");
    const QVector<FieldDef> fields = {{"NumMatr", FieldType::Long, 4},
                                      {"NEstudiante", FieldType::Alpha, 20},
                                      {"IGrado", FieldType::Short, 2},
                                      {"IGrupo", FieldType::Alpha, 5},
                                      {"Nota", FieldType::Number, 8}};
    createParadoxTable(path, fields,
                       {{10, "Ana María", 5, "A", 3.5},
                        {20, "Beto", QVariant(), QVariant(), 4.0},
                        {30, "Ana", 5, "ABCDE", QVariant()},
                        {40, "Ñoño", 0, "A", -4.0}});
    const auto store = openParadoxStore(path);
    const int f = store->fieldIndex(field);
    // A QString 'wanted' picks textMatches; any other type goes to numberEquals as a whole number.
    const RecordStore::RowPredicate test = wanted.typeId() == QMetaType::QString
                                               ? store->textMatches(f, wanted.toString(), prefix)
                                               : store->numberEquals(f, wanted.toLongLong());
    QList<int> matched;
    // The predicate takes a row number and is tried on each row in turn.
    for (int r = 0; r < store->rowCount(); ++r)
        if (test(r))
            matched.append(r);
    QCOMPARE(matched, rows);
}

void TestParadoxStore::updateChangesOnlyWhatMust_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    // A keyed Paradox 4 table, a Paradox 7 table and a cp866 one, each worked on through
    // copyFixture so the fixture itself stays unchanged.
    QTest::newRow("keyed, Paradox 4") << "country.db"
                                      << "Capital" << QVariant("Córdoba");
    QTest::newRow("Paradox 7, number") << "TypSammlung.DB"
                                       << "Numerisch" << QVariant(41.5);
    QTest::newRow("866, Cyrillic text") << "of_cp866.db"
                                        << "Примечание" << QVariant("новое");
}

// An update writes the record and advances the header's change counters and time; every
// other byte of the file stays as it was, and pxlib reads the new value.
void TestParadoxStore::updateChangesOnlyWhatMust()
{
    QFETCH(QString, file);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QTemporaryDir dir;
    const QString path = copyFixture(dir, file);
    const QByteArray before = readFile(path);
    const auto store = openParadoxStore(path);
    const int f = store->fieldIndex(field);
    Record r = store->record(0);
    r[f] = value;
    // update returns the record's row after the write, here still 0.
    QCOMPARE(store->update(0, r), 0);
    QCOMPARE(store->value(0, f), value);

    const QByteArray after = readFile(path);
    QCOMPARE(after.size(), before.size());
    // Each of the two counters must grow by exactly one; the quint8 casts let 255 wrap to 0.
    QCOMPARE(quint8(after[0x2D]), quint8(quint8(before[0x2D]) + 1));
    QCOMPARE(quint8(after[0x2E]), quint8(quint8(before[0x2E]) + 1));
    // These header bytes must stay as they were.
    QCOMPARE(after[0x39], before[0x39]);
    QCOMPARE(after.mid(0x58, 4), before.mid(0x58, 4));
    // The record size from the first two header bytes, little-endian.
    const int recordSize = quint8(before[0]) | quint8(before[1]) << 8;
    QList<int> changed;
    // Bytes the update may change are left out: the two counters and the four at 0x60.
    for (int i = 0; i < before.size(); ++i)
        if (before[i] != after[i] && i != 0x2D && i != 0x2E && !(i >= 0x60 && i < 0x64))
            changed.append(i);
    QVERIFY(!changed.isEmpty());
    // Every other changed byte must lie in record 0, which starts 6 bytes into the first block at
    // 2048.
    QVERIFY2(changed.first() >= 2048 + 6 && changed.last() < 2048 + 6 + recordSize, "bytes outside the record changed");

    const auto reopened = openParadoxStore(path);
    QCOMPARE(reopened->record(0), r);
    PxlibTable px(path);
    const QByteArray theirs = px.record(0)[f].toByteArray();
    // Only text values are checked through pxlib, decoded in the fixture's code page: 866 for
    // of_cp866, 850 for the others.
    if (value.typeId() == QMetaType::QString)
        QCOMPARE(CodePage(file == "of_cp866.db" ? 866 : 850).decode(theirs), value.toString());
}

void TestParadoxStore::keyedWritesKeepOrderAndIndex()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Estudiantes.DB");
    QVector<Record> rows;
    // Keys 10, 20, ..., 5000, named 'Alumno <n>'.
    for (int i = 0; i < 500; ++i)
        rows.append(student(10 * (i + 1), QStringLiteral("Alumno %1").arg(i), i % 11, "A"));
    createParadoxTable(path, studentFields(), rows, 1);
    const auto store = openParadoxStore(path);

    // Keyed: the record goes where its key sorts, not to the row asked for; 255 follows the 25
    // keys 10 to 250, so it lands on row 25.
    QCOMPARE(store->insert(0, student(255, "Nuevo", 3, "B")), 25);
    QCOMPARE(store->value(25, 1), QVariant("Nuevo"));
    // Key 1 sorts first although it is inserted at the end.
    QCOMPARE(store->insert(store->rowCount(), student(1, "Primero", 3, "B")), 0);
    Record moved = store->record(0);
    moved[0] = 99999;
    // Changing row 0's key to 99999 moves the record to the last row, 501 of 502.
    QCOMPARE(store->update(0, moved), store->rowCount() - 1);
    store->remove(10);
    // 500 originals plus two inserts, less the one removed.
    QCOMPARE(store->rowCount(), 501);

    const auto reopened = openParadoxStore(path);
    QCOMPARE(reopened->rowCount(), 501);
    for (int r = 1; r < reopened->rowCount(); ++r)
        QVERIFY(reopened->value(r - 1, 0).toInt() < reopened->value(r, 0).toInt());
    // The record given key 99999 is last, so 'Primero' moved from row 0 to row 500.
    QCOMPARE(reopened->value(500, 1), QVariant("Primero"));

    const QByteArray index = readFile(dir.filePath("Estudiantes.PX"));
    QCOMPARE(int(index[4]), 1);
    PxlibTable px(path);
    px.usePrimaryIndex(dir.filePath("Estudiantes.PX"));
    QCOMPARE(px.recordCount(), 501);
    // pxlib reads the written index and every value of all 501 records.
    QCOMPARE(px.retrieveAll(), qint64(501) * 7);
    QCOMPARE(px.record(500)[0].toLongLong(), 99999);
}

void TestParadoxStore::keyViolationWritesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Estudiantes.DB");
    createParadoxTable(path, studentFields(), {student(1, "Uno", 1, "A"), student(2, "Dos", 1, "A")}, 1);
    const QByteArray table = readFile(path);
    const QByteArray index = readFile(dir.filePath("Estudiantes.PX"));
    const auto store = openParadoxStore(path);
    // Key 2 exists, so inserting it again fails with exactly this message.
    QCOMPARE(errorOf([&] { store->insert(0, student(2, "Otro", 1, "A")); }), QStringLiteral("Key violation."));
    Record r = store->record(0);
    r[0] = 2;
    // Changing row 0's key to 2 collides with row 1.
    QCOMPARE(errorOf([&] { store->update(0, r); }), QStringLiteral("Key violation."));
    QCOMPARE(store->rowCount(), 2);
    // Neither failure touched the table or its index.
    QCOMPARE(readFile(path), table);
    QCOMPARE(readFile(dir.filePath("Estudiantes.PX")), index);
    // Duplicate keys among the records given to createParadoxTable are refused the same way.
    QCOMPARE(errorOf([&] {
                 createParadoxTable(dir.filePath("Dup.DB"), studentFields(),
                                    {student(7, "a", 1, "A"), student(7, "b", 1, "A")}, 1);
             }),
             QStringLiteral("Key violation."));
}

void TestParadoxStore::unkeyedInsertAndRemove()
{
    QTemporaryDir dir;
    const QString path = copyFixture(dir, "of_cp866.db");
    const auto store = openParadoxStore(path);
    const int before = store->rowCount();
    Record fresh(store->fields().size());
    fresh[0] = QStringLiteral("НОВЫЙ");
    // Unkeyed, a record stays at the row it is inserted at.
    QCOMPARE(store->insert(5, fresh), 5);
    QCOMPARE(store->value(5, 0), QVariant("НОВЫЙ"));
    // Inserted at the end it takes the last row, before + 1, since the first insert already added
    // one.
    QCOMPARE(store->insert(store->rowCount(), fresh), before + 1);
    // Row 6 is the old row 5, moved down by the first insert; removing row 5 brings it back up.
    const Record sixth = store->record(6);
    store->remove(5);
    QCOMPARE(store->record(5), sixth);

    const auto reopened = openParadoxStore(path);
    QCOMPARE(reopened->rowCount(), before + 1);
    QCOMPARE(reopened->value(before, 0), QVariant("НОВЫЙ"));
    PxlibTable px(path);
    QCOMPARE(px.recordCount(), before + 1);
    // pxlib can read values again after both inserts and the remove.
    QCOMPARE(px.retrieveAll() > 0, true);

    // Down to an empty table and back.
    const QString small = dir.filePath("Small.DB");
    createParadoxTable(small, studentFields(), {student(1, "Uno", 1, "A"), student(2, "Dos", 1, "A")});
    const auto two = openParadoxStore(small);
    // Removing every record leaves a table both readers open as empty, and the same store can
    // insert into it again.
    two->remove(1);
    two->remove(0);
    QCOMPARE(openParadoxStore(small)->rowCount(), 0);
    QCOMPARE(PxlibTable(small).recordCount(), 0);
    QCOMPARE(two->insert(0, student(3, "Tres", 1, "A")), 0);
    QCOMPARE(openParadoxStore(small)->value(0, 1), QVariant("Tres"));
}

void TestParadoxStore::badValuesWriteNothing_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("message");
    // The table uses code page 437; field numbers follow studentFields: 1 name, 4 card, 5 grade, 6
    // group.
    QTest::newRow("character outside the code page")
        << 1 << QVariant("Zoë €") << "The character '€' cannot be stored in code page 437";
    QTest::newRow("text too long") << 6 << QVariant("ABCDEF") << "Field 'IGrupo' can hold at most 5 characters";
    QTest::newRow("short out of range") << 5 << QVariant(40000) << "Field 'IGrado' cannot hold the value 40000";
    // The lowest value of each width is the pattern of a blank field: stored, it would read
    // back as no value at all.
    QTest::newRow("short at the blank pattern")
        << 5 << QVariant(-32768) << "Field 'IGrado' cannot hold the value -32768";
    QTest::newRow("long at the blank pattern")
        << 4 << QVariant(qint64(-2147483648LL)) << "Field 'NumCarnet' cannot hold the value -2147483648";
    // Text and fractions are refused for a Long instead of being turned into a number.
    QTest::newRow("not a number") << 4 << QVariant("doce") << "'doce' is not a valid value for field 'NumCarnet'";
    QTest::newRow("not a whole number") << 4 << QVariant(2.5) << "'2.5' is not a valid value for field 'NumCarnet'";
}

void TestParadoxStore::badValuesWriteNothing()
{
    QFETCH(int, field);
    QFETCH(QVariant, value);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath("T.DB");
    createParadoxTable(path, studentFields(), {student(1, "Uno", 1, "A")}, 0, 437);
    const QByteArray before = readFile(path);
    const auto store = openParadoxStore(path);
    Record r = store->record(0);
    r[field] = value;
    // Update and insert refuse the value with the same message, and neither writes a byte.
    QCOMPARE(errorOf([&] { store->update(0, r); }), message);
    QCOMPARE(errorOf([&] { store->insert(0, r); }), message);
    QCOMPARE(readFile(path), before);

    // A text that fills the field exactly, in letters that take two bytes in UTF-8, fits.
    r = store->record(0);
    // Five letters that take ten bytes in UTF-8 still fit a five-character field, since the field
    // is counted in code page 437, where ñ takes one byte.
    r[6] = QStringLiteral("ñññññ");
    store->update(0, r);
    QCOMPARE(openParadoxStore(path)->value(0, 6), QVariant("ñññññ"));
}

void TestParadoxStore::autoincTakesNextNumber()
{
    QTemporaryDir dir;
    const QString path = copyFixture(dir, "TypSammlung.DB");
    const auto store = openParadoxStore(path);
    Record fresh(store->fields().size());
    fresh[0] = "ZZZ neu";
    // The fixture's highest autoinc is 5 (see fixtureValues), so the new record takes 6 wherever
    // it lands.
    const int row = store->insert(0, fresh);
    QCOMPARE(store->value(row, store->fieldIndex("Zähler")), QVariant(6));
    PxlibTable px(path);
    // pxlib sees the five fixture records and the new one.
    QCOMPARE(px.recordCount(), 6);
}

void TestParadoxStore::writeRunKeepsEachRecordsChecks_data()
{
    QTest::addColumn<QString>("other"); // what another program does between two writes
    QTest::addColumn<bool>("reloaded"); // the next look reads the file again
    QTest::newRow("nothing") << "" << false;
    QTest::newRow("writes the record next written") << "same" << true;
    QTest::newRow("writes another record") << "another" << true;
    QTest::newRow("puts a copy in the table's place") << "replace" << true;
}

// Through a run of writes the table stays open: what another program does between two
// of them is seen as it is outside a run, and the run's own writes are not taken for
// another program's once it ends.
void TestParadoxStore::writeRunKeepsEachRecordsChecks()
{
    QFETCH(QString, other);
    QFETCH(bool, reloaded);
    QTemporaryDir dir;
    const QString path = dir.filePath("Estudiantes.DB");
    createParadoxTable(path, studentFields(),
                       {student(1, "Uno", 1, "A"), student(2, "Dos", 1, "A"), student(3, "Tres", 1, "A")});
    const auto a = openParadoxStore(path);
    a->beginRun();
    Record first = a->record(0);
    first[4] = 100;
    a->update(0, first);
    // A copy renamed over the table: the path now leads to a different file with the same
    // contents.
    if (other == QLatin1String("replace")) {
        QVERIFY(QFile::copy(path, path + ".new"));
        QVERIFY(std::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData()) == 0);
    } else if (!other.isEmpty()) {
        const auto b = openParadoxStore(path);
        // 'same' changes row 1, the record a writes next; 'another' changes row 2, which a never
        // writes.
        const int row = other == QLatin1String("same") ? 1 : 2;
        Record theirs = b->record(row);
        theirs[1] = "Otro";
        b->update(row, theirs);
    }
    bool wasReloaded = false;
    if (other == QLatin1String("same")) {
        // Written over the record as last read, the other program's change would be lost.
        Record stale = a->record(1);
        stale[4] = 200;
        QCOMPARE(errorOf([&] { a->update(1, stale); }), QStringLiteral("Record changed by another user."));
        a->endRun();
        QCOMPARE(openParadoxStore(path)->value(1, 1), QVariant("Otro"));
        QCOMPARE(openParadoxStore(path)->value(0, 4), QVariant(100));
        return;
    }
    // reread returns the row the record is now at, 1 in each case, and says whether the file had
    // to be read again.
    QCOMPARE(a->reread(1, &wasReloaded), 1);
    QCOMPARE(wasReloaded, reloaded);
    Record second = a->record(1);
    second[4] = 200;
    a->update(1, second);
    a->endRun();
    const auto fresh = openParadoxStore(path);
    QCOMPARE(fresh->value(0, 4), QVariant(100));
    QCOMPARE(fresh->value(1, 4), QVariant(200));
    if (other == QLatin1String("another"))
        QCOMPARE(fresh->value(2, 1), QVariant("Otro"));
    // After the run, a's own writes must not make it read the file again.
    a->reread(0, &wasReloaded);
    QVERIFY(!wasReloaded);
}

void TestParadoxStore::otherUsersWrites()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Estudiantes.DB");
    createParadoxTable(path, studentFields(),
                       {student(1, "Uno", 1, "A"), student(2, "Dos", 1, "A"), student(3, "Tres", 1, "A")});
    const auto a = openParadoxStore(path);
    const auto b = openParadoxStore(path);

    Record r = a->record(0);
    r[4] = 100;
    a->update(0, r);
    Record stale = b->record(0);
    stale[4] = 200;
    // b still holds the record from before a's update, so writing it would lose a's change.
    QCOMPARE(errorOf([&] { b->update(0, stale); }), QStringLiteral("Record changed by another user."));
    QCOMPARE(openParadoxStore(path)->value(0, 4), QVariant(100));
    // refresh makes b take up the file's current contents.
    b->refresh();
    QCOMPARE(b->value(0, 4), QVariant(100));

    // Unkeyed: Cuatro goes to row 3, and removing row 1 drops Dos, leaving Uno, Tres, Cuatro.
    a->insert(3, student(4, "Cuatro", 2, "B"));
    a->remove(1);
    // b's row 1 is still Dos, which is gone, so b cannot remove it.
    QCOMPARE(errorOf([&] { b->remove(1); }), QStringLiteral("Record changed by another user."));
    // b still sees Uno, Dos, Tres, so its row 2 is Tres, which is now row 1 in the file.
    Record third = b->record(2);
    third[4] = 300;
    QCOMPARE(b->update(2, third), 1); // found where the other user's delete moved it
    b->refresh();
    QCOMPARE(b->rowCount(), 3);
    QCOMPARE(b->value(2, 1), QVariant("Cuatro"));
    QCOMPARE(b->value(1, 4), QVariant(300));
}

void TestParadoxStore::readOnlyTable()
{
    QTemporaryDir dir;
    // Others may enter and list the folder but not create files in it.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                          QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
    const QString path = dir.filePath("Estudiantes.DB");
    createParadoxTable(path, studentFields(), {student(1, "Uno", 1, "A")});
    const QByteArray before = readFile(path);
    // The user 'nobody' must exist where the tests run.
    const passwd *nobody = getpwnam("nobody");
    QVERIFY(nobody);
    // Root may write any file, so the check runs as a user the file does not let write.
    const int status = inChild([&] {
        // Groups and gid are dropped before the uid, since after setuid to an unprivileged user
        // the process can no longer change them; 10 means the drop failed.
        if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
            return 10;
        const auto store = openParadoxStore(path);
        // Each code from 11 to 15 names the step that failed, and the parent's QCOMPARE shows it.
        if (!store->isReadOnly())
            return 11;
        if (store->value(0, 1).toString() != QLatin1String("Uno"))
            return 12;
        Record r = store->record(0);
        r[4] = 5;
        if (errorOf([&] { store->update(0, r); }) != QLatin1String("Table is read only."))
            return 13;
        if (errorOf([&] { store->insert(0, r); }) != QLatin1String("Table is read only."))
            return 14;
        if (errorOf([&] { store->remove(0); }) != QLatin1String("Table is read only."))
            return 15;
        return 0;
    });
    QCOMPARE(status, 0);
    QCOMPARE(readFile(path), before);
    // Opened by the test's own user, the same file is not read only.
    QVERIFY(!openParadoxStore(path)->isReadOnly());
}

void TestParadoxStore::secondaryIndexRefusesWrites_data()
{
    QTest::addColumn<QString>("indexFile");
    QTest::addColumn<bool>("updateNameRefused");
    QTest::addColumn<bool>("updateCardRefused");
    // Each row plants an index file with that name next to the table; the booleans say which of
    // the two updates must name it in their refusal.
    QTest::newRow("on the name (field 2)") << "Estudiantes.X02" << true << false;
    QTest::newRow("its companion") << "estudiantes.y02" << true << false;
    QTest::newRow("composite") << "Estudiantes.XG0" << true << true;
}

void TestParadoxStore::secondaryIndexRefusesWrites()
{
    QFETCH(QString, indexFile);
    QFETCH(bool, updateNameRefused);
    QFETCH(bool, updateCardRefused);
    QTemporaryDir dir;
    const QString path = dir.filePath("Estudiantes.DB");
    createParadoxTable(path, studentFields(), {student(1, "Uno", 1, "A")});
    // The planted file is all zero bytes; the rows differ only in its name.
    writeFile(dir.filePath(indexFile), QByteArray(2048, '\0'));
    const QByteArray before = readFile(path);
    const auto store = openParadoxStore(path);

    Record r = store->record(0);
    r[1] = "Otro";
    // An update to the name is refused with every planted index, one to the card only with the
    // composite one.
    QCOMPARE(errorOf([&] { store->update(0, r); }).contains(indexFile), updateNameRefused);
    r = store->record(0);
    r[4] = 77;
    QCOMPARE(errorOf([&] { store->update(0, r); }).contains(indexFile), updateCardRefused);
    // Inserts and removes are refused whichever index is there.
    QVERIFY(errorOf([&] { store->insert(0, student(2, "Dos", 1, "A")); }).contains(indexFile));
    QVERIFY(errorOf([&] { store->remove(0); }).contains(indexFile));
    // When both updates were refused the table keeps every byte; otherwise the card update was
    // written.
    if (updateCardRefused)
        QCOMPARE(readFile(path), before);
    // No row was added or removed.
    QCOMPARE(openParadoxStore(path)->rowCount(), 1);
}

// Two processes insert records and add to a shared counter at the same time; every
// insert and every addition survives.
void TestParadoxStore::twoProcessesLoseNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Estudiantes.DB");
    // Row 0 holds the shared counter in its card field, blank at first.
    createParadoxTable(path, studentFields(), {student(0, "Contador", 0, "A")});
    constexpr int Writes = 25;
    // writer(first) makes a function that inserts ids first to first+24 at the end and, after
    // each, adds 1 to the counter, retrying on a conflict.
    const auto writer = [&](int first) {
        return [&, first] {
            const auto store = openParadoxStore(path);
            for (int i = 0; i < Writes; ++i) {
                store->insert(store->rowCount(), student(first + i, "Alumno", 1, "B"));
                for (;;) {
                    store->refresh();
                    // The predicate is tried on row 0 only; if the counter record is not there the
                    // child returns 20.
                    const int row = store->textMatches(1, "Contador", false)(0) ? 0 : -1;
                    if (row < 0)
                        return 20;
                    Record r = store->record(row);
                    // A blank card reads as 0, so the first addition gives 1.
                    r[4] = r[4].toInt() + 1;
                    try {
                        store->update(row, r);
                        break;
                    } catch (const EDatabaseError &e) {
                        // Any error other than a conflict ends the child with 21.
                        if (e.message() != QLatin1String("Record changed by another user."))
                            return 21;
                    }
                }
            }
            return 0;
        };
    };
    // The first writer runs in its own fork while inChild runs and waits for the second, so both
    // write at the same time.
    const pid_t first = fork();
    if (first == 0)
        _exit(writer(1000)());
    const int second = inChild(writer(2000));
    int status = 0;
    waitpid(first, &status, 0);
    QCOMPARE(second, 0);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const auto store = openParadoxStore(path);
    // The counter row, 25 records from each writer, a counter of 50 and 50 distinct ids.
    QCOMPARE(store->rowCount(), 1 + 2 * Writes);
    QCOMPARE(store->value(0, 4), QVariant(2 * Writes));
    QSet<int> ids;
    for (int r = 1; r < store->rowCount(); ++r)
        ids.insert(store->value(r, 0).toInt());
    QCOMPARE(ids.size(), 2 * Writes);
}

// A writer killed at any moment leaves a table that opens, in which every record holds
// the values of one of its writes (its text always matches its number).
void TestParadoxStore::killedWriterLeavesValidTable()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Estudiantes.DB");
    QVector<Record> rows;
    // Each record starts with text 'v0' and card 0, so text and number agree.
    for (int i = 0; i < 20; ++i)
        rows.append({i, QStringLiteral("v0"), QVariant(), QVariant(), 0, 1, "A"});
    createParadoxTable(path, studentFields(), rows, 1);
    QRandomGenerator gen(7);
    for (int round = 0; round < 6; ++round) {
        int pipeFds[2];
        // The pipe lets the child report each finished loop to the parent.
        QCOMPARE(pipe(pipeFds), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            ::close(pipeFds[0]);
            try {
                const auto store = openParadoxStore(path);
                // A loop without end, stopped only by the parent's SIGKILL; each update keeps text
                // 'v<i>' beside card i.
                for (int i = 1;; ++i) {
                    const int row = i % store->rowCount();
                    Record r = store->record(row);
                    r[1] = QStringLiteral("v%1").arg(i);
                    r[4] = i;
                    store->update(row, r);
                    // Keys include the round, so inserts from different rounds, whose i starts
                    // again at 1, never collide: round 2, i 5 gives 2100005.
                    if (i % 5 == 0)
                        store->insert(0, {100000 + i + round * 1000000, QStringLiteral("v%1").arg(i), QVariant(),
                                          QVariant(), i, 1, "A"});
                    // Removes only beyond the 20 starting rows, so the table never holds fewer.
                    if (i % 5 == 2 && store->rowCount() > 20)
                        store->remove(store->rowCount() - 1);
                    const char tick = 1;
                    // One tick per finished loop; a failed write to the pipe ends the child with
                    // 3.
                    if (write(pipeFds[1], &tick, 1) != 1)
                        _exit(3);
                }
            } catch (...) {
                // Any exception ends the child with 2.
                _exit(2);
            }
        }
        ::close(pipeFds[1]);
        // Kill after 5 to 59 ticks, from a seeded generator, so the rounds are the same on every
        // run.
        const int ticks = int(gen.bounded(5, 60));
        char tick = 0;
        int seen = 0;
        while (seen < ticks && read(pipeFds[0], &tick, 1) == 1)
            ++seen;
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ::close(pipeFds[0]);
        // The child must have reached the chosen count before being killed, which also shows it
        // did not stop on an error first.
        QCOMPARE(seen, ticks);

        const auto store = openParadoxStore(path);
        QVERIFY(store->rowCount() >= 20);
        for (int r = 0; r < store->rowCount(); ++r)
            QCOMPARE(store->value(r, 1).toString(), QStringLiteral("v%1").arg(store->value(r, 4).toInt()));
        PxlibTable px(path);
        // pxlib must count the same records and read all their values.
        QCOMPARE(px.recordCount(), store->rowCount());
        px.retrieveAll();
    }
}

void TestParadoxStore::insertsAndDeletesInPlace_data()
{
    QTest::addColumn<int>("keyFields");
    QTest::newRow("unkeyed") << 0;
    QTest::newRow("keyed") << 1;
}

// Inserts split full blocks and fill the free ones, deletes empty blocks into the free
// list; after every step both readers see the same records in the same order, the file
// is the same file and it grows only when no free block is left.
void TestParadoxStore::insertsAndDeletesInPlace()
{
    QFETCH(int, keyFields);
    QTemporaryDir dir;
    const QString path = dir.filePath("Estudiantes.DB");
    // 2 KB blocks of 95-byte records: 21 per block, 4 full blocks and one of 16.
    createParadoxTable(path, studentFields(), numberedStudents(100, 10), keyFields);
    // The file's inode, compared after every step.
    const qint64 inode = inodeOf(path);
    const auto store = openParadoxStore(path);
    QList<qint64> expected;
    for (int i = 1; i <= 100; ++i)
        expected.append(i * 10);
    // check compares both readers with 'expected' and confirms the file was neither replaced nor
    // left with a journal.
    const auto check = [&](const char *step) {
        const auto ours = ourRecords(path);
        QCOMPARE(ours.size(), expected.size());
        for (int r = 0; r < ours.size(); ++r)
            QVERIFY2(ours[r].first == expected[r], step);
        QVERIFY2(pxlibRecords(path) == ours, step);
        QCOMPARE(inodeOf(path), inode);
        QVERIFY(!QFile::exists(path + "-journal"));
    };
    // insertAt also checks that the record lands at the row asked for, keyed or not: the ids are
    // chosen so their key order matches the row.
    const auto insertAt = [&](int row, qint64 id) {
        const int at = store->insert(row, student(int(id), QStringLiteral("n%1").arg(id), 1, "A"));
        QCOMPARE(at, row);
        expected.insert(row, id);
    };
    const qint64 initialSize = QFileInfo(path).size();

    insertAt(45, 455); // into a full block in the middle: split, a block added
    check("middle");
    // One 2 KB block more than before: the split block's records now fill two.
    QCOMPARE(QFileInfo(path).size(), initialSize + 2048);
    insertAt(0, 5);
    check("front");
    // The last block holds 16 of 21, so this record needs no new block.
    insertAt(store->rowCount(), 5000);
    check("end");
    for (int i = 0; i < 20; ++i) { // a whole block's worth from the middle
        store->remove(60);
        expected.removeAt(60);
    }
    check("deletes");
    const qint64 grown = QFileInfo(path).size();
    const qint64 gap = expected[59]; // the ids the deletes left free follow it
    // Rows from 47 on hold id 10*(row-1), so 'gap' is 580 and the next remaining id 790; keys 581
    // to 605 sort between them and land at rows 60 to 84 in both modes.
    for (int i = 0; i < 25; ++i)
        insertAt(60 + i, gap + 1 + i);
    check("refill");
    QVERIFY2(QFileInfo(path).size() <= grown + 2048, "free blocks are used first");
    // Removing from the middle until none are left empties blocks one after another.
    while (store->rowCount() > 0) {
        store->remove(store->rowCount() / 2);
        expected.removeAt(expected.size() / 2);
    }
    check("emptied");
    insertAt(0, 7);
    check("again");
    // Even after emptying and inserting again the file stays within one block of its largest size.
    QVERIFY(QFileInfo(path).size() <= grown + 2048);
}

// A program that keeps the table open (its own descriptor, never reopened) writes
// through it before and after our insert and delete: every write of both is in the
// file, and each side reads the other's records.
void TestParadoxStore::programHoldingTheFileLosesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Estudiantes.DB");
    createParadoxTable(path, studentFields(), numberedStudents(40), 1);
    // A second descriptor opened here plays the other program; it is never reopened.
    const int other = ::open(QFile::encodeName(path).constData(), O_RDWR);
    QVERIFY(other >= 0);
    // The other program sets field 1 of the record with key 'id' through its descriptor.
    const auto otherWrites = [&](qint64 id, char letter) {
        // TableSnapshot, read through that descriptor, gives each row's byte offset in the file.
        const TableSnapshot s = TableSnapshot::read(other, path);
        for (int r = 0; r < s.rowCount(); ++r) {
            // The row holding 'id' is found with a freshly opened store, and its offset taken from
            // the snapshot.
            const auto store = openParadoxStore(path);
            if (store->value(r, 0).toLongLong() != id)
                continue;
            const char byte = letter;
            // Offset + 4 is the first byte of NEstudiante, just after the four-byte NumMatr, so
            // 'X' turns 'n3' into 'X3'.
            QCOMPARE(pwrite(other, &byte, 1, off_t(s.offsets[size_t(r)]) + 4), 1);
            return;
        }
        QFAIL("record not found through the other descriptor");
    };
    const auto otherCount = [&] { return TableSnapshot::read(other, path).rowCount(); };

    otherWrites(3, 'X');
    const auto store = openParadoxStore(path);
    // Key 3 is at row 2 of keys 1 to 40.
    QCOMPARE(store->value(2, 1), QVariant("X3"));
    // Key 1000 sorts last; removing row 0 drops key 1, so the table still holds 40 records.
    store->insert(0, student(1000, "nuevo", 1, "A"));
    store->remove(0); // the record with key 1
    // The held descriptor sees 40 rows after our changes, and the next write finds key 1000
    // through it, so the changes went into the file it has open.
    QCOMPARE(otherCount(), 40);
    // 'Y' over the start of 'nuevo' gives 'Yuevo'.
    otherWrites(1000, 'Y');
    otherWrites(21, 'Z');
    ::close(other);

    store->refresh();
    // After refresh key 3 is row 1, key 21 row 19 and key 1000 row 39, each with the other
    // program's letter.
    QCOMPARE(store->rowCount(), 40);
    QCOMPARE(store->value(1, 1), QVariant("X3"));
    QCOMPARE(store->value(19, 1), QVariant("Z21"));
    QCOMPARE(store->value(39, 1), QVariant("Yuevo"));
    QCOMPARE(pxlibRecords(path), ourRecords(path));
}

void TestParadoxStore::crashDuringChange_data()
{
    // exitAtSync is the sync at which the child ends; only ending at the last one, after the
    // journal is gone, finds the change made.
    QTest::addColumn<int>("exitAtSync");
    QTest::addColumn<bool>("changed");
    // The syncs of a change: the journal, the folder, the table, the index, the folder
    // after the journal was removed.
    QTest::newRow("journal written") << 1 << false;
    QTest::newRow("journal in the folder") << 2 << false;
    QTest::newRow("table written") << 3 << false;
    QTest::newRow("index written") << 4 << false;
    QTest::newRow("journal removed") << 5 << true;
}

// A writer that ends at any step of an insert leaves a table that the next open gives
// back whole: as before or with the record.
void TestParadoxStore::crashDuringChange()
{
    QFETCH(int, exitAtSync);
    QFETCH(bool, changed);
    QTemporaryDir dir;
    const QString path = dir.filePath("Estudiantes.DB");
    // 60 records fill two full blocks and part of a third; key 0 goes to the front of the first,
    // full block.
    createParadoxTable(path, studentFields(), numberedStudents(60), 1);
    const QByteArray table = readFile(path);
    const QByteArray index = readFile(dir.filePath("Estudiantes.PX"));
    const int status = inChild([&] {
        const auto store = openParadoxStore(path);
        // Set only in the child, so the parent's syncs are never affected.
        syncsBeforeExit = exitAtSync;
        store->insert(0, student(0, "n0", 1, "A")); // splits a full block
        // 1 is returned only if the insert finished without reaching the chosen sync, which fails
        // the status check.
        return 1;
    });
    QCOMPARE(status, 0);
    // Ending before the last sync leaves the journal behind.
    QCOMPARE(QFile::exists(path + "-journal"), exitAtSync < 5);

    // Opening finds the journal, puts the table back whole and removes it.
    const auto store = openParadoxStore(path);
    QVERIFY(!QFile::exists(path + "-journal"));
    QCOMPARE(store->rowCount(), changed ? 61 : 60);
    if (!changed) {
        // Put back byte for byte, table and index alike.
        QCOMPARE(readFile(path), table);
        QCOMPARE(readFile(dir.filePath("Estudiantes.PX")), index);
    }
    QCOMPARE(pxlibRecords(path), ourRecords(path));
}

// A journal cut short was written by a writer that had not changed the table yet.
void TestParadoxStore::incompleteJournalIsIgnored()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Estudiantes.DB");
    // Unkeyed, so there is no index.
    createParadoxTable(path, studentFields(), numberedStudents(60));
    QCOMPARE(inChild([&] {
                 const auto store = openParadoxStore(path);
                 // The child stops at its third sync in the middle of the remove, leaving a
                 // journal whose bytes the parent keeps as a sample.
                 syncsBeforeExit = 3;
                 store->remove(0);
                 return 1;
             }),
             0);
    const QByteArray journal = readFile(path + "-journal");
    // More than 100 bytes, so the halved cut below still leaves a real prefix.
    QVERIFY(journal.size() > 100);
    // With that journal present the next open still shows 60 records.
    QCOMPARE(openParadoxStore(path)->rowCount(), 60);
    const auto store = openParadoxStore(path);
    // Two removes with no journal present give the table that 'changed' holds, 58 records.
    store->remove(0);
    store->remove(0);
    const QByteArray changed = readFile(path);
    // Journals short by 1 byte, 8 bytes and half their size must each be dropped without touching
    // the table.
    for (const int cut : {1, 8, int(journal.size()) / 2}) {
        writeFile(path + "-journal", journal.left(journal.size() - cut));
        QCOMPARE(openParadoxStore(path)->rowCount(), 58);
        QCOMPARE(readFile(path), changed);
        QVERIFY(!QFile::exists(path + "-journal"));
    }

    // A journal that names a file outside the table's own is not followed, even when it
    // is otherwise complete: the table's name in it is replaced by a path elsewhere. It
    // is set aside under another name.
    const QByteArray name("Estudiantes.DB");
    const QByteArray outside("sub/Outside.DB");
    // The same length, so every offset in the journal stays where it was.
    QCOMPARE(outside.size(), name.size());
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    const QByteArray bystander(8000, 'b');
    writeFile(dir.filePath(outside), bystander);
    QByteArray elsewhere = journal;
    const qsizetype at = elsewhere.indexOf(name);
    QVERIFY(at > 0);
    elsewhere.replace(at, name.size(), outside);
    // The checksum is recomputed over everything but the last 20 bytes and written little-endian
    // at the eighth byte of that tail, so the only thing wrong with this journal is the name it
    // points to; only the first occurrence of the name is replaced.
    const qsizetype body = elsewhere.size() - 20;
    quint32 sum = 2166136261u;
    for (qsizetype i = 0; i < body; ++i)
        sum = (sum ^ quint8(elsewhere[i])) * 16777619u;
    for (int i = 0; i < 4; ++i)
        elsewhere[body + 8 + i] = char((sum >> (8 * i)) & 0xFF);
    writeFile(path + "-journal", elsewhere);
    QCOMPARE(openParadoxStore(path)->rowCount(), 58);
    QCOMPARE(readFile(path), changed);
    // The file the journal points to keeps its 8000 bytes.
    QCOMPARE(readFile(dir.filePath(outside)), bystander);
    QVERIFY(!QFile::exists(path + "-journal"));

    // Something other than a file in the journal's place does not stop the table from
    // being viewed, and is left alone.
    QCOMPARE(mkfifo(QFile::encodeName(path + "-journal").constData(), 0600), 0);
    const auto viewed = openParadoxStore(path);
    QCOMPARE(viewed->rowCount(), 58);
    // The store opens read only while the FIFO is there, and leaves it in place.
    QVERIFY(viewed->isReadOnly());
    QVERIFY(QFileInfo(path + "-journal").exists());
}

// Killed at random moments while inserting, deleting and changing keys, the writer
// leaves a table that both readers open, with the primary index, holding the records
// as they were before the operation it was in or after it, whole.
void TestParadoxStore::killedMoverLeavesWholeTable()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Estudiantes.DB");
    createParadoxTable(path, studentFields(), numberedStudents(60), 1);
    using Model = QMap<qint64, QByteArray>;
    // Operation 'i' on the records of 'model' (key order), the same in both processes.
    const auto operate = [](int i, Model &model, RecordStore *store) {
        const int count = int(model.size());
        const QList<qint64> keys = model.keys();
        // Inserts when i is a multiple of 3 or fewer than 20 records remain; otherwise removes or
        // changes the key of a row picked from i, so i = 4 with 60 records removes row 28.
        if (i % 3 == 0 || count < 20) {
            // New keys start at 1000000 and changed keys at 2000000, above the starting keys 1 to
            // 60.
            const qint64 key = 1000000 + i;
            // With a null store only the model changes; the parent uses that to replay the child's
            // operations.
            if (store)
                store->insert(0, student(int(key), QStringLiteral("n%1").arg(key), 1, "A"));
            model.insert(key, QStringLiteral("n%1").arg(key).toLatin1());
        } else if (i % 3 == 1) {
            const int row = (i * 7) % count;
            if (store)
                store->remove(row);
            model.remove(keys[row]);
        } else {
            const int row = (i * 13) % count;
            const qint64 key = 2000000 + i;
            if (store) {
                Record r = store->record(row);
                r[0] = int(key);
                store->update(row, r);
            }
            // The record keeps its name under its new key.
            model.insert(key, model.take(keys[row]));
        }
    };
    const auto modelOf = [](const QVector<QPair<qint64, QByteArray>> &records) {
        Model m;
        for (const auto &r : records)
            m.insert(r.first, r.second);
        return m;
    };
    QRandomGenerator gen(11);
    constexpr int Kills = 120;
    int interrupted = 0;
    qint64 compared = 0;
    for (int round = 0; round < Kills; ++round) {
        const Model start = modelOf(ourRecords(path));
        // Each round's operations start at round*1000, so their keys differ from those of earlier
        // rounds.
        const int first = round * 1000;
        int pipeFds[2];
        QCOMPARE(pipe(pipeFds), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            ::close(pipeFds[0]);
            try {
                const auto store = openParadoxStore(path);
                Model mine = start;
                for (int i = first;; ++i) {
                    // store.get() passes the owned store without giving up ownership.
                    operate(i, mine, store.get());
                    const char tick = 1;
                    if (write(pipeFds[1], &tick, 1) != 1)
                        _exit(3);
                }
            } catch (const Exception &e) {
                // The child's warning shows why it stopped; the parent then fails WIFSIGNALED.
                qWarning("the writer stopped: %s", e.what());
                _exit(2);
            } catch (...) {
                _exit(2);
            }
        }
        ::close(pipeFds[1]);
        // 0 to 5 ticks, then a random wait under 3 ms, so the kill can land inside an operation.
        const int ticks = int(gen.bounded(0, 6));
        char tick = 0;
        int seen = 0;
        while (seen < ticks && read(pipeFds[0], &tick, 1) == 1)
            ++seen;
        QThread::usleep(gen.bounded(3000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // Every operation the child finished wrote its tick before the next began.
        while (read(pipeFds[0], &tick, 1) == 1)
            ++seen;
        ::close(pipeFds[0]);
        // The child must have died of the kill, not exited on an error.
        QVERIFY2(WIFSIGNALED(status),
                 qPrintable(QStringLiteral("round %1: the writer exited with %2").arg(round).arg(WEXITSTATUS(status))));
        // Counts kills that left a journal, reported in the summary.
        interrupted += QFile::exists(path + "-journal") ? 1 : 0;

        // Replaying the counted operations gives the table before the next one; one more gives it
        // after, and 'found' must equal one of them.
        Model before = start;
        for (int i = first; i < first + seen; ++i)
            operate(i, before, nullptr);
        Model after = before; // the operation was whole but its tick not yet written
        operate(first + seen, after, nullptr);
        const auto ours = ourRecords(path);
        const Model found = modelOf(ours);
        QVERIFY2(found == before || found == after,
                 qPrintable(QStringLiteral("round %1: %2 records").arg(round).arg(found.size())));
        // pxlib, through the index, reads the same records in the same order.
        QCOMPARE(pxlibRecords(path), ours);
        compared += ours.size();
    }
    qInfo("%d kills, %d of them with a change in progress; %lld records compared in both readers", Kills, interrupted,
          compared);
}

// A last block that ends right after its records (the rest of the block is not in the
// file) is read whole, as pxlib reads it, and can be written; one byte less is refused.
void TestParadoxStore::partlyPresentLastBlock()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Estudiantes.DB");
    createParadoxTable(path, studentFields(), numberedStudents(45));
    const int recordSize = 95;                               // 21 records in a 2 KB block
    const qint64 end = 2048 + 2 * 2048 + 6 + 3 * recordSize; // the third block holds 3
    QVERIFY(QFileInfo(path).size() > end);
    // 'end' is 6435: the header block, two full blocks, the third block's 6-byte start and three
    // 95-byte records; the rest of that block is cut off.
    QFile::resize(path, end);
    QCOMPARE(ourRecords(path).size(), 45);
    QCOMPARE(pxlibRecords(path), ourRecords(path));
    const auto store = openParadoxStore(path);
    // Inserting into the partial block succeeds, and both readers then see 46 records.
    store->insert(45, student(46, "n46", 1, "A"));
    QCOMPARE(ourRecords(path).size(), 46);
    QCOMPARE(pxlibRecords(path), ourRecords(path));

    // 6529 bytes, one short of the 6530 the fourth record of that block needs, so opening is
    // refused as truncated.
    QVERIFY(QFile::resize(path, end + recordSize - 1));
    const QString error = errorOf([&] { openParadoxStore(path); });
    QVERIFY2(error.contains(path) && error.contains("truncated"), qPrintable(error + " " + path));
}

void TestParadoxStore::syncFailureAfterWrite_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("update") << "update";
    QTest::newRow("insert") << "insert";
    QTest::newRow("remove") << "remove";
}

// When the disk refuses to make a written change durable, the store knows what the file
// holds: the retry succeeds, without a conflict, and the change is there once.
void TestParadoxStore::syncFailureAfterWrite()
{
    QFETCH(QString, operation);
    QTemporaryDir dir;
    const QString path = dir.filePath("Estudiantes.DB");
    createParadoxTable(path, studentFields(), numberedStudents(30), 1);
    const auto store = openParadoxStore(path);
    Record changed = store->record(4);
    // The update changes IdFoto, field 3.
    changed[3] = QStringLiteral("nueva.jpg");
    const auto write = [&] {
        if (operation == "update")
            store->update(4, changed);
        else if (operation == "insert")
            store->insert(0, student(99, "n99", 1, "A"));
        else
            store->remove(4);
    };
    // Only the first sync of the first attempt fails.
    syncsToFail = 1;
    const QString error = errorOf(write);
    syncsToFail = 0;
    QVERIFY2(error.contains("Cannot write table") && error.contains(path), qPrintable(error));
    // The retry raises nothing, not even a conflict, though the first attempt's bytes may already
    // be in the file.
    QCOMPARE(errorOf(write), QString());
    const auto reopened = openParadoxStore(path);
    // 30 records, one more after an insert, one fewer after a remove.
    QCOMPARE(reopened->rowCount(), operation == "insert" ? 31 : operation == "remove" ? 29 : 30);
    if (operation == "update")
        QCOMPARE(reopened->value(4, 3), QVariant("nueva.jpg"));
    // No journal is left and both readers agree.
    QVERIFY(!QFile::exists(path + "-journal"));
    QCOMPARE(pxlibRecords(path), ourRecords(path));
}

// Another program gives the table a wider field while it is open here: no write uses
// the old layout; each names the table and says its structure changed, and a refresh
// takes the new structure.
void TestParadoxStore::restructuredTableRefusesWrites()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Estudiantes.DB");
    createParadoxTable(path, studentFields(), numberedStudents(39), 1);
    const auto store = openParadoxStore(path);
    QVector<FieldDef> wider = studentFields();
    // The table is created again at the same path with NEstudiante one byte wider, while the store
    // still has the old layout.
    wider[1].size = 41;
    createParadoxTable(path, wider, numberedStudents(39), 1);
    const QByteArray table = readFile(path);
    const QByteArray index = readFile(dir.filePath("Estudiantes.PX"));

    Record edited = store->record(3);
    edited[3] = QStringLiteral("x.jpg");
    // Four writes and a reread; each must throw TableStructureChanged.
    const QList<std::function<void()>> writes{
        [&] { store->update(3, edited); },
        [&] { store->insert(0, student(500, "n500", 1, "A")); },
        [&] { store->remove(5); },
        [&] {
            Record card = store->record(7);
            card[4] = 1;
            store->update(7, card);
        },
        [&] {
            bool reloaded = false;
            store->reread(3, &reloaded);
        },
    };
    // A write that returns fails the test.
    for (const auto &write : writes) {
        try {
            write();
            QFAIL("written");
        } catch (const TableStructureChanged &e) {
            QVERIFY2(e.message().contains(path) && e.message().contains("structure"), qPrintable(e.message()));
        }
    }
    // None of them touched the new table or its index.
    QCOMPARE(readFile(path), table);
    QCOMPARE(readFile(dir.filePath("Estudiantes.PX")), index);
    store->refresh();
    // After refresh the store has the new width and the same update goes through.
    QCOMPARE(store->fields()[1].size, 41);
    edited = store->record(3);
    edited[3] = QStringLiteral("x.jpg");
    store->update(3, edited);
    QCOMPARE(openParadoxStore(path)->value(3, 3), QVariant("x.jpg"));
}

// A header that another program damaged after the table was opened here stops every
// write, which names the file; the file keeps its bytes.
void TestParadoxStore::headerDamagedAfterOpenIsNeverWritten()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Estudiantes.DB");
    // 50 records take three blocks (21, 21 and 8).
    createParadoxTable(path, studentFields(), numberedStudents(50));
    const auto store = openParadoxStore(path);
    QByteArray damaged = readFile(path);
    damaged[0x10] = 2; // the last block is 3
    {
        // Written over the file in place, as another program would.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.write(damaged);
    }
    Record edited = store->record(30);
    edited[3] = QStringLiteral("x.jpg");
    const QList<std::function<void()>> writes{
        [&] { store->update(30, edited); },
        [&] { store->insert(0, student(500, "n500", 1, "A")); },
        [&] { store->remove(5); },
    };
    for (const auto &write : writes) {
        const QString error = errorOf(write);
        // Each write reports the broken chain and names the file.
        QVERIFY2(error.contains(path) && error.contains("the chain ends at block 3"), qPrintable(error));
    }
    QCOMPARE(readFile(path), damaged);
}

// An edit inside one record needs no journal: the record is written where it is and made
// durable with one fsync. A change that moves records journals it first.
void TestParadoxStore::editInPlaceIsOneSync()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Estudiantes.DB");
    createParadoxTable(path, studentFields(), numberedStudents(50), 1);
    const auto store = openParadoxStore(path);
    Record edited = store->record(30);
    edited[3] = QStringLiteral("x.jpg");
    // Reset just before each change so only its own syncs are counted.
    syncCalls = 0;
    store->update(30, edited);
    QCOMPARE(syncCalls, 1);
    syncCalls = 0;
    store->insert(0, student(0, "n0", 1, "A"));
    QCOMPARE(syncCalls, 5); // the journal, the folder, the table, the index, the folder
}

namespace {

void setModified(const QString &path, time_t when)
{
    // Access and modification times are both set to 'when'; changing them also sets the status
    // change time to now, which a later refresh can see.
    const timespec times[2] = {{when, 0}, {when, 0}};
    QCOMPARE(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

} // namespace

void TestParadoxStore::refreshReadsOnlyWhatChanged_data()
{
    // 'change' picks what happens between opening and refreshing; 'readsRecords' says whether the
    // refresh reads more than half the file.
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("readsRecords");
    QTest::addColumn<int>("seenCard"); // record 0's card number after the refresh
    QTest::newRow("nothing changed") << "none" << false << 0;
    QTest::newRow("modified just now") << "touch" << true << 0;
    QTest::newRow("another program's update") << "update" << true << 77;
    // A writer that leaves the header as it was and puts the date back: its status
    // change time still tells.
    QTest::newRow("bytes changed, date put back") << "behind" << true << 55;
    // Only header bytes change, so the records are read again but record 0's card stays blank.
    QTest::newRow("header changed, date put back") << "header" << true << 0;
}

void TestParadoxStore::refreshReadsOnlyWhatChanged()
{
    QFETCH(QString, change);
    QFETCH(bool, readsRecords);
    QFETCH(int, seenCard);
    QTemporaryDir dir;
    const QString path = dir.filePath("Estudiantes.DB");
    createParadoxTable(path, studentFields(), numberedStudents(500), 1);
    // The file's date is set an hour back before opening, so a later change shows in its date.
    const time_t anHourAgo = ::time(nullptr) - 3600;
    setModified(path, anHourAgo);
    const auto store = openParadoxStore(path);
    // Card numbers start blank.
    QCOMPARE(store->value(0, 4), QVariant());

    if (change == "touch") {
        setModified(path, ::time(nullptr));
    } else if (change == "update") {
        const auto other = openParadoxStore(path);
        Record r = other->record(0);
        r[4] = 77;
        other->update(0, r);
    } else if (change == "behind" || change == "header") {
        // The change another program makes, written over the file in place either to
        // the records alone or to the header alone.
        const QString copy = dir.filePath("copy.DB");
        // The change is made on a copy, then its differing bytes are copied into the original one
        // by one, in place.
        QVERIFY(QFile::copy(path, copy));
        const auto other = openParadoxStore(copy);
        Record r = other->record(0);
        r[4] = 55;
        other->update(0, r);
        const QByteArray before = readFile(path);
        const QByteArray after = readFile(copy);
        QCOMPARE(after.size(), before.size());
        // Header size from bytes 2 and 3, little-endian; the records come after it.
        const int headerSize = quint8(before[2]) | quint8(before[3]) << 8;
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // 'behind' copies the differences from the header's end to the file's end, 'header' those
        // before it.
        for (int i = change == "behind" ? headerSize : 0; i < (change == "behind" ? after.size() : headerSize); ++i) {
            if (after[i] != before[i]) {
                QVERIFY(file.seek(i));
                QCOMPARE(file.write(after.constData() + i, 1), 1);
            }
        }
        file.close();
        // The date is put back, so only the status change time shows the write.
        setModified(path, anHourAgo);
    }
    // Reading more than half the file's bytes counts as reading the records.
    const qint64 recordBytes = QFileInfo(path).size() / 2;
    bytesRead = 0;
    store->refresh();
    QCOMPARE(bytesRead > recordBytes, readsRecords);
    // seenCard 0 stands for a blank card.
    QCOMPARE(store->value(0, 4), seenCard ? QVariant(seenCard) : QVariant());
    // A second look right after reads nothing more only when the file's date can be
    // trusted.
    bytesRead = 0;
    store->refresh();
    // 'behind' and 'header' put the date an hour back, so the second refresh reads nothing more;
    // 'touch' and 'update' leave it at now and read the records again.
    QCOMPARE(bytesRead > recordBytes, change == "touch" || change == "update");
}

QTEST_GUILESS_MAIN(CatchingTest<TestParadoxStore>)
#include "tst_paradoxstore.moc"
