// The card sheet written to a PDF file: the file appears only when it is whole, and a
// failure of the layout or of the disk leaves an existing file as it was and nothing
// half-written beside it.
#include "cardfixture.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const QByteArray previousPdf = "the previous card sheet";

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A small file system of its own, mounted for the life of the object where this
// process may mount one.
class SmallDisk {
public:
    explicit SmallDisk(const QString &kilobytes)
    {
        m_mounted =
            QDir().mkpath(m_dir.path()) &&
            QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                               QStringLiteral("size=%1k").arg(kilobytes), QStringLiteral("tmpfs"), m_dir.path()}) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_dir.path()});
    }
    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// Files above the limit cannot grow while the object lives: writes beyond it fail.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

} // namespace

class TestPdfExport : public QObject {
    Q_OBJECT
private slots:
    void replacesTheTargetWhenComplete();
    void failureKeepsTheTarget_data();
    void failureKeepsTheTarget();
};

void TestPdfExport::replacesTheTargetWhenComplete()
{
    CardFixture f;
    f.setUp(12);
    const QString pdf = f.dir.filePath(QStringLiteral("cards.pdf"));
    writeFile(pdf, previousPdf);
    f.report.exportPdf(pdf);
    const QByteArray written = contentsOf(pdf);
    QVERIFY(written.startsWith("%PDF-"));
    QVERIFY(written.trimmed().endsWith("%%EOF"));
    QCOMPARE(written.count("/Type /Page\n") + written.count("/Type /Page\r") + written.count("/Type /Page "), 3);
    QCOMPARE(QDir(f.dir.path()).entryList({QStringLiteral("cards.pdf*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("cards.pdf")});
}

void TestPdfExport::failureKeepsTheTarget_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("targetExists");

    for (const char *failure : {"layout fails after some pages", "file size limit", "full disk"}) {
        QTest::addRow("%s, new target", failure) << QString::fromLatin1(failure) << false;
        QTest::addRow("%s, existing target", failure) << QString::fromLatin1(failure) << true;
    }
}

void TestPdfExport::failureKeepsTheTarget()
{
    QFETCH(QString, failure);
    QFETCH(bool, targetExists);

    CardFixture f;
    f.setUp(0);
    QList<FakeDataSet::Row> rows = FakeDataSet::students(400);
    std::unique_ptr<SmallDisk> disk;
    std::unique_ptr<FileSizeLimit> limit;
    QString folder = f.dir.path();
    if (failure.startsWith(QLatin1String("layout"))) {
        rows[30] = {{QStringLiteral("NEstudiante"), QStringLiteral("Sin documento")}};
    } else if (failure == QLatin1String("full disk")) {
        disk = std::make_unique<SmallDisk>(QStringLiteral("64"));
        if (!disk->mounted())
            QSKIP("no small file system can be mounted here (mount -t tmpfs needs the right to mount)");
        folder = disk->path();
    }
    f.data.setRows(rows);
    const QString pdf = folder + QStringLiteral("/cards.pdf");
    if (targetExists)
        writeFile(pdf, previousPdf);
    if (failure == QLatin1String("file size limit"))
        limit = std::make_unique<FileSizeLimit>(64 * 1024);

    bool failed = false;
    try {
        f.report.exportPdf(pdf);
    } catch (const Exception &) {
        failed = true;
    }
    limit.reset();
    QVERIFY(failed);
    QCOMPARE(QFile::exists(pdf), targetExists);
    if (targetExists)
        QCOMPARE(contentsOf(pdf), previousPdf);
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : left)
        QVERIFY2(!name.startsWith(QLatin1String("cards.pdf")) || (targetExists && name == QLatin1String("cards.pdf")),
                 qPrintable(name));
}

QTEST_MAIN(TestPdfExport)
#include "tst_pdfexport.moc"
