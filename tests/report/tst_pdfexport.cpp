// The card sheet written to a PDF file: the file appears only when it is whole, and a
// failure of the layout or of the disk leaves an existing file as it was and nothing
// half-written beside it.
#include "cardfixture.h"
#include "catchingtest.h"
#include "smalldisk.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Tests exportPdf on a report set up by CardFixture. The PDF target must be replaced only by a
// complete file. When the layout fails, a file size limit is hit or the disk is full, the target
// must stay as it was, with no file named cards.pdf* left beside it. FileSizeLimit and SmallDisk
// cause the write failures, makeOddTarget puts things that are not regular files at the target,
// and previousPdf marks a target that existed before. Exporting over a file the program reads is
// refused even when only the letter case differs.
const QByteArray previousPdf = "the previous card sheet";

// Returns an empty array when the file cannot be opened, so a missing file reads as empty.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Aborts the test run on failure, so a broken set-up is not mistaken for the behaviour under test.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Files above the limit cannot grow while the object lives: writes beyond it fail.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored, so a write past the limit fails with an error ("File too large") instead
    // of killing the process. Only the soft limit is changed; the hard limit is kept.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Puts back both the old limit and the old signal handler.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

// What stands at an export's target instead of a regular file.
enum class OddTarget { Device, Fifo, Folder, Socket };

// Makes it at 'path'; false when this process may not (a device needs the superuser).
bool makeOddTarget(const QString &path, OddTarget kind)
{
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case OddTarget::Device:
        // The device that /dev/full is: every write to it fails with a full disk.
        return ::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 7)) == 0;
    case OddTarget::Fifo:
        return ::mkfifo(name.constData(), 0666) == 0;
    case OddTarget::Folder:
        return QDir().mkdir(path);
    case OddTarget::Socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path must also hold the terminating zero, which the zeroed address supplies; a
        // longer path cannot be bound, and the caller skips the test.
        if (size_t(name.size()) >= sizeof(address.sun_path))
            return false;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // bind creates the socket file in the folder; the file stays after the descriptor is
        // closed.
        const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
        if (fd >= 0)
            ::close(fd);
        return bound;
    }
    }
    return false;
}

mode_t kindAt(const QString &path)
{
    struct stat st {};
    // lstat does not follow links and keeps only the file-type bits; it returns 0 when nothing is
    // at the path.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

} // namespace

Q_DECLARE_METATYPE(OddTarget)

class TestPdfExport : public QObject {
    Q_OBJECT
private slots:
    void replacesTheTargetWhenComplete();
    void failureKeepsTheTarget_data();
    void failureKeepsTheTarget();
    void oddTargetRefused_data();
    void oddTargetRefused();
    void protectedNamesInAnyCase_data();
    void protectedNamesInAnyCase();
};

