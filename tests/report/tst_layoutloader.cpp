// Building a report from a layout file, and the layout files that are refused.
#include "base/exception.h"
#include "catchingtest.h"
#include "fakedataset.h"
#include "oddfiles.h"
#include "report/tqrband.h"
#include "report/tqrlabel.h"
#include "report/tqrprintable.h"
#include "report/tqrshape.h"
#include "report/tquickrep.h"

#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QtTest>

// Tests that TQuickRep::loadLayout builds a report from a JSON layout written to a temporary
// folder, whatever byte encoding the file is saved in. It also tests that a malformed layout is
// refused with an EReportError that names the file and the place or key at fault. Hooks is the
// object whose slots a layout names in "onPrint": TitlePrint is accepted as a print handler and
// WrongArguments is not. A layout that is refused, missing or not an ordinary file leaves the
// report with the layout it already had, and a font family is checked against the current font
// database.
class Hooks : public QObject {
    Q_OBJECT
public slots:
    // Replaces the text whatever it held, so buildsTheReport can tell from textToPrint returning
    // "filled" that the layout's "onPrint" was connected to this slot.
    void TitlePrint(QObject *, QString &text) { text = QStringLiteral("filled"); }
    // Has a slot name a layout can give but takes only a QString&; the "hook with other arguments"
    // row expects the loader to call it an unknown print handler.
    void WrongArguments(QString &) {}
};

namespace {

// The one valid layout every test starts from; the refused rows edit it by plain text replacement,
// so each fragment they replace must occur only where meant. For example "\"height\": 20," matches
// the band alone, since the Frame box's height of 20 is followed by a brace. The page is 100 by
// 150 in landscape with margins 5, 6, 7 and 8.
const char *const ValidLayout = R"({
  "name": "Small",
  "page": {"width": 100, "height": 150, "orientation": "landscape",
           "margins": {"top": 5, "bottom": 6, "left": 7, "right": 8}},
  "font": {"family": "Liberation Sans", "size": 12},
  "band": {"name": "Detail", "height": 20, "width": 80, "elements": [
    {"name": "Title", "kind": "label", "box": {"left": 1, "top": 2, "width": 30, "height": 5},
     "text": "design", "onPrint": "TitlePrint"},
    {"name": "Frame", "kind": "shape", "shape": "rectangle", "box": {"left": 0, "top": 0, "width": 80, "height": 20},
     "enabled": false}
  ]}
})";

// Always writes to layout.json in the folder and truncates it, so a second call in the same
// folder, as in refusedLayoutKeepsTheReport, replaces the first layout.
QString write(QTemporaryDir &dir, const QByteArray &json)
{
    const QString path = dir.filePath(QStringLiteral("layout.json"));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(json);
    return path;
}

} // namespace

// Lets OddFile values be a column of test data in oddFileRefused_data.
Q_DECLARE_METATYPE(OddFile)

class TestLayoutLoader : public QObject {
    Q_OBJECT
private slots:
    void buildsTheReport();
    void readInTheEditorsEncoding_data();
    void readInTheEditorsEncoding();
    void refused_data();
    void refused();
    void refusedLayoutKeepsTheReport();
    void fontFollowsTheFontDatabase();
    void missingFile();
    void oddFileRefused_data();
    void oddFileRefused();
};

