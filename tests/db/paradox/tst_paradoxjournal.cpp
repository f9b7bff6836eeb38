// The rollback journal of a change that moves records, against the other programs that
// share the table and know nothing of it: a change cut short at any step is undone only
// while the files hold nothing but its own bytes; a journal that is not one, or a file of
// the table that leads elsewhere, is refused by name and never followed.
#include "base/exception.h"
#include "base/operatornotice.h"
#include "catchingtest.h"
#include "db/paradox/dbtrace.h"
#include "db/paradox/journal.h"
#include "db/paradox/paradoxstore.h"
#include "db/paradox/tablecheck.h"
#include "db/paradox/tablesnapshot.h"
#include "pxlibtable.h"
#include "testdata.h"

#include <QtTest>

#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The library's writes, syncs and removals as a test steers them: the process ends (as a
// kill would) at a given sync, at a given write (after half of it, when torn), at the
// first write to a given file, or when the journal is about to be removed.
namespace {
int syncsBeforeExit = 0;
int writesBeforeExit = 0;
bool tearLastWrite = false;
ino_t exitAtWriteTo = 0;
bool exitAtJournalRemoval = false;
} // namespace

extern "C" int fsync(int fd)
{
    using Real = int (*)(int);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "fsync"));
    if (syncsBeforeExit > 0 && --syncsBeforeExit == 0)
        _exit(0);
    return real(fd);
}

extern "C" ssize_t pwrite(int fd, const void *buffer, size_t count, off_t offset)
{
    using Real = ssize_t (*)(int, const void *, size_t, off_t);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "pwrite"));
    if (exitAtWriteTo != 0) {
        struct stat st {};
        if (fstat(fd, &st) == 0 && st.st_ino == exitAtWriteTo)
            _exit(0);
    }
    if (writesBeforeExit > 0 && --writesBeforeExit == 0) {
        if (tearLastWrite)
            real(fd, buffer, count / 2, offset);
        _exit(0);
    }
    return real(fd, buffer, count, offset);
}

extern "C" int unlink(const char *path)
{
    using Real = int (*)(const char *);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "unlink"));
    if (exitAtJournalRemoval && QByteArray(path).endsWith("-journal"))
        _exit(0);
    return real(path);
}

