// Building a report from a layout file, and the layout files that are refused.
#include "base/exception.h"
#include "oddfiles.h"
#include "report/tqrband.h"
#include "report/tqrlabel.h"
#include "report/tqrprintable.h"
#include "report/tqrshape.h"
#include "report/tquickrep.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class Hooks : public QObject {
    Q_OBJECT
public slots:
    void TitlePrint(QObject *, QString &text) { text = QStringLiteral("filled"); }
    void WrongArguments(QString &) {}
};

namespace {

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

QString write(QTemporaryDir &dir, const QByteArray &json)
{
    const QString path = dir.filePath(QStringLiteral("layout.json"));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(json);
    return path;
}

} // namespace

Q_DECLARE_METATYPE(OddFile)

class TestLayoutLoader : public QObject {
    Q_OBJECT
private slots:
    void buildsTheReport();
    void refused_data();
    void refused();
    void refusedLayoutKeepsTheReport();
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
    QCOMPARE(setup.pageWidth(), Distance::mm(150));
    QCOMPARE(setup.pageHeight(), Distance::mm(100));
    QCOMPARE(setup.marginLeft, Distance::mm(7));
    QCOMPARE(setup.marginBottom, Distance::mm(6));
    QCOMPARE(report.band()->objectName(), QStringLiteral("Detail"));
    QCOMPARE(report.band()->elements().size(), 2);
    auto *title = report.element<TQRLabel>(QStringLiteral("Title"));
    QVERIFY(title);
    QCOMPARE(title->font().pointSizeF(), 12.0);
    QVERIFY(title->hasPrintHook());
    QCOMPARE(title->textToPrint(nullptr), QStringLiteral("filled"));
    QCOMPARE(title->caption(), QStringLiteral("design"));
    QVERIFY(!report.element<TQRShape>(QStringLiteral("Frame"))->isEnabled());

    // The disabled frame is not placed; the hooked title is.
    const auto pages = report.layoutPages();
    QCOMPARE(pages->pageWidth, Distance::mm(150));
    QCOMPARE(pages->pages.at(0).bands.at(0).items.size(), 1);
    QCOMPARE(pages->pages.at(0).bands.at(0).box.top, Distance::mm(5));
}

void TestLayoutLoader::refused_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("reason");
    const QByteArray valid(ValidLayout);
    QTest::newRow("not JSON: the place named")
        << QByteArray("{\n  \"page\": ,\n}") << QStringLiteral("line 2, column ");
    QTest::newRow("not one object") << QByteArray("[1, 2]") << QStringLiteral("does not hold one object");
    QTest::newRow("unknown font of an element")
        << QByteArray(valid).replace("\"text\": \"design\"",
                                     "\"text\": \"design\", \"font\": {\"family\": \"Comic Nonesuch\"}")
        << QStringLiteral("element 1 (Title): unknown font \"Comic Nonesuch\"");
    QTest::newRow("unknown report font") << QByteArray(valid).replace("Liberation Sans", "Comic Nonesuch")
                                         << QStringLiteral("unknown font \"Comic Nonesuch\"");
    QTest::newRow("hook missing") << QByteArray(valid).replace("TitlePrint", "NoSuchPrint")
                                  << QStringLiteral("element 1 (Title): Hooks has no print handler NoSuchPrint");
    QTest::newRow("hook with other arguments")
        << QByteArray(valid).replace("TitlePrint", "WrongArguments") << QStringLiteral("WrongArguments");
    QTest::newRow("unknown kind") << QByteArray(valid).replace("\"kind\": \"shape\"", "\"kind\": \"chart\"")
                                  << QStringLiteral("element 2 (Frame): unknown element kind \"chart\"");
    QTest::newRow("unknown shape") << QByteArray(valid).replace("rectangle", "circle")
                                   << QStringLiteral("unknown shape");
    QTest::newRow("negative width") << QByteArray(valid).replace("\"width\": 30", "\"width\": -30")
                                    << QStringLiteral("negative");
    QTest::newRow("same name twice") << QByteArray(valid).replace("\"Frame\"", "\"Title\"")
                                     << QStringLiteral("two elements named Title");
    QTest::newRow("no band") << QByteArray(valid).replace("\"band\"", "\"bands\"") << QStringLiteral("\"band\"");
    QTest::newRow("box not numbers") << QByteArray(valid).replace("\"top\": 2", "\"top\": \"2\"")
                                     << QStringLiteral("\"top\"");
}

void TestLayoutLoader::refused()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    Hooks hooks;
    TQuickRep report;
    const QString path = write(dir, json);
    try {
        report.loadLayout(path, &hooks);
        QFAIL("the layout was accepted");
    } catch (const EReportError &error) {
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
    QVERIFY_THROWS_EXCEPTION(EReportError, report.loadLayout(write(dir, bad), &hooks));
    QCOMPARE(report.band()->elements().size(), 2);
    QVERIFY(report.element<TQRLabel>(QStringLiteral("Title"))->hasPrintHook());
}

void TestLayoutLoader::missingFile()
{
    TQuickRep report;
    try {
        report.loadLayout(QStringLiteral("/no/such/layout.json"), nullptr);
        QFAIL("a missing layout was accepted");
    } catch (const EFOpenError &error) {
        QCOMPARE(error.message(), QStringLiteral("Cannot open file /no/such/layout.json"));
    }
}

void TestLayoutLoader::oddFileRefused_data()
{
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
    QVERIFY(makeOddFile(path, odd, 4 << 20));
    QString failure;
    QVERIFY(finishesInTime(
        [&] {
            try {
                report.loadLayout(path, &hooks);
            } catch (const EFOpenError &error) {
                failure = error.message();
            }
        },
        path));
    QCOMPARE(failure, QStringLiteral("Cannot open file %1").arg(path));
    QCOMPARE(report.band()->elements().size(), 2);
}

QTEST_MAIN(TestLayoutLoader)
#include "tst_layoutloader.moc"