void TestLayoutLoader::buildsTheReport()
{
    QTemporaryDir dir;
    Hooks hooks;
    TQuickRep report;
    report.loadLayout(write(dir, ValidLayout), &hooks);
    QCOMPARE(report.objectName(), QStringLiteral("Small"));
    const PageSetup setup = report.pageSetup();
    // Landscape swaps the file's sizes: width 100 and height 150 become a page 150 mm wide and 100
    // mm high.
    QCOMPARE(setup.pageWidth(), Distance::mm(150));
    QCOMPARE(setup.pageHeight(), Distance::mm(100));
    QCOMPARE(setup.marginLeft, Distance::mm(7));
    QCOMPARE(setup.marginBottom, Distance::mm(6));
    QCOMPARE(report.band()->objectName(), QStringLiteral("Detail"));
    QCOMPARE(report.band()->elements().size(), 2);
    auto *title = report.element<TQRLabel>(QStringLiteral("Title"));
    QVERIFY(title);
    // The label has no font of its own, so it takes the report's font of size 12.
    QCOMPARE(title->font().pointSizeF(), 12.0);
    QVERIFY(title->hasPrintHook());
    // Printing with no data object gives the hook's text, while the caption at the next check
    // keeps the design text "design": the hook changes only what is printed.
    QCOMPARE(title->textToPrint(nullptr), QStringLiteral("filled"));
    QCOMPARE(title->caption(), QStringLiteral("design"));
    QVERIFY(!report.element<TQRShape>(QStringLiteral("Frame"))->isEnabled());

    // The disabled frame is not placed; the hooked title is.
    const auto pages = report.layoutPages();
    // The placed pages use the same landscape width as the page setup.
    QCOMPARE(pages->pageWidth, Distance::mm(150));
    QCOMPARE(pages->pages.at(0).bands.at(0).items.size(), 1);
    // The band starts at the page's top margin of 5 mm.
    QCOMPARE(pages->pages.at(0).bands.at(0).box.top, Distance::mm(5));
}

void TestLayoutLoader::readInTheEditorsEncoding_data()
{
    // Each row is the valid layout with "design" replaced by accented text, saved as a Windows
    // editor could save it.
    QTest::addColumn<QByteArray>("bytes");
    const QString layout =
        QString::fromUtf8(ValidLayout).replace(QStringLiteral("design"), QStringLiteral("Carné año"));
    QStringEncoder utf16le(QStringConverter::Utf16LE), utf16be(QStringConverter::Utf16BE);
    // toLatin1 is enough for Windows-1252 because é and ñ have the same byte in both encodings.
    QTest::newRow("Windows-1252 (Notepad's ANSI)") << layout.toLatin1();
    QTest::newRow("UTF-8") << layout.toUtf8();
    // The UTF-8 byte-order mark is put in front of the JSON, where a JSON parser would otherwise
    // reject it.
    QTest::newRow("UTF-8 with a byte-order mark") << "\xEF\xBB\xBF" + layout.toUtf8();
    // The little-endian mark goes before the little-endian code units, and at the next row the
    // big-endian mark goes before big-endian units; the loader must pick the decoding from the
    // mark.
    QTest::newRow("UTF-16, little-endian, with a mark (Notepad's Unicode)")
        << "\xFF\xFE" + QByteArray(utf16le.encode(layout));
    QTest::newRow("UTF-16, big-endian, with a mark") << "\xFE\xFF" + QByteArray(utf16be.encode(layout));
}

// A layout saved by Windows editors in any of the encodings the settings file is read
// in; every character used is in Latin-1 and Windows-1252 alike.
void TestLayoutLoader::readInTheEditorsEncoding()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    Hooks hooks;
    TQuickRep report;
    report.loadLayout(write(dir, bytes), &hooks);
    // Only a correct decoding gives back the accented caption; a wrong guess would garble é and ñ
    // or fail to parse.
    QCOMPARE(report.element<TQRLabel>(QStringLiteral("Title"))->caption(), QStringLiteral("Carné año"));
    QCOMPARE(report.band()->elements().size(), 2);
}

