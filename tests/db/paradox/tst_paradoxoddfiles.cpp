// A table name, or its blob file's, that leads to something other than a regular file:
// refused with a message naming it, and never a wait.
#include "base/exception.h"
#include "catchingtest.h"
#include "data/recordstore.h"
#include "db/paradox/paradoxstore.h"
#include "oddfiles.h"
#include "testdata.h"

#include <QtTest>

// Checks that a table path, or its blob file's path, leading to a FIFO, a link to /dev/zero or a
// folder is refused with an EDatabaseError whose message names that path, and that a missing blob
// file is reported the same way. Each case builds the odd entry with makeOddFile in a temporary
// folder, runs the open or read inside finishesInTime and compares the caught message with the
// expected text. Q_DECLARE_METATYPE lets OddFile serve as a data column.
Q_DECLARE_METATYPE(OddFile)

class TestParadoxOddFiles : public QObject {
    Q_OBJECT
private slots:
    void oddTableRefused_data();
    void oddTableRefused();
    void oddBlobFileNamed_data();
    void oddBlobFileNamed();
};

void TestParadoxOddFiles::oddTableRefused_data()
{
    QTest::addColumn<OddFile>("odd");
    QTest::newRow("FIFO") << OddFile::Fifo;
    QTest::newRow("link to /dev/zero") << OddFile::LinkToDevZero;
    QTest::newRow("folder") << OddFile::Folder;
}

void TestParadoxOddFiles::oddTableRefused()
{
    QFETCH(OddFile, odd);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Estudiantes.DB"));
    // The odd entry takes the table's own name, so the path handed to openParadoxStore is itself
    // the FIFO, link or folder.
    QVERIFY(makeOddFile(path, odd));
    QString failure;
    // Opening a FIFO for reading with no writer blocks, so the open runs inside finishesInTime,
    // which must report that it returned.
    QVERIFY(finishesInTime(
        [&] {
            try {
                openParadoxStore(path);
            } catch (const EDatabaseError &error) {
                failure = error.message();
            }
        },
        path));
    // The whole message must match, with the path exactly as it was given to the store.
    QCOMPARE(failure, QStringLiteral("Cannot open table '%1': not a regular file").arg(path));
}

void TestParadoxOddFiles::oddBlobFileNamed_data()
{
    QTest::addColumn<bool>("missing");
    QTest::addColumn<OddFile>("odd");
    QTest::addColumn<QString>("message"); // %1: the blob file's path
    QTest::newRow("FIFO") << false << OddFile::Fifo << "Cannot open blob file '%1': it is not a regular file";
    QTest::newRow("link to /dev/zero")
        << false << OddFile::LinkToDevZero
        << "Cannot open blob file: '%1' is a link to '/dev/zero', outside the tables' folder";
    QTest::newRow("folder") << false << OddFile::Folder << "Cannot open blob file '%1': it is a folder";
    // With missing set the OddFile column is not used: no entry is made, and the message carries
    // the system's own text for a missing file.
    QTest::newRow("missing") << true << OddFile::Fifo << "Cannot open blob file '%1': No such file or directory";
}

// The table opens; the first value that needs the blob file names it and says why.
void TestParadoxOddFiles::oddBlobFileNamed()
{
    QFETCH(bool, missing);
    QFETCH(OddFile, odd);
    QFETCH(QString, message);
    const QString fixture = TestData::paradoxTable(QStringLiteral("biolife.db"));
    const QString absent = TestData::missingParadoxTables({QStringLiteral("biolife.db")});
    QVERIFY2(absent.isEmpty(), qPrintable(absent));
    QTemporaryDir dir;
    // The folder is resolved to its canonical path first, so that 'blobs', which every expected
    // message contains, has no links in it and can equal the path the store reports.
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    QVERIFY(QFile::copy(fixture, folder + QStringLiteral("/biolife.db")));
    const QString blobs = folder + QStringLiteral("/biolife.MB");
    if (!missing)
        QVERIFY(makeOddFile(blobs, odd));
    QString failure;
    QVERIFY(finishesInTime(
        [&] {
            try {
                const auto store = openParadoxStore(folder + QStringLiteral("/biolife.db"));
                // Opening succeeds; reading row 0's Graphic value is what makes the store turn to
                // the blob file.
                store->value(0, store->fieldIndex(QStringLiteral("Graphic")));
            } catch (const EDatabaseError &error) {
                failure = error.message();
            }
        },
        blobs));
    QCOMPARE(failure, message.arg(blobs));
}

QTEST_GUILESS_MAIN(CatchingTest<TestParadoxOddFiles>)
#include "tst_paradoxoddfiles.moc"
