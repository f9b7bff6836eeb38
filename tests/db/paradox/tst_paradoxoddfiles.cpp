// A table name that leads to something other than a regular file: refused with the
// table's message, and never a wait.
#include "base/exception.h"
#include "db/paradox/paradoxstore.h"
#include "oddfiles.h"

#include <QtTest>

Q_DECLARE_METATYPE(OddFile)

class TestParadoxOddFiles : public QObject {
    Q_OBJECT
private slots:
    void oddTableRefused_data();
    void oddTableRefused();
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
    QVERIFY(makeOddFile(path, odd));
    QString failure;
    QVERIFY(finishesInTime(
        [&] {
            try {
                openParadoxStore(path);
            } catch (const EDatabaseError &error) {
                failure = error.message();
            }
        },
        path));
    QCOMPARE(failure, QStringLiteral("Cannot open table '%1': not a regular file").arg(path));
}

QTEST_GUILESS_MAIN(TestParadoxOddFiles)
#include "tst_paradoxoddfiles.moc"