namespace {

constexpr int HeaderSize = 2048;
constexpr int BlockSize = 2048;
constexpr int RecordSize = 95; // 21 records in a block
constexpr int IdFotoAt = 54;

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QVector<FieldDef> studentFields()
{
    return {{"NumMatr", FieldType::Long, 4},     {"NEstudiante", FieldType::Alpha, 40},
            {"Situacion", FieldType::Alpha, 10}, {"IdFoto", FieldType::Alpha, 30},
            {"NumCarnet", FieldType::Long, 4},   {"IGrado", FieldType::Short, 2},
            {"IGrupo", FieldType::Alpha, 5}};
}

Record student(int matr)
{
    return {matr,
            QStringLiteral("n%1").arg(matr),
            QStringLiteral("Activo"),
            QStringLiteral("f%1.jpg").arg(matr),
            QVariant(),
            1,
            QStringLiteral("A")};
}

QVector<Record> students(int count)
{
    QVector<Record> rows;
    for (int i = 1; i <= count; ++i)
        rows.append(student(i));
    return rows;
}

// A keyed table of 60 records in blocks 1 to 3 (21, 21, 18) with its index.
QString makeTable(const QTemporaryDir &dir)
{
    const QString path = dir.filePath("Estudiantes.DB");
    createParadoxTable(path, studentFields(), students(60), 1);
    return path;
}

int inChild(const std::function<void()> &child)
{
    const pid_t pid = fork();
    if (pid == 0) {
        try {
            child();
        } catch (...) {
        }
        _exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ino_t inodeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// The place of the IdFoto of record 'row' of data block 'block' in the file.
qint64 idFotoOffset(int block, int row)
{
    return HeaderSize + qint64(block - 1) * BlockSize + 6 + qint64(row) * RecordSize + IdFotoAt;
}

// What an old program does that edits a photo name in place: the field's bytes written
// where the record lies, nothing else.
QByteArray coUserEdit(const QString &path, qint64 at)
{
    QByteArray value("otro.jpg");
    value.append(QByteArray(30 - value.size(), '\0'));
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(at) || f.write(value) != value.size())
        return {};
    return value;
}

// The table's records as pxlib reads them through the index, and as our reader does.
bool readersAgree(const QString &path)
{
    PxlibTable px(path);
    px.usePrimaryIndex(QFileInfo(path).path() + "/Estudiantes.PX");
    const auto store = openParadoxStore(path);
    if (px.recordCount() != store->rowCount())
        return false;
    for (int r = 0; r < store->rowCount(); ++r) {
        if (px.record(r)[0].toLongLong() != store->value(r, 0).toLongLong())
            return false;
    }
    return true;
}

QStringList setAsideJournals(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList({"Estudiantes.DB-journal-*"}, QDir::Files);
}

// Collects what the library tells the operator while it lives.
class Notices {
public:
    Notices()
    {
        m_previous = OperatorNotice::setReporter([this](const QString &m) { m_told.append(m); });
    }
    ~Notices() { OperatorNotice::setReporter(m_previous); }
    const QStringList &told() const { return m_told; }

private:
    QStringList m_told;
    OperatorNotice::Reporter m_previous;
};

} // namespace

class TestParadoxJournal : public QObject {
    Q_OBJECT
private slots:
    void killAgainstCoUser_data();
    void killAgainstCoUser();
    void coUserRewritesEveryRecordAfterDelete();
    void recoveryLeavesATraceLine_data();
    void recoveryLeavesATraceLine();
    void oldFormatJournal();
    void damagedJournalIsNotUsed_data();
    void damagedJournalIsNotUsed();
    void journalRefused_data();
    void journalRefused();
    void hugeJournalIsNotRead();
    void oddThingInJournalPlace_data();
    void oddThingInJournalPlace();
    void readOnlyFolderWithJournal();
    void companionLinksRefused_data();
    void companionLinksRefused();
    void checkAndRepair();
};

void TestParadoxJournal::killAgainstCoUser_data()
{
    QTest::addColumn<bool>("remove");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("coUser");
    for (const bool remove : {false, true}) {
        for (const char *step :
             {"journal synced", "table write torn", "table written", "table synced", "index synced"}) {
            for (const char *coUser : {"none", "changed block", "other block"})
                QTest::addRow("%s, %s, co-user: %s", remove ? "delete" : "insert", step, coUser)
                    << remove << QString(step) << QString(coUser);
        }
    }
}

// The writer is killed at one step of an insert at the front (which splits block 1) or of
// a delete of the first record (which rewrites block 1); an old program then edits a
// photo name in place, in block 1 or in block 3, or nobody does. The next opening undoes
// the change only when nobody wrote where it did; otherwise it leaves the table as the
// other program left it, keeps the journal aside, makes the index agree and says so once.
void TestParadoxJournal::killAgainstCoUser()
{
    QFETCH(bool, remove);
    QFETCH(QString, step);
    QFETCH(QString, coUser);
    QTemporaryDir dir;
    const QString path = makeTable(dir);
    const QString indexPath = dir.filePath("Estudiantes.PX");
    const QByteArray table = readFile(path);
    const QByteArray index = readFile(indexPath);
    const ino_t indexInode = inodeOf(indexPath);

    QCOMPARE(inChild([&] {
                 const auto store = openParadoxStore(path);
                 // Writes: the journal, the header, block 1, ...; syncs: the journal, the
                 // folder, the table, the index, the folder.
                 if (step == "journal synced") {
                     syncsBeforeExit = 2;
                 } else if (step == "table write torn") {
                     writesBeforeExit = 3;
                     tearLastWrite = true;
                 } else if (step == "table written") {
                     exitAtWriteTo = indexInode;
                 } else if (step == "table synced") {
                     syncsBeforeExit = 4;
                 } else {
                     exitAtJournalRemoval = true;
                 }
                 if (remove)
                     store->remove(0);
                 else
                     store->insert(0, student(0));
             }),
             0);
    QVERIFY(QFile::exists(path + "-journal"));

    qint64 editAt = -1;
    QByteArray edit;
    if (coUser != "none") {
        editAt = idFotoOffset(coUser == "changed block" ? 1 : 3, 5);
        edit = coUserEdit(path, editAt);
        QVERIFY(!edit.isEmpty());
    }

    Notices notices;
    QString failure;
    std::unique_ptr<RecordStore> store;
    try {
        store = openParadoxStore(path);
    } catch (const Exception &e) {
        failure = e.message();
    }
    QVERIFY(!QFile::exists(path + "-journal"));
    const QByteArray now = readFile(path);
    if (coUser == "changed block") {
        // Nothing undone: the other program's bytes are there, the journal is kept aside
        // and the operator is told once.
        QCOMPARE(now.mid(editAt, edit.size()), edit);
        QCOMPARE(setAsideJournals(dir).size(), 1);
        QCOMPARE(notices.told().size(), 1);
        QVERIFY2(notices.told().first().contains("another program"), qPrintable(notices.told().first()));
        if (step != "table write torn") {
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            const bool changed = step != "journal synced";
            QCOMPARE(store->rowCount(), changed ? (remove ? 59 : 61) : 60);
            QVERIFY(readersAgree(path));
        }
        qInfo("not undone, journal kept aside, told once; the table %s",
              store ? qPrintable(QStringLiteral("holds %1 records, index agrees").arg(store->rowCount()))
                    : qPrintable(QStringLiteral("does not open: ") + failure));
        return;
    }
    // Undone: the table and the index as they were, with the other program's edit.
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QByteArray expected = table;
    if (editAt >= 0)
        expected.replace(editAt, edit.size(), edit);
    QCOMPARE(now, expected);
    QCOMPARE(readFile(indexPath), index);
    QVERIFY(setAsideJournals(dir).isEmpty());
    QCOMPARE(notices.told(), QStringList());
    QCOMPARE(store->rowCount(), 60);
    QVERIFY(readersAgree(path));
    qInfo("undone: the table and the index as before%s", editAt >= 0 ? ", with the other program's edit" : "");
}

void TestParadoxJournal::recoveryLeavesATraceLine_data()
{
    QTest::addColumn<bool>("coUserWrote");
    QTest::addColumn<QString>("line");
    QTest::newRow("rolled back") << false << QStringLiteral(R"(^journal \S+-journal rolled back: )");
    QTest::newRow("set aside") << true << QStringLiteral(R"(^journal \S+-journal set aside as \S+-journal-\d{8}-)");
}

// The trace of the storage is off unless asked for; asked for, a journal undone or kept
// aside at the opening leaves its line.
void TestParadoxJournal::recoveryLeavesATraceLine()
{
    QFETCH(bool, coUserWrote);
    QFETCH(QString, line);
    QTemporaryDir dir;
    const QString path = makeTable(dir);
    QCOMPARE(inChild([&] {
                 const auto store = openParadoxStore(path);
                 syncsBeforeExit = 4;
                 store->insert(0, student(0));
             }),
             0);
    if (coUserWrote)
        QVERIFY(!coUserEdit(path, idFotoOffset(1, 5)).isEmpty());

    QVERIFY(!dbTrace().isInfoEnabled());
    QLoggingCategory::setFilterRules(QStringLiteral("tolvex.db.info=true"));
    const auto rulesBack = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(line));
    const Notices notices;
    const auto store = openParadoxStore(path);
    QCOMPARE(store->rowCount(), coUserWrote ? 61 : 60);
}