void TestLayoutLoader::refused_data()
{
    // Each row pairs a broken layout with a fragment of the message it must raise; refused checks
    // the common prefix separately, so the reason may be any part of the rest.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("reason");
    const QByteArray valid(ValidLayout);
    // The comma standing where a value should be is on the second line, and the message must give
    // that line and column.
    QTest::newRow("not JSON: the place named")
        << QByteArray("{\n  \"page\": ,\n}") << QStringLiteral("line 2, column 12: ");
    // The replacement also drops the comma after the text, so the next key follows without a
    // separator. The column is counted in characters: counted in bytes it would be one higher,
    // because ñ takes two bytes in UTF-8.
    QTest::newRow("not JSON after an accent: the column in characters")
        << QByteArray(valid).replace("\"text\": \"design\",", "\"text\": \"diseño\"")
        << QStringLiteral("line 8, column 24: ");
    // Valid JSON whose top level is an array and not an object.
    QTest::newRow("not one object") << QByteArray("[1, 2]") << QStringLiteral("does not hold one object");
    // Element errors are prefixed with the element's number, counted from 1, and its name in
    // parentheses.
    QTest::newRow("unknown font of an element")
        << QByteArray(valid).replace("\"text\": \"design\"",
                                     "\"text\": \"design\", \"font\": {\"family\": \"Comic Nonesuch\"}")
        << QStringLiteral("element 1 (Title): \"font.family\": unknown font \"Comic Nonesuch\"");
    QTest::newRow("unknown report font") << QByteArray(valid).replace("Liberation Sans", "Comic Nonesuch")
                                         << QStringLiteral("\"font.family\": unknown font \"Comic Nonesuch\"");
    // The message lists the handlers Hooks offers; only TitlePrint is listed, because
    // WrongArguments does not qualify.
    QTest::newRow("hook missing: the handlers there are")
        << QByteArray(valid).replace("TitlePrint", "NoSuchPrint")
        << QStringLiteral("element 1 (Title): \"onPrint\": unknown print handler NoSuchPrint; the print handlers "
                          "are TitlePrint");
    // The slot exists on Hooks, but with other arguments it counts as unknown.
    QTest::newRow("hook with other arguments") << QByteArray(valid).replace("TitlePrint", "WrongArguments")
                                               << QStringLiteral("\"onPrint\": unknown print handler WrongArguments;");
    QTest::newRow("unknown kind") << QByteArray(valid).replace("\"kind\": \"shape\"", "\"kind\": \"chart\"")
                                  << QStringLiteral("element 2 (Frame): \"kind\": unknown element kind \"chart\"");
    // Frame's kind together with its shape key, so the barcode and photo rows replace both and
    // leave no shape key behind.
    const QByteArray shapeKind("\"kind\": \"shape\", \"shape\": \"rectangle\"");
    QTest::newRow("barcode without a symbology")
        << QByteArray(valid).replace(shapeKind, "\"kind\": \"barcode\", \"field\": \"DocIdent\"")
        << QStringLiteral("element 2 (Frame): \"symbology\": missing; it is qr or code128");
    QTest::newRow("barcode of an unknown symbology")
        << QByteArray(valid).replace(shapeKind, "\"kind\": \"barcode\", \"symbology\": \"ean13\", \"field\": "
                                                "\"DocIdent\"")
        << QStringLiteral("element 2 (Frame): \"symbology\": unknown symbology \"ean13\"; it is qr or code128");
    // The data set is named Students in refused, which is why that name appears in the message.
    QTest::newRow("barcode of a field the data lacks")
        << QByteArray(valid).replace(shapeKind, "\"kind\": \"barcode\", \"symbology\": \"qr\", \"field\": "
                                                "\"Cedula\"")
        << QStringLiteral("element 2 (Frame): \"field\": Students has no field Cedula");
    QTest::newRow("photo without a field") << QByteArray(valid).replace(shapeKind, "\"kind\": \"photo\"")
                                           << QStringLiteral("element 2 (Frame): \"field\": missing");
    // A photo's allowed keys are the shared ones plus field, so stretch is refused.
    QTest::newRow("photo with a key of another kind")
        << QByteArray(valid).replace(shapeKind, "\"kind\": \"photo\", \"field\": \"DocIdent\", \"stretch\": true")
        << QStringLiteral("element 2 (Frame): \"stretch\": unknown key; the keys here are name, kind, box, enabled, "
                          "field");
    QTest::newRow("unknown shape") << QByteArray(valid).replace("rectangle", "circle")
                                   << QStringLiteral("element 2 (Frame): \"shape\": unknown shape \"circle\"");
    QTest::newRow("negative width") << QByteArray(valid).replace("\"width\": 30", "\"width\": -30")
                                    << QStringLiteral("element 1 (Title): \"box.width\": negative");
    // Renaming Frame to Title makes the second element the one reported, pointing back to element
    // 1.
    QTest::newRow("same name twice") << QByteArray(valid).replace("\"Frame\"", "\"Title\"")
                                     << QStringLiteral("element 2 (Title): \"name\": element 1 has the same name");
    // Renaming "band" is reported as an unknown top-level key, and the list of allowed keys
    // includes penWidthDpi, which the valid layout leaves out.
    QTest::newRow("no band") << QByteArray(valid).replace("\"band\"", "\"bands\"")
                             << QStringLiteral("\"bands\": unknown key; the keys here are name, page, font, "
                                               "penWidthDpi, band");
    // A number written as a string is refused, not converted.
    QTest::newRow("box not numbers") << QByteArray(valid).replace("\"top\": 2", "\"top\": \"2\"")
                                     << QStringLiteral("element 1 (Title): \"box.top\": missing or not a number");
    QTest::newRow("unknown key of an element")
        << QByteArray(valid).replace("\"enabled\": false", "\"visible\": false")
        << QStringLiteral("element 2 (Frame): \"visible\": unknown key; the keys here are name, kind, box, enabled, "
                          "shape, pen, brush");
    QTest::newRow("misspelt key of a box")
        << QByteArray(valid).replace("\"height\": 5}", "\"heigth\": 5}")
        << QStringLiteral("element 1 (Title): \"box.heigth\": unknown key; the keys here are left, top, width, "
                          "height");
    // Keys nested inside objects are reported with their full dotted path.
    QTest::newRow("unknown key of the margins")
        << QByteArray(valid).replace("\"right\": 8", "\"right\": 8, \"gutter\": 2")
        << QStringLiteral("\"page.margins.gutter\": unknown key");
    // pen is a shape's key, so on a label it is unknown.
    QTest::newRow("key of another kind of element")
        << QByteArray(valid).replace("\"onPrint\": \"TitlePrint\"", "\"onPrint\": \"TitlePrint\", \"pen\": {}")
        << QStringLiteral("element 1 (Title): \"pen\": unknown key");
    QTest::newRow("band of no height: the cards would stack")
        << QByteArray(valid).replace("\"height\": 20,", "\"height\": 0,")
        << QStringLiteral("\"band.height\": must be more than 0");
    // In landscape the page is 100 mm high; minus the top margin of 5 and the bottom margin of 6
    // that leaves 89 mm, less than the band's 90.
    QTest::newRow("band higher than the page between its margins")
        << QByteArray(valid).replace("\"height\": 20,", "\"height\": 90,")
        << QStringLiteral("\"band.height\": 90 mm does not fit between the page's top and bottom margins (89 mm)");
    QTest::newRow("box of no height") << QByteArray(valid).replace("\"height\": 5}", "\"height\": 0}")
                                      << QStringLiteral("element 1 (Title): \"box.height\": must be more than 0");
    // The label becomes a field element, and its text key is removed as well.
    QTest::newRow("field not in the data set")
        << QByteArray(valid)
               .replace("\"kind\": \"label\"", "\"kind\": \"field\", \"field\": \"NoExiste\"")
               .replace("\"text\": \"design\", ", "")
        << QStringLiteral("element 1 (Title): \"field\": Students has no field NoExiste");
    QTest::newRow("field element without a field")
        << QByteArray(valid).replace("\"kind\": \"label\"", "\"kind\": \"field\"").replace("\"text\": \"design\", ", "")
        << QStringLiteral("element 1 (Title): \"field\": missing");
    // The 7 inserted before the first element becomes element 1, and the path named is that of the
    // array.
    QTest::newRow("element not an object") << QByteArray(valid).replace("\"elements\": [", "\"elements\": [7, ")
                                           << QStringLiteral("\"band.elements\": element 1 is not an object");
}

