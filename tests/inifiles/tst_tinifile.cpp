/*
 * Tests TIniFile::readString, which looks up a key in a section of an INI-style settings file and
 * returns a default when the file, section or key is missing. readString_data holds the parsing
 * and encoding rules as rows, each written as tolvex.ini in the shared temporary folder before a
 * single lookup. The remaining tests check that a file present but unreadable raises EFOpenError
 * naming the file and the reason, that a Windows-style relative path is found whatever its letter
 * case, that making a reader creates no file, and that each call reads the file afresh.
 */
#include "base/exception.h"
#include "catchingtest.h"
#include "inifiles/tinifile.h"
#include "oddfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// Lets OddFile serve as a QTest data column.
Q_DECLARE_METATYPE(OddFile)

class TstTIniFile : public QObject {
    Q_OBJECT

private slots:
    void readString_data();
    void readString();
    void oddFileIsAnError_data();
    void oddFileIsAnError();
    void fileFoundAsWindowsWould();
    void creatingTheReaderTouchesNoFile();
    void fileIsReadAgainOnEveryCall();

private:
    // Shared by every readString row; each row removes and rewrites the one file in it.
    QTemporaryDir m_dir;
};

void TstTIniFile::readString_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // CRLF lines, as a Windows editor writes them.
    const QByteArray basic = "[ACTION]\r\nanio=2012\r\ncolegio=Colegio Central\r\n";

    // A missing file is no error: the default comes back, unlike the odd files in
    // oddFileIsAnError.
    QTest::newRow("missing file") << false << QByteArray() << "ACTION"
                                  << "anio"
                                  << "DEFAULT";
    QTest::newRow("missing section") << true << basic << "OTHER"
                                     << "anio"
                                     << "DEFAULT";
    QTest::newRow("missing key") << true << basic << "ACTION"
                                 << "rector"
                                 << "DEFAULT";
    QTest::newRow("plain value, CRLF") << true << basic << "ACTION"
                                       << "colegio"
                                       << "Colegio Central";
    QTest::newRow("LF lines") << true << QByteArray("[ACTION]\nanio=2013\n") << "ACTION"
                              << "anio"
                              << "2013";
    QTest::newRow("no final line end") << true << QByteArray("[ACTION]\nanio=2014") << "ACTION"
                                       << "anio"
                                       << "2014";
    // Section and key names match regardless of letter case; the value keeps its own case.
    QTest::newRow("lower-case section line") << true << QByteArray("[action]\nanio=2012\n") << "ACTION"
                                             << "anio"
                                             << "2012";
    QTest::newRow("key in other case") << true << QByteArray("[ACTION]\nFECHAVENCIMIENTO=dic de 2012\n") << "ACTION"
                                       << "fechaVencimiento"
                                       << "dic de 2012";
    QTest::newRow("key only in another section")
        << true << QByteArray("[OTHER]\nanio=1\n[ACTION]\ncargo=R\n") << "ACTION"
        << "anio"
        << "DEFAULT";
    // Only the first section of a name is read: a key of a later one of the same name,
    // even one the first does not hold, is not there.
    const QByteArray repeated = "[ACTION]\nanio=1\n[OTHER]\nrector=O\n[action]\nanio=2\nrector=R\n";
    QTest::newRow("repeated section, key of both") << true << repeated << "ACTION"
                                                   << "anio"
                                                   << "1";
    QTest::newRow("repeated section, key of the second only") << true << repeated << "ACTION"
                                                              << "rector"
                                                              << "DEFAULT";
    // Within one section the first line of a key wins too.
    QTest::newRow("first occurrence wins") << true << QByteArray("[ACTION]\nanio=1\nanio=2\n") << "ACTION"
                                           << "anio"
                                           << "1";
    QTest::newRow("double quotes removed") << true << QByteArray("[ACTION]\ncolegio=\"Liceo Norte\"\n") << "ACTION"
                                           << "colegio"
                                           << "Liceo Norte";
    QTest::newRow("single quotes removed") << true << QByteArray("[ACTION]\ncolegio='Liceo Norte'\n") << "ACTION"
                                           << "colegio"
                                           << "Liceo Norte";
    // Surrounding quotes of the same kind are removed once, so the value keeps the inner pair.
    QTest::newRow("only one pair removed") << true << QByteArray("[ACTION]\ncolegio=\"\"Liceo\"\"\n") << "ACTION"
                                           << "colegio"
                                           << "\"Liceo\"";
    QTest::newRow("unbalanced quote kept") << true << QByteArray("[ACTION]\ncolegio=\"Liceo\n") << "ACTION"
                                           << "colegio"
                                           << "\"Liceo";
    QTest::newRow("mismatched quotes kept") << true << QByteArray("[ACTION]\ncolegio=\"Liceo'\n") << "ACTION"
                                            << "colegio"
                                            << "\"Liceo'";
    QTest::newRow("quotes inside kept") << true << QByteArray("[ACTION]\nrector=Ana \"la\" Ruiz\n") << "ACTION"
                                        << "rector"
                                        << "Ana \"la\" Ruiz";
    // An empty value counts as present: the default comes back only when the key is absent.
    QTest::newRow("empty value is not the default") << true << QByteArray("[ACTION]\ncolegio=\n") << "ACTION"
                                                    << "colegio"
                                                    << "";
    QTest::newRow("blank value is empty") << true << QByteArray("[ACTION]\ncolegio=   \r\n") << "ACTION"
                                          << "colegio"
                                          << "";
    QTest::newRow("empty quotes give empty text") << true << QByteArray("[ACTION]\ncolegio=\"\"\n") << "ACTION"
                                                  << "colegio"
                                                  << "";
    // Blanks and tabs around brackets, names and the equals sign are dropped; those inside the
    // value are kept.
    QTest::newRow("blanks around names and values")
        << true << QByteArray("  [ ACTION ]  \r\n\t anio \t=  2012 de abril \t\r\n") << "ACTION"
        << "anio"
        << "2012 de abril";
    QTest::newRow("blanks outside quotes dropped, inside kept")
        << true << QByteArray("[ACTION]\ncargo =  \" Rectora \"  \n") << "ACTION"
        << "cargo"
        << " Rectora ";
    // Everything after the first equals sign is the value: semicolons and later equals signs mean
    // nothing there.
    QTest::newRow("value not parsed") << true << QByteArray("[ACTION]\ncolegio=A;B=C,D ; not a comment\n") << "ACTION"
                                      << "colegio"
                                      << "A;B=C,D ; not a comment";
    QTest::newRow("backslashes are plain text") << true << QByteArray("[ACTION]\nrector=a\\nb\\\\c\n") << "ACTION"
                                                << "rector"
                                                << "a\\nb\\\\c";
    // A semicolon makes a comment only at the start of a line, leading blanks allowed.
    QTest::newRow("comment line skipped") << true << QByteArray("[ACTION]\n;anio=1999\nanio=2012\n") << "ACTION"
                                          << "anio"
                                          << "2012";
    QTest::newRow("commented key is missing") << true << QByteArray("[ACTION]\n ; anio=1999\n") << "ACTION"
                                              << "anio"
                                              << "DEFAULT";
    QTest::newRow("line without equals ignored") << true << QByteArray("[ACTION]\nanio\nanio=7\n") << "ACTION"
                                                 << "anio"
                                                 << "7";

    // Values are cut to 2047 characters: 3000 x's read back as 2047.
    const QByteArray longValue(3000, 'x');
    QTest::newRow("2047 characters at most") << true << QByteArray("[ACTION]\ncolegio=" + longValue + "\n") << "ACTION"
                                             << "colegio" << QString(2047, QLatin1Char('x'));
    // The text up to and including the semicolon is 24 bytes, so 24 + (2^20 - 25) + 1 for the
    // final newline makes the file exactly 1 MB, which is still read.
    QTest::newRow("1 MB file still read")
        << true << QByteArray("[ACTION]\ncolegio=Liceo\n;" + QByteArray((1 << 20) - 25, 'x') + "\n") << "ACTION"
        << "colegio"
        << "Liceo";
    QTest::newRow("2047 characters kept whole")
        << true << QByteArray("[ACTION]\ncolegio=" + QByteArray(2047, 'y') + "\n") << "ACTION"
        << "colegio" << QString(2047, QLatin1Char('y'));

    // "Año Académico Ñandú" in each encoding.
    const QString accents = QString::fromUtf8("A\xc3\xb1o Acad\xc3\xa9mico \xc3\x91"
                                              "and\xc3\xba");
    // Without a BOM, bytes that are not valid UTF-8 are read as Windows-1252; the a after \xd1,
    // and the split literal in accents, are written so because a hex escape would swallow a
    // following a.
    QTest::newRow("Windows-1252 accents")
        << true << QByteArray("[ACTION]\ncolegio=A\xf1o Acad\xe9mico \xd1\x61nd\xfa\r\n") << "ACTION"
        << "colegio" << accents;
    QTest::newRow("UTF-8 accents") << true << QByteArray("[ACTION]\ncolegio=" + accents.toUtf8() + "\n") << "ACTION"
                                   << "colegio" << accents;
    QTest::newRow("UTF-8 accents with BOM")
        << true << QByteArray("\xef\xbb\xbf[ACTION]\ncolegio=" + accents.toUtf8() + "\n") << "ACTION"
        << "colegio" << accents;
    const QString utf16Text = QStringLiteral("[ACTION]\r\ncolegio=") + accents + QStringLiteral("\r\n");
    QByteArray utf16le("\xff\xfe", 2), utf16be("\xfe\xff", 2);
    // Each character becomes two bytes in the chosen order; every character here lies in the Basic
    // Multilingual Plane, so no surrogate pairs arise.
    for (const QChar c : utf16Text) {
        utf16le.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
        utf16be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    }
    QTest::newRow("UTF-16 with BOM (Notepad's Unicode)") << true << utf16le << "ACTION"
                                                         << "colegio" << accents;
    QTest::newRow("UTF-16 big-endian with BOM") << true << utf16be << "ACTION"
                                                << "colegio" << accents;
    // A lone carriage return also ends a line.
    QTest::newRow("CR-only line ends") << true << QByteArray("[ACTION]\rcolegio=Liceo\ranio=2012\r") << "ACTION"
                                       << "anio"
                                       << "2012";
    QTest::newRow("CR-only line ends, first key")
        << true << QByteArray("[ACTION]\rcolegio=Liceo\ranio=2012\r") << "ACTION"
        << "colegio"
        << "Liceo";
    // With a BOM, a byte that is not valid UTF-8 falls back to Windows-1252: 0xF1 becomes ñ while
    // the rest stays UTF-8.
    QTest::newRow("UTF-8 with BOM and a stray Windows-1252 byte")
        << true << QByteArray("\xef\xbb\xbf[ACTION]\ncolegio=" + accents.toUtf8() + " y Se\xf1ora\n") << "ACTION"
        << "colegio" << accents + QString::fromUtf8(" y Se\xc3\xb1ora");
    // A lead byte with nothing after it is taken as the Windows-1252 character 0xC3, Ã.
    QTest::newRow("UTF-8 with BOM, cut sequence at the end")
        << true << QByteArray("\xef\xbb\xbf[ACTION]\ncargo=Rector\xc3") << "ACTION"
        << "cargo" << QString::fromUtf8("Rector\xc3\x83");
    // 0xC0 0xAF is an overlong form, so each byte is read on its own as Windows-1252, À then ¯.
    QTest::newRow("UTF-8 with BOM, overlong sequence is two 1252 bytes")
        << true << QByteArray("\xef\xbb\xbf[ACTION]\ncargo=\xc0\xaf") << "ACTION"
        << "cargo" << QString::fromUtf8("\xc3\x80\xc2\xaf");
    // Windows-1252 "CafÃ©" is the bytes of UTF-8 "Café": without a mark, valid UTF-8 wins.
    QTest::newRow("Windows-1252 bytes that form UTF-8 read as UTF-8")
        << true << QByteArray("[ACTION]\ncolegio=Caf\xc3\xa9\n") << "ACTION"
        << "colegio" << QString::fromUtf8("Caf\xc3\xa9");
    // 0x80 is read as the Windows-1252 euro sign, not as a Latin-1 control character.
    QTest::newRow("1252 euro sign") << true << QByteArray("[ACTION]\ncargo=\x80 5\n") << "ACTION"
                                    << "cargo" << QString::fromUtf8("\xe2\x82\xac 5");
}