// Killed right after the table's sync of a delete on a keyed table; an old program then
// rewrites the photo name of every record in place. After the next opening every rewrite
// is there, the table holds the records after the delete, and the index counts every
// block's records right.
void TestParadoxJournal::coUserRewritesEveryRecordAfterDelete()
{
    QTemporaryDir dir;
    const QString path = makeTable(dir);
    QCOMPARE(inChild([&] {
                 const auto store = openParadoxStore(path);
                 syncsBeforeExit = 4;
                 store->remove(30);
             }),
             0);
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
        const TableSnapshot s = TableSnapshot::read(fd, path);
        for (int r = 0; r < s.rowCount(); ++r) {
            const QByteArray name = QStringLiteral("nuevo%1.jpg").arg(r).toLatin1().leftJustified(30, '\0');
            QCOMPARE(pwrite(fd, name.constData(), 30, off_t(s.offsets[size_t(r)]) + IdFotoAt), 30);
        }
        ::close(fd);
    }
    Notices notices;
    const auto store = openParadoxStore(path);
    QCOMPARE(store->rowCount(), 59);
    for (int r = 0; r < 59; ++r)
        QCOMPARE(store->value(r, 3).toString(), QStringLiteral("nuevo%1.jpg").arg(r));
    QCOMPARE(notices.told().size(), 1);
    QVERIFY(readersAgree(path));
    QVERIFY(checkParadoxTable(path).sound);
}