void TestLayoutLoader::refused()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    Hooks hooks;
    // The data set is named so that the field checks can name it in their messages.
    FakeDataSet students;
    students.setObjectName(QStringLiteral("Students"));
    TQuickRep report;
    report.setDataSet(&students);
    const QString path = write(dir, json);
    try {
        report.loadLayout(path, &hooks);
        // Reached only when loadLayout returns without throwing.
        QFAIL("the layout was accepted");
    } catch (const EReportError &error) {
        // Every refusal starts with the same sentence naming the layout's path.
        QVERIFY2(error.message().startsWith(QStringLiteral("The report layout %1 is not valid: ").arg(path)),
                 qPrintable(error.message()));
        QVERIFY2(error.message().contains(reason), qPrintable(error.message()));
    }
}

void TestLayoutLoader::refusedLayoutKeepsTheReport()
{
    QTemporaryDir dir;
    Hooks hooks;
    TQuickRep report;
    report.loadLayout(write(dir, ValidLayout), &hooks);
    const QByteArray bad = QByteArray(ValidLayout).replace("TitlePrint", "NoSuchPrint");
    // Uses the same folder, so write truncates layout.json with the bad layout before the second
    // load.
    QVERIFY_THROWS_EXCEPTION(EReportError, report.loadLayout(write(dir, bad), &hooks));
    // The elements and the print hook from the first load are still there after the refused load.
    QCOMPARE(report.band()->elements().size(), 2);
    QVERIFY(report.element<TQRLabel>(QStringLiteral("Title"))->hasPrintHook());
}

