// The test object that every test program runs: a test function that throws fails alone,
// with the exception's message, and the program goes on. The program runs a sample test
// of its own in a child process (--sample) and reads what QtTest wrote.
#include "catchingtest.h"

#include "base/exception.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <cstring>
#include <stdexcept>

namespace {

int cleanups = 0;

} // namespace

class Sample : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { qInfo("cleanup %d", ++cleanups); }
    void beforeTheThrow() { QVERIFY(true); }
    void throwsOurs_data()
    {
        QTest::addColumn<bool>("throws");
        QTest::newRow("throwing row") << true;
        QTest::newRow("next row") << false;
    }
    void throwsOurs()
    {
        QFETCH(bool, throws);
        if (throws)
            throw EDatabaseError(QStringLiteral("Cannot open file ESTUDIANTES.DB: Año 5"));
    }
    void throwsStandard() { throw std::out_of_range("vector::_M_range_check"); }
    void throwsAnInt() { throw 42; }
    void throwsInItsData_data()
    {
        QTest::addColumn<int>("unused");
        throw std::runtime_error("no rows today");
    }
    void throwsInItsData() {}
    void afterTheThrows() { QVERIFY(true); }
};

class TstCatchingTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void eachThrowFailsItsFunction_data();
    void eachThrowFailsItsFunction();
    void everythingElseRuns_data();
    void everythingElseRuns();
    void theProgramCountsTheFailures();

private:
    QStringList m_lines;
    int m_exitCode = -1;
    QProcess::ExitStatus m_exitStatus = QProcess::CrashExit;
};

void TstCatchingTest::initTestCase()
{
    QProcess sample;
    sample.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--sample")});
    QVERIFY(sample.waitForFinished(60000));
    m_exitCode = sample.exitCode();
    m_exitStatus = sample.exitStatus();
    m_lines = QString::fromUtf8(sample.readAllStandardOutput()).split(QLatin1Char('\n'));
}

void TstCatchingTest::eachThrowFailsItsFunction_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("our Exception, one row")
        << QString::fromUtf8("FAIL!  : Sample::throwsOurs(throwing row) EDatabaseError thrown: Cannot open file "
                             "ESTUDIANTES.DB: Año 5");
    QTest::newRow("a std::exception") << QStringLiteral(
        "FAIL!  : Sample::throwsStandard() std::out_of_range thrown: vector::_M_range_check");
    QTest::newRow("no std::exception") << QStringLiteral(
        "FAIL!  : Sample::throwsAnInt() Something that is no std::exception thrown");
    QTest::newRow("a _data function") << QStringLiteral(
        "FAIL!  : Sample::throwsInItsData() std::runtime_error thrown: no rows today");
}

void TstCatchingTest::eachThrowFailsItsFunction()
{
    QFETCH(QString, line);
    QVERIFY2(m_lines.contains(line), qPrintable(m_lines.join(QLatin1Char('\n'))));
}

void TstCatchingTest::everythingElseRuns_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("the row after the throw") << QStringLiteral("PASS   : Sample::throwsOurs(next row)");
    QTest::newRow("the function after the throws") << QStringLiteral("PASS   : Sample::afterTheThrows()");
    QTest::newRow("the end of the test case") << QStringLiteral("PASS   : Sample::cleanupTestCase()");
    // cleanup after each of the seven rows and functions, those that threw too.
    QTest::newRow("cleanup after a throw") << QStringLiteral("QINFO  : Sample::throwsAnInt() cleanup 5");
    QTest::newRow("every cleanup") << QStringLiteral("QINFO  : Sample::afterTheThrows() cleanup 7");
}

void TstCatchingTest::everythingElseRuns()
{
    QFETCH(QString, line);
    QVERIFY2(m_lines.contains(line), qPrintable(m_lines.join(QLatin1Char('\n'))));
}

void TstCatchingTest::theProgramCountsTheFailures()
{
    QCOMPARE(m_exitStatus, QProcess::NormalExit);
    QCOMPARE(m_exitCode, 4);
    QVERIFY2(!m_lines.filter(QStringLiteral("Totals: 6 passed, 4 failed, 0 skipped")).isEmpty(),
             qPrintable(m_lines.join(QLatin1Char('\n'))));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--sample") == 0) {
        CatchingTest<Sample> sample;
        return QTest::qExec(&sample);
    }
    CatchingTest<TstCatchingTest> test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_catchingtest.moc"