// A journal of the earlier format holds only the old bytes: it cannot tell another
// program's writes from the change's own. It is undone only when the table does not read
// whole without it; a table that reads whole is left as it is, and told.
void TestParadoxJournal::oldFormatJournal()
{
    QTemporaryDir dir;
    const QString path = makeTable(dir);
    const QByteArray table = readFile(path);
    // The old format: the header's 2 KB as they were, for a change that wrote only there.
    const auto oldJournal = [&](const QByteArray &before) {
        QByteArray j("TVXJRNL1");
        const auto le = [&j](quint64 v, int n) {
            for (int i = 0; i < n; ++i)
                j.append(char((v >> (8 * i)) & 0xFF));
        };
        le(1, 4);
        le(14, 2);
        j.append("Estudiantes.DB");
        le(quint64(before.size()), 8);
        le(1, 4);
        le(0, 8);
        le(HeaderSize, 4);
        j.append(before.left(HeaderSize));
        const qsizetype body = j.size();
        le(quint64(body), 8);
        quint32 sum = 2166136261u;
        for (qsizetype i = 0; i < body; ++i)
            sum = (sum ^ quint8(j[i])) * 16777619u;
        le(sum, 4);
        j.append(QByteArray("COMMIT\0\0", 8));
        return j;
    };

    // The header half-written: the table does not read, and the old bytes make it whole.
    QByteArray damaged = table;
    damaged[0x06] = char(99); // 99 records counted
    writeFile(path, damaged);
    writeFile(path + "-journal", oldJournal(table));
    {
        Notices notices;
        QCOMPARE(openParadoxStore(path)->rowCount(), 60);
        QCOMPARE(readFile(path), table);
        QVERIFY(notices.told().isEmpty());
    }
    QVERIFY(!QFile::exists(path + "-journal"));

    // The table reads whole as it is (another program changed a record): left so.
    QByteArray edited = table;
    edited.replace(idFotoOffset(1, 0), 8, "otro.jpg");
    edited[0x2D] = char(edited[0x2D] + 1); // its change counter
    writeFile(path, edited);
    writeFile(path + "-journal", oldJournal(table));
    Notices notices;
    QCOMPARE(openParadoxStore(path)->value(0, 3), QVariant("otro.jpg"));
    QCOMPARE(readFile(path), edited);
    QCOMPARE(notices.told().size(), 1);
    QVERIFY(notices.told().first().contains("earlier version"));
    QCOMPARE(setAsideJournals(dir).size(), 1);
}

void TestParadoxJournal::damagedJournalIsNotUsed_data()
{
    QTest::addColumn<int>("fromEnd"); // the byte flipped, counted back from the end; 0 for none
    QTest::newRow("intact") << 0;
    QTest::newRow("a byte of the old bytes") << 400;
    QTest::newRow("a byte of the body's length") << 20;
    QTest::newRow("a byte of the checksum") << 10;
    QTest::newRow("a byte of the commit mark") << 1;
}