void TstTIniFile::readString()
{
    QFETCH(bool, fileExists);
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    QVERIFY(m_dir.isValid());
    const QString path = m_dir.filePath(QStringLiteral("tolvex.ini"));
    // Removed first so a missing-file row is not served by the previous row's file.
    QFile::remove(path);
    if (fileExists) {
        // The QFile closes at the end of this block, so the bytes are on disk before the reader
        // opens the file.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const TIniFile ini(path);
    const QString value = ini.readString(section, key, QStringLiteral("DEFAULT"));
    QCOMPARE(value, expected);
}

void TstTIniFile::oddFileIsAnError_data()
{
    QTest::addColumn<bool>("unreadable"); // a regular file without read permission
    QTest::addColumn<OddFile>("odd");     // else this odd file
    QTest::addColumn<QString>("why");
    QTest::newRow("FIFO") << false << OddFile::Fifo << "it is not a regular file";
    QTest::newRow("link to /dev/zero") << false << OddFile::LinkToDevZero << "it is not a regular file";
    QTest::newRow("folder") << false << OddFile::Folder << "it is a folder";
    QTest::newRow("over 1 MB") << false << OddFile::OverLimit << "it is larger than 1 MB";
    // When unreadable is true the odd column is not used; the reason is then the system's text for
    // the failed open.
    QTest::newRow("not readable") << true << OddFile::Fifo << "Permission denied";
}

// A settings file that is there but cannot be read is no missing file: reading it fails,
// naming the file and why, and never waits.
void TstTIniFile::oddFileIsAnError()
{
    QFETCH(bool, unreadable);
    QFETCH(OddFile, odd);
    QFETCH(QString, why);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("tolvex.ini"));
    if (!unreadable) {
        // 1 << 20 is the 1 MB size the over-limit row is named after.
        QVERIFY(makeOddFile(path, odd, 1 << 20));
    } else {
        // Permissions do not stop the superuser, so the file would be read and the expected
        // failure could not happen.
        if (geteuid() == 0)
            QSKIP("every file is readable to the superuser");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[ACTION]\ncargo=Rectora\n");
        file.close();
        // Leaves only the owner's write permission, so opening for reading fails.
        QVERIFY(file.setPermissions(QFileDevice::WriteOwner));
    }
    QString failure;
    // finishesInTime is given the work and the path; the read must end rather than wait on a FIFO
    // or read /dev/zero without end.
    QVERIFY(finishesInTime(
        [&] {
            try {
                TIniFile(path).readString(QStringLiteral("ACTION"), QStringLiteral("cargo"), QStringLiteral("RECTOR"));
            } catch (const EFOpenError &e) {
                failure = e.message();
            }
        },
        path));
    // The expected message puts the full path and the reason into one fixed sentence.
    QCOMPARE(failure, QStringLiteral("Cannot read the settings file %1: %2").arg(path, why));
}

