/*
 * Checks strToInt on the forms it accepts and on the forms it refuses. Accepted forms are leading
 * spaces, a sign, decimal digits, and hex digits after $, x, X, 0x or 0X. Hex values are read as a
 * 32-bit pattern. Refused text always throws EConvertError, quoting the text.
 */
#include "base/exception.h"
#include "base/strtoint.h"
#include "catchingtest.h"

#include <QTest>

class TstStrToInt : public QObject {
    Q_OBJECT
private slots:
    void converts_data();
    void converts();
    void refuses_data();
    void refuses();
};

void TstStrToInt::converts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("digits") << "5" << 5;
    QTest::newRow("leading zero") << "05" << 5;
    QTest::newRow("leading spaces") << "   5" << 5;
    QTest::newRow("plus") << "+5" << 5;
    QTest::newRow("minus") << "-12" << -12;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    // The value is built as a long long and then cast, because 2147483648 on its own does not fit
    // in an int.
    QTest::newRow("smallest") << "-2147483648" << int(-2147483648LL);
    QTest::newRow("dollar hex") << "$1F" << 31;
    QTest::newRow("x hex") << "x1f" << 31;
    QTest::newRow("X hex") << "X10" << 16;
    QTest::newRow("0x hex") << "0x10" << 16;
    QTest::newRow("0X hex") << "0XfF" << 255;
    // $FFFFFFFF is 4294967295 as an unsigned value, and as a 32-bit pattern stored in an int it is
    // -1.
    QTest::newRow("hex two's complement") << "$FFFFFFFF" << -1;
    QTest::newRow("hex largest positive") << "$7FFFFFFF" << 2147483647;
    QTest::newRow("hex after spaces") << "  $A" << 10;
    // Leading zeros do not count against the range: 13 digits still give 5.
    QTest::newRow("many leading zeros") << "0000000000005" << 5;
}

void TstStrToInt::converts()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(strToInt(text), value);
}

void TstStrToInt::refuses_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("spaces only") << "   ";
    QTest::newRow("trailing space") << "5 ";
    QTest::newRow("letter after digits") << "5x";
    // 2147483648 is INT_MAX + 1.
    QTest::newRow("too large") << "2147483648";
    QTest::newRow("too small") << "-2147483649";
    QTest::newRow("sign alone") << "+";
    // A sign is accepted only before decimal digits.
    QTest::newRow("sign before hex") << "-$10";
    QTest::newRow("prefix alone") << "$";
    QTest::newRow("0x alone") << "0x";
    // Nine hex digits are more than 32 bits, even though they start with 1.
    QTest::newRow("hex too wide") << "$100000000";
    QTest::newRow("not hex") << "$G";
    QTest::newRow("decimal point") << "5.0";
    // Only spaces are skipped before the number; a tab is refused.
    QTest::newRow("tab before") << "\t5";
    // A digit outside ASCII is refused, as the row name says: only '0' to '9' count as decimal
    // digits.
    QTest::newRow("arabic-indic digit") << QString::fromUtf8("\xd9\xa5");
}

void TstStrToInt::refuses()
{
    QFETCH(QString, text);
    try {
        strToInt(text);
        QFAIL("converted");
    } catch (const EConvertError &e) {
        // The message quotes the text exactly as given, including its spaces.
        QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
}

QTEST_APPLESS_MAIN(CatchingTest<TstStrToInt>)
#include "tst_strtoint.moc"