// The journal of a delete interrupted after the table's sync, as the program wrote it,
// with one of its bytes flipped: it does not match its checksum, so it is dropped as cut
// short, and the table is left as the interrupted change left it. Intact, it is undone.
void TestParadoxJournal::damagedJournalIsNotUsed()
{
    QFETCH(int, fromEnd);
    QTemporaryDir dir;
    const QString path = makeTable(dir);
    QCOMPARE(inChild([&] {
                 const auto store = openParadoxStore(path);
                 syncsBeforeExit = 4;
                 store->remove(0);
             }),
             0);
    QByteArray journal = readFile(path + "-journal");
    QVERIFY(journal.size() > 400);
    if (fromEnd > 0) {
        journal[journal.size() - fromEnd] = char(journal[journal.size() - fromEnd] ^ 0x01);
        writeFile(path + "-journal", journal);
    }
    const auto finding = journal::examine(path, dir.filePath("Estudiantes.PX"), QStringLiteral("Estudiantes"));
    QCOMPARE(finding.kind, fromEnd > 0 ? journal::Finding::Incomplete : journal::Finding::Undo);
    const Notices notices;
    QCOMPARE(openParadoxStore(path)->rowCount(), fromEnd > 0 ? 59 : 60);
    QVERIFY(!QFile::exists(path + "-journal"));
}

void TestParadoxJournal::journalRefused_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("truncates the table to nothing") << "truncate";
    QTest::newRow("grows the table to a terabyte") << "grow";
    QTest::newRow("not a journal at all") << "garbage";
}