void TestPdfExport::replacesTheTargetWhenComplete()
{
    CardFixture f;
    f.setUp(12);
    const QString pdf = f.dir.filePath(QStringLiteral("cards.pdf"));
    writeFile(pdf, previousPdf);
    // Writes over the file holding previousPdf.
    f.report.exportPdf(pdf);
    const QByteArray written = contentsOf(pdf);
    QVERIFY(written.startsWith("%PDF-"));
    QVERIFY(written.trimmed().endsWith("%%EOF"));
    // A page object ends with a newline, a carriage return or a space after "/Type /Page", which
    // leaves out "/Type /Pages". Twelve cards must give three pages.
    QCOMPARE(written.count("/Type /Page\n") + written.count("/Type /Page\r") + written.count("/Type /Page "), 3);
    // Only the target is left, with no temporary or backup file beside it.
    QCOMPARE(QDir(f.dir.path()).entryList({QStringLiteral("cards.pdf*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("cards.pdf")});
}

void TestPdfExport::failureKeepsTheTarget_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<QString>("reason"); // what a failed write says after the file's name

    // Each failure has the reason a failed write adds to its message; the layout failure has none,
    // because its message is not checked.
    const QList<std::pair<const char *, const char *>> failures{{"layout fails after some pages", ""},
                                                                {"file size limit", "File too large"},
                                                                {"full disk", "No space left on device"}};
    // Each failure gets two rows, one with no file at the target and one with an existing file.
    for (const auto &[failure, reason] : failures) {
        QTest::addRow("%s, new target", failure)
            << QString::fromLatin1(failure) << false << QString::fromLatin1(reason);
        QTest::addRow("%s, existing target", failure)
            << QString::fromLatin1(failure) << true << QString::fromLatin1(reason);
    }
}

void TestPdfExport::failureKeepsTheTarget()
{
    QFETCH(QString, failure);
    QFETCH(bool, targetExists);
    QFETCH(QString, reason);

    CardFixture f;
    f.setUp(0);
    // setUp(0) starts with no rows; the 400 rows set here make the PDF large enough to meet the
    // size limit or fill the small disk.
    QList<FakeDataSet::Row> rows = FakeDataSet::students(400);
    std::unique_ptr<SmallDisk> disk;
    std::unique_ptr<FileSizeLimit> limit;
    QString folder = f.dir.path();
    if (failure.startsWith(QLatin1String("layout"))) {
        // The 31st row is replaced by one that holds only NEstudiante, so the layout fails partway
        // through, after some pages are done.
        rows[30] = {{QStringLiteral("NEstudiante"), QStringLiteral("Sin documento")}};
    } else if (failure == QLatin1String("full disk")) {
        disk = std::make_unique<SmallDisk>(QStringLiteral("64"));
        // The test is skipped when SmallDisk could not mount its file system.
        if (!disk->mounted())
            QSKIP("no small file system can be mounted here (mount -t tmpfs needs the right to mount)");
        folder = disk->path();
    }
    f.data.setRows(rows);
    const QString pdf = folder + QStringLiteral("/cards.pdf");
    if (targetExists)
        writeFile(pdf, previousPdf);
    // The limit is set only after the old target has been written, so only the export runs into
    // it.
    if (failure == QLatin1String("file size limit"))
        limit = std::make_unique<FileSizeLimit>(64 * 1024);

    bool failed = false;
    QString message;
    try {
        f.report.exportPdf(pdf);
    } catch (const Exception &e) {
        failed = true;
        message = e.message();
    }
    // The limit is lifted as soon as the export is over, before any check runs.
    limit.reset();
    QVERIFY(failed);
    if (!reason.isEmpty())
        QCOMPARE(message, QStringLiteral("Cannot write file %1: %2").arg(pdf, reason));
    // A new target must still be missing; an existing one must be there with its old contents.
    QCOMPARE(QFile::exists(pdf), targetExists);
    if (targetExists)
        QCOMPARE(contentsOf(pdf), previousPdf);
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    // Any leftover whose name starts with cards.pdf fails the test, except the kept target.
    for (const QString &name : left)
        QVERIFY2(!name.startsWith(QLatin1String("cards.pdf")) || (targetExists && name == QLatin1String("cards.pdf")),
                 qPrintable(name));
}

void TestPdfExport::oddTargetRefused_data()
{
    QTest::addColumn<OddTarget>("odd");
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<QString>("why");
    // Making the device needs the superuser, so without that right the row is skipped.
    QTest::newRow("a device like /dev/full") << OddTarget::Device << false << "it is not a regular file";
    // The target is a link in the fixture's folder to the device; the message names the link's
    // path.
    QTest::newRow("a link to a device") << OddTarget::Device << true << "it is not a regular file";
    QTest::newRow("a FIFO") << OddTarget::Fifo << false << "it is not a regular file";
    QTest::newRow("a socket") << OddTarget::Socket << false << "it is not a regular file";
    QTest::newRow("a folder") << OddTarget::Folder << false << "it is a folder";
}

// A target that is not a regular file is refused before anything is written: it stays
// what it was, and nothing is left beside it.
void TestPdfExport::oddTargetRefused()
{
    QFETCH(OddTarget, odd);
    QFETCH(bool, throughLink);
    QFETCH(QString, why);
    CardFixture f;
    f.setUp(3);
    const QString odds = f.dir.filePath(QStringLiteral("odd"));
    QVERIFY(QDir().mkdir(odds));
    const QString thing = odds + QStringLiteral("/cards.pdf");
    if (!makeOddTarget(thing, odd))
        QSKIP("this process may not make that kind of file here");
    // The kind of the odd thing is recorded before the export, to show afterwards that it was not
    // replaced.
    const mode_t kind = kindAt(thing);
    const QString pdf = throughLink ? f.dir.filePath(QStringLiteral("cards.pdf")) : thing;
    if (throughLink)
        QVERIFY(QFile::link(thing, pdf));
    // Both overloads, from the report and from already laid-out pages, must refuse with the same
    // message.
    for (int way = 0; way < 2; ++way) {
        QString message;
        try {
            if (way == 0)
                f.report.exportPdf(pdf);
            else
                f.report.exportPdf(*f.report.layoutPages(), pdf);
        } catch (const EReportError &e) {
            message = e.message();
        }
        QCOMPARE(message, QStringLiteral("Cannot write file %1: %2").arg(pdf, why));
    }
    QCOMPARE(kindAt(thing), kind);
    // Nothing else is left in the folder holding the odd thing.
    QCOMPARE(QDir(odds).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("cards.pdf")});
}

void TestPdfExport::protectedNamesInAnyCase_data()
{
    QTest::addColumn<QString>("target"); // in the folder of the protected files
    QTest::addColumn<bool>("refused");
    QTest::newRow("the table's name") << "Estudiantes.DB" << true;
    QTest::newRow("the table's name in lower case") << "estudiantes.db" << true;
    // Refused even though no such index file exists and its letter case differs from the protected
    // name.
    QTest::newRow("its index, not there, in other case") << "ESTUDIANTES.px" << true;
    QTest::newRow("another name") << "carnets.pdf" << false;
    // The same name in another folder is not a protected file.
    QTest::newRow("the table's name in a subfolder") << "sub/estudiantes.db" << false;
}

// In the folder of the files the program reads, names are compared as Windows compares
// them: a name that differs from one of them only in letter case is that file.
void TestPdfExport::protectedNamesInAnyCase()
{
    QFETCH(QString, target);
    QFETCH(bool, refused);
    CardFixture f;
    f.setUp(3);
    writeFile(f.dir.filePath(QStringLiteral("Estudiantes.DB")), "the register");
    QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("sub")));
    // The protected files are given as a function returning their paths, here the table and its
    // index in the fixture's folder.
    f.report.setProtectedFiles([&f] {
        return QStringList{f.dir.filePath(QStringLiteral("Estudiantes.DB")),
                           f.dir.filePath(QStringLiteral("Estudiantes.PX"))};
    });
    const QString pdf = f.dir.filePath(target);
    bool wasRefused = false;
    try {
        f.report.exportPdf(pdf);
    } catch (const EReportError &e) {
        wasRefused = e.message().contains(QStringLiteral("a file that the program reads"));
    }
    QCOMPARE(wasRefused, refused);
    // The register keeps its contents in every case.
    QCOMPARE(contentsOf(f.dir.filePath(QStringLiteral("Estudiantes.DB"))), QByteArray("the register"));
    if (!refused)
        QVERIFY(contentsOf(pdf).startsWith("%PDF-"));
    else if (target != QLatin1String("Estudiantes.DB"))
        QVERIFY(!QFile::exists(pdf));
    // QDir::CaseSensitive is not set, so the filters match any letter case; no second spelling of
    // the table or index may have been created.
    QCOMPARE(
        QDir(f.dir.path()).entryList({QStringLiteral("*.db*"), QStringLiteral("*.px*")}, QDir::Files | QDir::Hidden),
        QStringList{QStringLiteral("Estudiantes.DB")});
}

QTEST_MAIN(CatchingTest<TestPdfExport>)
#include "tst_pdfexport.moc"