void TstTIniFile::fileFoundAsWindowsWould()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The file exists only in upper case; the reader is asked for .\tolvex.ini, lower case with a
    // backslash.
    QFile file(dir.filePath(QStringLiteral("TOLVEX.INI")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[ACTION]\ncargo=Rectora\n");
    file.close();

    const QString previous = QDir::currentPath();
    // The relative path depends on the working directory, restored before the comparison so a
    // failure cannot leave it changed.
    QVERIFY(QDir::setCurrent(dir.path()));
    const QString value = TIniFile(QStringLiteral(".\\tolvex.ini"))
                              .readString(QStringLiteral("ACTION"), QStringLiteral("cargo"), QStringLiteral("RECTOR"));
    QDir::setCurrent(previous);
    QCOMPARE(value, QStringLiteral("Rectora"));
}

void TstTIniFile::creatingTheReaderTouchesNoFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("tolvex.ini"));
    // Constructing the reader only records the path; fileName returns it as given and no file
    // appears.
    const TIniFile ini(path);
    QCOMPARE(ini.fileName(), path);
    QVERIFY(!QFile::exists(path));
    // Reading a missing file returns the empty default and still creates nothing.
    QCOMPARE(ini.readString(QStringLiteral("ACTION"), QStringLiteral("anio"), QString()), QString());
    QVERIFY(!QFile::exists(path));
}

void TstTIniFile::fileIsReadAgainOnEveryCall()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("tolvex.ini"));
    // One reader serves both reads, so nothing it kept from the first read may hide the second
    // content.
    const TIniFile ini(path);
    // The QFile closes when the lambda returns, so each write is complete before the read that
    // follows; a failed open returns from the lambda only, after QTest records it.
    auto write = [&](const QByteArray &bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    write("[ACTION]\nanio=2012\n");
    QCOMPARE(ini.readString(QStringLiteral("ACTION"), QStringLiteral("anio"), QString()), QStringLiteral("2012"));
    write("[ACTION]\nanio=2013\n");
    QCOMPARE(ini.readString(QStringLiteral("ACTION"), QStringLiteral("anio"), QString()), QStringLiteral("2013"));
}

// Uses a core application with no GUI, since nothing here paints.
QTEST_GUILESS_MAIN(CatchingTest<TstTIniFile>)
#include "tst_tinifile.moc"