// A family is looked up once while the fonts stay the same: one that was missing is
// taken once its font is added, and refused again once that font is removed.
void TestLayoutLoader::fontFollowsTheFontDatabase()
{
    // Wine's copy of the font; the test skips when it is absent, or when the system already has
    // Tahoma, because then the first load could not fail.
    const QString tahoma = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
    if (!QFile::exists(tahoma))
        QSKIP("Wine's tahoma.ttf is not installed (fonts-wine)");
    if (QFontDatabase::hasFamily(QStringLiteral("Tahoma")))
        QSKIP("this system has a Tahoma of its own");
    QTemporaryDir dir;
    Hooks hooks;
    TQuickRep report;
    const QString path = write(dir, QByteArray(ValidLayout).replace("Liberation Sans", "Tahoma"));
    QVERIFY_THROWS_EXCEPTION(EReportError, report.loadLayout(path, &hooks));
    // A negative id means the font could not be added.
    const int id = QFontDatabase::addApplicationFont(tahoma);
    QVERIFY(id >= 0);
    // Two loads with the font present must both succeed.
    report.loadLayout(path, &hooks);
    report.loadLayout(path, &hooks);
    QVERIFY(QFontDatabase::removeApplicationFont(id));
    // After the font is removed, a load must be refused again, so an earlier successful lookup is
    // not reused once the fonts have changed.
    QVERIFY_THROWS_EXCEPTION(EReportError, report.loadLayout(path, &hooks));
}

void TestLayoutLoader::missingFile()
{
    TQuickRep report;
    try {
        // No hooks are passed, because the file cannot even be opened; that failure is an
        // EFOpenError, not an EReportError.
        report.loadLayout(QStringLiteral("/no/such/layout.json"), nullptr);
        QFAIL("a missing layout was accepted");
    } catch (const EFOpenError &error) {
        QCOMPARE(error.message(), QStringLiteral("Cannot open file /no/such/layout.json"));
    }
}

void TestLayoutLoader::oddFileRefused_data()
{
    // Each row is a kind of file that makeOddFile puts where a layout is expected.
    QTest::addColumn<OddFile>("odd");
    QTest::newRow("FIFO") << OddFile::Fifo;
    QTest::newRow("link to /dev/zero") << OddFile::LinkToDevZero;
    QTest::newRow("folder") << OddFile::Folder;
    QTest::newRow("over 4 MB") << OddFile::OverLimit;
}

// Refused as a missing layout is, without waiting, and the report keeps its layout.
void TestLayoutLoader::oddFileRefused()
{
    QFETCH(OddFile, odd);
    QTemporaryDir dir;
    Hooks hooks;
    TQuickRep report;
    report.loadLayout(write(dir, ValidLayout), &hooks);
    const QString path = dir.filePath(QStringLiteral("odd.json"));
    // 4 << 20 is 4194304 bytes, the 4 MB limit in the row name.
    QVERIFY(makeOddFile(path, odd, 4 << 20));
    QString failure;
    // The load runs inside finishesInTime, which fails the check if the load does not return in
    // time; for example, opening a FIFO that has no writer could block.
    QVERIFY(finishesInTime(
        [&] {
            try {
                report.loadLayout(path, &hooks);
            } catch (const EFOpenError &error) {
                // failure stays empty if no EFOpenError is thrown, and then the comparison below
                // fails.
                failure = error.message();
            }
        },
        path));
    QCOMPARE(failure, QStringLiteral("Cannot open file %1").arg(path));
    // The layout loaded first is still in place.
    QCOMPARE(report.band()->elements().size(), 2);
}

QTEST_MAIN(CatchingTest<TestLayoutLoader>)
#include "tst_layoutloader.moc"
