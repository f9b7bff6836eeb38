/*
 * Table-driven checks of two TApplication helpers: titleFromProgramName, which turns an
 * executable's path into a window title, and withFullStop, which ends a message with a full stop
 * only after certain characters. Each _data slot lists inputs with expected outputs, and the
 * matching slot compares one row at a time.
 */
#include "catchingtest.h"
#include "tapplication.h"

#include <QTest>

class TstApplication : public QObject {
    Q_OBJECT
private slots:
    void title_data();
    void title();
    void fullStop_data();
    void fullStop();
};

void TstApplication::title_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("title");
    QTest::newRow("windows name") << "C:\\Colegio\\TOLVEX.EXE"
                                  << "Tolvex";
    QTest::newRow("our executable") << "/usr/local/bin/tolvex"
                                    << "tolvex";
    QTest::newRow("started by relative path") << "./build/app/tolvex"
                                              << "tolvex";
    // Only the text before the first full stop is kept: Carnets.v2.exe gives Carnets, not
    // Carnets.v2.
    QTest::newRow("cut at the first full stop") << "Carnets.v2.exe"
                                                << "Carnets";
    QTest::newRow("first letter kept as it is") << "tOLVEX"
                                                << "tolvex";
    QTest::newRow("accented letters lowered") << "CARNÉS.EXE"
                                              << "Carnés";
    QTest::newRow("one letter") << "T"
                                << "T";
}

void TstApplication::title()
{
    QFETCH(QString, program);
    QFETCH(QString, title);
    QCOMPARE(TApplication::titleFromProgramName(program), title);
}

void TstApplication::fullStop_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    // A full stop follows a letter, a digit, a colon or a question mark, even where the message
    // already ends in punctuation of its own.
    QTest::newRow("letter") << "Key violation"
                            << "Key violation.";
    QTest::newRow("digit") << "JPEG error #53"
                           << "JPEG error #53.";
    QTest::newRow("colon") << "Error:"
                           << "Error:.";
    QTest::newRow("question mark") << "Delete record?"
                                   << "Delete record?.";
    // No full stop is added after a full stop, comma, hyphen, closing parenthesis, quotation mark
    // or space.
    QTest::newRow("full stop") << "Table is read only."
                               << "Table is read only.";
    QTest::newRow("comma") << "a,"
                           << "a,";
    QTest::newRow("hyphen") << "a-"
                            << "a-";
    QTest::newRow("closing parenthesis") << "Unknown picture file extension (.png)"
                                         << "Unknown picture file extension (.png)";
    QTest::newRow("quotation mark") << "'5x' is not a valid integer value'"
                                    << "'5x' is not a valid integer value'";
    QTest::newRow("space") << "ends in a space "
                           << "ends in a space ";
    // Differs from the quotation-mark row only in its last character: ending in a letter, it gains
    // the full stop.
    QTest::newRow("conversion message") << "'5x' is not a valid integer value"
                                        << "'5x' is not a valid integer value.";
    QTest::newRow("accented letter") << "Año"
                                     << "Año.";
    // An empty message stays empty.
    QTest::newRow("empty") << ""
                           << "";
}

void TstApplication::fullStop()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(TApplication::withFullStop(message), shown);
}

// No QApplication is made; the test class runs inside CatchingTest.
QTEST_APPLESS_MAIN(CatchingTest<TstApplication>)
#include "tst_application.moc"
