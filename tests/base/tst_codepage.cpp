/*
 * Checks CodePage conversion between bytes and text in several single-byte code pages. Each row of
 * decodesAndEncodes goes from bytes to text and back again. A byte with no character decodes to
 * U+FFFD, and that character cannot be encoded. Encoding a character the code page lacks throws
 * EConvertError naming that character, and an unknown code page number throws from the
 * constructor.
 */
#include "base/codepage.h"
#include "base/exception.h"
#include "catchingtest.h"

#include <QtTest>

class TestCodePage : public QObject {
    Q_OBJECT
private slots:
    void decodesAndEncodes_data();
    void decodesAndEncodes();
    void undefinedByteDecodesToReplacement();
    void unrepresentableCharacterIsAnError_data();
    void unrepresentableCharacterIsAnError();
    void unknownCodePageIsAnError();
};

void TestCodePage::decodesAndEncodes_data()
{
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // The literal is split so that the escape \xa4 does not take the following 'a' into its hex
    // digits; the length 6 makes QByteArray keep exactly these bytes.
    QTest::newRow("437 Spanish") << 437
                                 << QByteArray("Pe\xa4"
                                               "a \x82",
                                               6)
                                 << QStringLiteral("Peña é");
    QTest::newRow("850 accents") << 850 << QByteArray("\xb5\x90\xd6", 3) << QStringLiteral("ÁÉÍ");
    QTest::newRow("866 Cyrillic") << 866 << QByteArray("\x8c\xae\xab", 3) << QStringLiteral("Мол");
    QTest::newRow("1250 Czech") << 1250 << QByteArray("\x9e\xe8", 2) << QStringLiteral("žč");
    QTest::newRow("1251 Cyrillic") << 1251 << QByteArray("\xce\xf4\xe8\xf1", 4) << QStringLiteral("Офис");
    QTest::newRow("1252 euro and ñ") << 1252 << QByteArray("\x80 \xf1", 3) << QStringLiteral("€ ñ");
    QTest::newRow("ASCII and control") << 1252 << QByteArray("a\tZ", 3) << QStringLiteral("a\tZ");
    // Empty input must convert to empty output in both directions.
    QTest::newRow("empty") << 437 << QByteArray() << QString();
}

void TestCodePage::decodesAndEncodes()
{
    QFETCH(int, codePage);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const CodePage cp(codePage);
    QCOMPARE(cp.decode(bytes), text);
    // Encoding must give back the very same bytes, so each row uses only characters with a single
    // byte in that code page.
    QCOMPARE(cp.encode(text), bytes);
}

void TestCodePage::undefinedByteDecodesToReplacement()
{
    const CodePage cp(1252);
    // Byte 0x81 decodes to U+FFFD, and decoding carries on with the 'z' after it.
    QCOMPARE(cp.decode(QByteArray("a\x81z", 3)), QStringLiteral("a\uFFFDz"));
    // The replacement character itself is refused by encode, so text that lost bytes when decoded
    // cannot be encoded back unnoticed.
    QVERIFY_THROWS_EXCEPTION(EConvertError, cp.encode(QStringLiteral("\uFFFD")));
}

void TestCodePage::unrepresentableCharacterIsAnError_data()
{
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("ñ is fine, € is not in 437")
        << 437 << QStringLiteral("ñ€") << QStringLiteral("The character '€' cannot be stored in code page 437");
    QTest::newRow("Latin in 866") << 866 << QStringLiteral("Año")
                                  << QStringLiteral("The character 'ñ' cannot be stored in code page 866");
    QTest::newRow("beyond the BMP") << 1252 << QStringLiteral("a\U0001F600")
                                    << QStringLiteral("The character '\U0001F600' cannot be stored in code page 1252");
}

void TestCodePage::unrepresentableCharacterIsAnError()
{
    QFETCH(int, codePage);
    QFETCH(QString, text);
    QFETCH(QString, message);
    const CodePage cp(codePage);
    try {
        cp.encode(text);
        // QFAIL leaves the function, so this line is reached only when encode did not throw.
        QFAIL("no error");
    } catch (const EConvertError &e) {
        QCOMPARE(e.message(), message);
    }
}

void TestCodePage::unknownCodePageIsAnError()
{
    // Checked as the base Exception, so the test passes for any exception type derived from it.
    QVERIFY_THROWS_EXCEPTION(Exception, CodePage(99999));
}

QTEST_APPLESS_MAIN(CatchingTest<TestCodePage>)
#include "tst_codepage.moc"