// A planted journal, well-formed but for a change that no change of a table makes, is
// refused and set aside with a message; the table keeps its bytes and opens.
void TestParadoxJournal::journalRefused()
{
    QFETCH(QString, change);
    QTemporaryDir dir;
    const QString path = makeTable(dir);
    // A real journal of a delete, taken as the writer was killed after the index's sync.
    QCOMPARE(inChild([&] {
                 const auto store = openParadoxStore(path);
                 exitAtJournalRemoval = true;
                 store->remove(0);
             }),
             0);
    QByteArray journal = readFile(path + "-journal");
    QVERIFY(journal.startsWith("TVXJRNL2"));
    QCOMPARE(openParadoxStore(path)->rowCount(), 60);
    const QByteArray table = readFile(path);
    // The table's entry: its name, then its sizes before and after.
    const qsizetype sizes = journal.indexOf("Estudiantes.DB") + 14;
    const auto putLe64 = [&](qsizetype at, quint64 v) {
        for (int i = 0; i < 8; ++i)
            journal[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    if (change == "truncate") {
        putLe64(sizes, 0);
    } else if (change == "grow") {
        putLe64(sizes, quint64(1) << 40);
    } else {
        journal = QByteArray(4000, 'x');
    }
    if (change != "garbage") {
        const qsizetype body = journal.size() - 20;
        const quint32 sum = journal::checksum(journal.constData(), body);
        for (int i = 0; i < 4; ++i)
            journal[body + 8 + i] = char((sum >> (8 * i)) & 0xFF);
    }
    writeFile(path + "-journal", journal);

    Notices notices;
    QCOMPARE(openParadoxStore(path)->rowCount(), 60);
    QCOMPARE(readFile(path), table);
    QCOMPARE(notices.told().size(), 1);
    QVERIFY2(notices.told().first().contains(path + "-journal") &&
                 notices.told().first().contains("does not describe a change"),
             qPrintable(notices.told().first()));
    QCOMPARE(setAsideJournals(dir).size(), 1);
    QVERIFY(!QFile::exists(path + "-journal"));
}

// A journal larger than the table and its index together is not read: set aside at once,
// whatever its size.
void TestParadoxJournal::hugeJournalIsNotRead()
{
    QTemporaryDir dir;
    const QString path = makeTable(dir);
    QFile journal(path + "-journal");
    QVERIFY(journal.open(QIODevice::WriteOnly));
    QVERIFY(journal.resize(qint64(8) << 30)); // sparse
    journal.close();
    Notices notices;
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(openParadoxStore(path)->rowCount(), 60);
    QVERIFY(timer.elapsed() < 5000);
    QCOMPARE(notices.told().size(), 1);
    QVERIFY(notices.told().first().contains("more than the table and its index hold"));
    QCOMPARE(setAsideJournals(dir).size(), 1);
}

void TestParadoxJournal::oddThingInJournalPlace_data()
{
    QTest::addColumn<QString>("odd");
    QTest::newRow("dangling link") << "dangling";
    QTest::newRow("link to a file outside") << "outside";
    QTest::newRow("folder") << "folder";
    QTest::newRow("link to /dev/zero") << "device";
}

// Something other than a regular file where the journal goes is never followed, written
// or removed: the table opens for viewing, the operator is told once by name, and a
// write is refused before anything is written.
void TestParadoxJournal::oddThingInJournalPlace()
{
    QFETCH(QString, odd);
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString path = makeTable(dir);
    const QString journal = path + "-journal";
    const QString outside = elsewhere.filePath("victim");
    if (odd == "dangling") {
        QCOMPARE(symlink(QFile::encodeName(outside).constData(), QFile::encodeName(journal).constData()), 0);
    } else if (odd == "outside") {
        writeFile(outside, "keep");
        QCOMPARE(symlink(QFile::encodeName(outside).constData(), QFile::encodeName(journal).constData()), 0);
    } else if (odd == "folder") {
        QVERIFY(QDir().mkdir(journal));
    } else {
        QCOMPARE(symlink("/dev/zero", QFile::encodeName(journal).constData()), 0);
    }
    const QByteArray table = readFile(path);
    Notices notices;
    const auto store = openParadoxStore(path);
    QCOMPARE(store->rowCount(), 60);
    QVERIFY(store->isReadOnly());
    QCOMPARE(notices.told().size(), 1);
    QVERIFY2(notices.told().first().contains(journal), qPrintable(notices.told().first()));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, store->insert(0, student(0)));
    QCOMPARE(readFile(path), table);
    QCOMPARE(notices.told().size(), 1);
    if (odd == "dangling")
        QVERIFY(!QFileInfo::exists(outside));
    if (odd == "outside")
        QCOMPARE(readFile(outside), QByteArray("keep"));
    QVERIFY(QFileInfo(journal).isSymLink() || QFileInfo(journal).isDir());
}

// A leftover journal in a folder that cannot be written: the table opens for viewing,
// and the operator learns that the change can be undone only where it can be written.
void TestParadoxJournal::readOnlyFolderWithJournal()
{
    QTemporaryDir dir;
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                  QFile::ReadOther | QFile::ExeOther));
    const QString path = makeTable(dir);
    QCOMPARE(inChild([&] {
                 const auto store = openParadoxStore(path);
                 syncsBeforeExit = 4;
                 store->insert(0, student(0));
             }),
             0);
    const QByteArray interrupted = readFile(path);
    // The folder is the owner's; the check runs as a user who may read it but not write
    // to it (root writes anywhere).
    const passwd *nobody = getpwnam("nobody");
    QVERIFY(nobody);
    const int status = inChild([&] {
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0))
            _exit(10);
        Notices notices;
        const auto store = openParadoxStore(path);
        if (!store->isReadOnly() || store->rowCount() != 61)
            _exit(11);
        if (notices.told().size() != 1 || !notices.told().first().contains("can be undone only where"))
            _exit(12);
        _exit(0);
    });
    QCOMPARE(status, 0);
    QCOMPARE(readFile(path), interrupted);
    QVERIFY(QFile::exists(path + "-journal"));
    // Where the folder can be written, the change is undone.
    QCOMPARE(openParadoxStore(path)->rowCount(), 60);
}

void TestParadoxJournal::companionLinksRefused_data()
{
    QTest::addColumn<bool>("index");
    QTest::addColumn<QString>("target");
    QTest::newRow("index linked outside") << true << "outside";
    QTest::newRow("index linked to /dev/zero") << true << "/dev/zero";
    QTest::newRow("index a FIFO") << true << "fifo";
    QTest::newRow("blob file a FIFO") << false << "fifo";
    QTest::newRow("blob file linked outside") << false << "outside";
}

