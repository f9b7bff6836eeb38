// Reading a whole outside file: only a regular file within the limit is read, and no
// name makes the reader wait or fill the memory.
#include "base/boundedfile.h"
#include "base/exception.h"
#include "catchingtest.h"
#include "oddfiles.h"

#include <QtTest>

#include <optional>

namespace {

// The size limit in bytes, passed to readRegularFile and to makeOddFile; the AtLimit row writes
// exactly this many bytes.
constexpr qint64 Limit = 1000;

// Chooses how reads() prepares the path: Regular, Empty and AtLimit write the row's content,
// Missing makes nothing, and Odd calls makeOddFile with the row's OddFile.
enum class Case { Regular, Empty, AtLimit, Missing, Odd };

} // namespace

// Registers the enums so that QTest columns can hold them.
Q_DECLARE_METATYPE(Case)
Q_DECLARE_METATYPE(OddFile)

class TestBoundedFile : public QObject {
    Q_OBJECT
private slots:
    void reads_data();
    void reads();
    void messageNamesTheShownName();

private:
    // One folder serves all rows; each row uses a file named after its data tag, so rows never
    // share a file.
    QTemporaryDir m_dir;
};

void TestBoundedFile::reads_data()
{
    QTest::addColumn<Case>("kind");
    QTest::addColumn<OddFile>("odd");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("readable");

    // Rows that are not Odd carry a default OddFile{}, which reads() does not use.
    QTest::newRow("regular file") << Case::Regular << OddFile{} << QByteArray("[ACTION]\r\nanio=2012\r\n") << true;
    QTest::newRow("binary bytes") << Case::Regular << OddFile{} << QByteArray("\xff\xd8\0\x01", 4) << true;
    QTest::newRow("empty file") << Case::Empty << OddFile{} << QByteArray() << true;
    QTest::newRow("exactly the limit") << Case::AtLimit << OddFile{} << QByteArray(Limit, 'x') << true;
    QTest::newRow("missing") << Case::Missing << OddFile{} << QByteArray() << false;
    QTest::newRow("one byte over the limit") << Case::Odd << OddFile::OverLimit << QByteArray() << false;
    QTest::newRow("FIFO") << Case::Odd << OddFile::Fifo << QByteArray() << false;
    QTest::newRow("link to /dev/zero") << Case::Odd << OddFile::LinkToDevZero << QByteArray() << false;
    QTest::newRow("folder") << Case::Odd << OddFile::Folder << QByteArray() << false;
}

void TestBoundedFile::reads()
{
    QFETCH(Case, kind);
    QFETCH(OddFile, odd);
    QFETCH(QByteArray, content);
    QFETCH(bool, readable);

    // Some data tags contain '/', such as "link to /dev/zero"; replacing it keeps the file
    // directly inside m_dir.
    const QString path =
        m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char('/'), QLatin1Char('_')));
    if (kind == Case::Odd) {
        QVERIFY(makeOddFile(path, odd, Limit));
    } else if (kind != Case::Missing) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }

    std::optional<QByteArray> bytes;
    QString failure;
    // A reader that blocks on the FIFO is released by finishesInTime after the deadline, so that
    // row fails instead of hanging the whole run.
    QVERIFY(finishesInTime(
        [&] {
            try {
                bytes = readRegularFile(path, Limit);
            } catch (const EFOpenError &error) {
                failure = error.message();
            }
        },
        path));
    if (readable) {
        QVERIFY2(bytes, qPrintable(failure));
        QCOMPARE(*bytes, content);
    } else {
        QVERIFY(!bytes);
        // Every unreadable kind, the missing file included, must end in the same EFOpenError
        // message, naming the path.
        QCOMPARE(failure, QStringLiteral("Cannot open file %1").arg(path));
    }
}

void TestBoundedFile::messageNamesTheShownName()
{
    const QString path = m_dir.filePath(QStringLiteral("photo.jpg"));
    QVERIFY(makeOddFile(path, OddFile::Fifo));
    QString failure;
    QVERIFY(finishesInTime(
        [&] {
            try {
                // The third argument is the name shown in the error message in place of the real
                // path.
                readRegularFile(path, Limit, QStringLiteral("imagenes\\Photo.JPG"));
            } catch (const EFOpenError &error) {
                failure = error.message();
            }
        },
        path));
    QCOMPARE(failure, QStringLiteral("Cannot open file imagenes\\Photo.JPG"));
}

QTEST_GUILESS_MAIN(CatchingTest<TestBoundedFile>)
#include "tst_boundedfile.moc"