// An index or blob file that leads out of the tables' folder or is not a regular file is
// refused, naming it, before anything is written; nothing stays behind that would stop
// the next opening.
void TestParadoxJournal::companionLinksRefused()
{
    QFETCH(bool, index);
    QFETCH(QString, target);
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    QString path;
    QString companion;
    if (index) {
        path = makeTable(dir);
        companion = dir.filePath("Estudiantes.PX");
    } else {
        // A real table with memo values in its blob file.
        path = dir.filePath("biolife.db");
        companion = dir.filePath("biolife.mb");
        QVERIFY(QFile::copy(TestData::paradoxTable("biolife.db"), path));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    }
    const QString outside = elsewhere.filePath("victim");
    writeFile(outside, index ? readFile(companion) : readFile(TestData::paradoxTable("biolife.mb")));
    const QByteArray victim = readFile(outside);
    QFile::remove(companion);
    if (target == "fifo")
        QCOMPARE(mkfifo(QFile::encodeName(companion).constData(), 0600), 0);
    else
        QCOMPARE(symlink(QFile::encodeName(target == "outside" ? outside : target).constData(),
                         QFile::encodeName(companion).constData()),
                 0);
    const QByteArray table = readFile(path);

    const auto store = openParadoxStore(path);
    const int rows = store->rowCount();
    QString error;
    try {
        if (index)
            store->insert(0, student(0));
        else
            store->value(0, store->fieldIndex("Notes"));
    } catch (const EDatabaseError &e) {
        error = e.message();
    }
    QVERIFY2(error.contains(companion), qPrintable(error));
    QCOMPARE(readFile(path), table);
    QCOMPARE(readFile(outside), victim);
    QVERIFY(!QFile::exists(path + "-journal"));
    QCOMPARE(openParadoxStore(path)->rowCount(), rows);
}

// --check reads only and tells an index that disagrees and a journal that waits; --repair
// deals with both as the next opening would.
void TestParadoxJournal::checkAndRepair()
{
    QTemporaryDir dir;
    const QString path = makeTable(dir);
    const QString indexPath = dir.filePath("Estudiantes.PX");
    QVERIFY(checkParadoxTable(path).sound);

    // The index of 59 records beside a table of 60.
    {
        QTemporaryDir other;
        const QString smaller = other.filePath("Estudiantes.DB");
        createParadoxTable(smaller, studentFields(), students(59), 1);
        writeFile(indexPath, readFile(other.filePath("Estudiantes.PX")));
    }
    const QByteArray stale = readFile(indexPath);
    TableCheck check = checkParadoxTable(path);
    QVERIFY(!check.sound);
    QVERIFY2(check.lines.join('\n').contains("does not agree"), qPrintable(check.lines.join('\n')));
    QCOMPARE(readFile(indexPath), stale);
    check = repairParadoxTable(path);
    QVERIFY2(check.sound, qPrintable(check.lines.join('\n')));
    QVERIFY(check.lines.join('\n').contains("written anew"));
    QVERIFY(readersAgree(path));

    // A journal left by a kill after the table's sync of an insert.
    const QByteArray table = readFile(path);
    QCOMPARE(inChild([&] {
                 const auto store = openParadoxStore(path);
                 syncsBeforeExit = 4;
                 store->insert(0, student(0));
             }),
             0);
    const QByteArray interrupted = readFile(path);
    check = checkParadoxTable(path);
    QVERIFY(!check.sound);
    QVERIFY2(check.lines.join('\n').contains("--repair undoes"), qPrintable(check.lines.join('\n')));
    QCOMPARE(readFile(path), interrupted);
    QVERIFY(QFile::exists(path + "-journal"));
    check = repairParadoxTable(path);
    QVERIFY2(check.sound, qPrintable(check.lines.join('\n')));
    QCOMPARE(readFile(path), table);
    QVERIFY(!QFile::exists(path + "-journal"));
}

QTEST_GUILESS_MAIN(CatchingTest<TestParadoxJournal>)
#include "tst_paradoxjournal.moc"
