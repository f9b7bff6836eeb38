// The card sheet as drawn: what only the pixels of a rendered page or the text of the
// PDF file show.
#include "cardfixture.h"
#include "report/pagerenderer.h"

#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

constexpr double Dpi = 150.0;

QImage renderPage(const ReportPage &page, const PageModel &model)
{
    QImage image(int(model.pageWidth.toPixels(Dpi) + 0.5), int(model.pageHeight.toPixels(Dpi) + 0.5),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(int(Dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(Dpi / 0.0254 + 0.5));
    image.fill(Qt::white);
    QPainter painter(&image);
    PageRenderer::render(painter, page);
    return image;
}

QPoint at(double xMm, double yMm)
{
    return QPoint(int(xMm * Dpi / 25.4), int(yMm * Dpi / 25.4));
}

// Pixels darker than light grey within the box (millimetres on the paper).
int darkPixels(const QImage &image, double left, double top, double right, double bottom)
{
    int n = 0;
    const QPoint a = at(left, top), b = at(right, bottom);
    for (int y = a.y(); y <= b.y(); ++y)
        for (int x = a.x(); x <= b.x(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                ++n;
    return n;
}

bool near(QColor c, QColor expected, int tolerance = 40)
{
    return std::abs(c.red() - expected.red()) <= tolerance && std::abs(c.green() - expected.green()) <= tolerance &&
           std::abs(c.blue() - expected.blue()) <= tolerance;
}

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestCardRender : public QObject {
    Q_OBJECT
private slots:
    void rectangleHidesTheNamesEnd();
    void crestShownOnlyWhenEnabled();
    void linesAndSignature();
    void pdfHoldsTheTexts();
    void tahomaTextsBoldAndTopAligned_data();
    void tahomaTextsBoldAndTopAligned();
    void pdfToAFolderThatIsNotThere();
};

void TestCardRender::rectangleHidesTheNamesEnd()
{
    CardFixture f;
    f.setUp(0);
    f.showOneLongName();
    const auto pages = f.report.layoutPages();
    const ReportPage &page = pages->pages.at(0);

    // The name's line, 21.96 mm into the card at 10 mm, inside the rectangle's
    // outline (71.97 to 91.81 mm across, from the 7 mm margin).
    const double top = 10 + 21.96 + 0.4, bottom = 10 + 21.96 + 3.0;
    const double frameLeft = 7 + 71.97 + 0.6, frameRight = 7 + 71.97 + 19.84 - 0.6;
    const QImage drawn = renderPage(page, *pages);
    QVERIFY(darkPixels(drawn, 7 + 17.2, top, 7 + 71.97 - 0.5, bottom) > 50);
    QCOMPARE(darkPixels(drawn, frameLeft, top, frameRight, bottom), 0);

    // Without the rectangle, the name's end is there.
    ReportPage withoutFrame = page;
    QList<PlacedItem> &items = withoutFrame.bands[0].items;
    items.removeIf([](const PlacedItem &i) { return placedItemName(i) == QLatin1String("QRShape1"); });
    const QImage bare = renderPage(withoutFrame, *pages);
    QVERIFY(darkPixels(bare, frameLeft, top, frameRight, bottom) > 50);
}

void TestCardRender::crestShownOnlyWhenEnabled()
{
    CardFixture f;
    f.setUp(2);
    auto *crest = f.report.element<TQRImage>(QStringLiteral("QRImage1"));
    // The crest's box on the second card (61.6 mm), middle point.
    const QPoint middle = at(7 + 18.79 + 4.5, 61.6 + 7.41 + 4.36);

    auto pages = f.report.layoutPages();
    QImage drawn = renderPage(pages->pages.at(0), *pages);
    QVERIFY(near(drawn.pixelColor(middle), Qt::red));
    // Stretched over the whole box: red close to each corner too.
    QVERIFY(near(drawn.pixelColor(at(7 + 18.79 + 0.3, 61.6 + 7.41 + 0.3)), Qt::red));
    QVERIFY(near(drawn.pixelColor(at(7 + 18.79 + 8.7, 61.6 + 7.41 + 8.4)), Qt::red));
    QVERIFY(near(drawn.pixelColor(at(7 + 18.79 + 9.4, 61.6 + 7.41 + 4)), Qt::white));

    crest->setEnabled(false);
    pages = f.report.layoutPages();
    drawn = renderPage(pages->pages.at(0), *pages);
    QVERIFY(near(drawn.pixelColor(middle), Qt::white));
}

void TestCardRender::linesAndSignature()
{
    CardFixture f;
    f.setUp(1);
    const auto pages = f.report.layoutPages();
    const QImage drawn = renderPage(pages->pages.at(0), *pages);
    const QColor navy(0, 0, 128);
    // Top edge at 1.19 mm, left edge at 16.01 mm, divider at 6.48 mm.
    QVERIFY(near(drawn.pixelColor(at(7 + 50, 10 + 1.19)), navy));
    QVERIFY(near(drawn.pixelColor(at(7 + 16.01, 10 + 30)), navy));
    QVERIFY(near(drawn.pixelColor(at(7 + 60, 10 + 6.48)), navy));
    QVERIFY(near(drawn.pixelColor(at(7 + 85, 10 + 3.5)), Qt::white));
    // About 0.8 mm thick: navy 0.3 mm off the middle, white 0.7 mm off.
    QVERIFY(near(drawn.pixelColor(at(7 + 50, 10 + 1.19 + 0.3)), navy, 60));
    QVERIFY(near(drawn.pixelColor(at(7 + 50, 10 + 1.19 + 0.7)), Qt::white, 60));

    // The signature keeps its size and is cut off at the box's right edge (165.37 mm).
    QVERIFY(near(drawn.pixelColor(at(7 + 123.5, 10 + 30)), Qt::blue));
    QVERIFY(near(drawn.pixelColor(at(7 + 165.0, 10 + 30)), Qt::blue));
    QVERIFY(near(drawn.pixelColor(at(7 + 166.0, 10 + 30)), Qt::white));
}

void TestCardRender::pdfHoldsTheTexts()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    CardFixture f;
    f.setUp(7);
    const QString pdf = f.dir.filePath(QStringLiteral("cards.pdf"));
    f.report.exportPdf(pdf);

    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.contains(QStringLiteral("Pages:           2")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("612 x 792 pts")), qPrintable(info));

    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages.at(0).count(QStringLiteral("Fecha de vencimiento: dic de 2012")), 5);
    QCOMPARE(pages.at(1).count(QStringLiteral("Fecha de vencimiento: dic de 2012")), 2);
    QCOMPARE(pages.at(0).count(QStringLiteral("Sede: Principal")), 5);
    for (const char *utf8 :
         {"Colegio Nuestra Señora", "Este carné es personal e intransferible", "al teléfono 604 321 9876",
          "Carrera 45 # 12-08", "Barrio La Candelaria", "secretaria@colegio.edu.co", "Ana María Peñaloza", "Rectora",
          "Doc. Ident:", "1001", "Estudiante 1", "Año: 2012", "Grado: 5", "Grupo: A"}) {
        const QString expected = QString::fromUtf8(utf8);
        QVERIFY2(pages.at(0).contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + pages.at(0)));
    }
    QVERIFY(pages.at(1).contains(QStringLiteral("Estudiante 7")));
    QVERIFY(!pages.at(0).contains(QStringLiteral("Estudiante 6")));
}

void TestCardRender::tahomaTextsBoldAndTopAligned_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<double>("cellAscentEm"); // the Windows text cell: winAscent / units per em
    QTest::newRow("\"Año:\", Tahoma") << QStringLiteral("QRLabel10") << 2049.0 / 2048;
    QTest::newRow("the year, Tahoma") << QStringLiteral("QRLabel12") << 2049.0 / 2048;
    QTest::newRow("\"Grupo:\" beside them, Arial") << QStringLiteral("QRLabel2") << 1854.0 / 2048;
}

void TestCardRender::tahomaTextsBoldAndTopAligned()
{
    QFETCH(QString, element);
    QFETCH(double, cellAscentEm);

    CardFixture f;
    f.setUp(1);
    const auto pages = f.report.layoutPages();
    const PlacedText *text = pages->pages.at(0).bands.at(0).item<PlacedText>(element);
    QVERIFY(text);
    QVERIFY(text->font.bold());

    // The text alone on a page, as printed and with the bold taken away.
    constexpr double Fine = 300.0;
    auto render = [&](const PlacedText &t) {
        QImage image(int(pages->pageWidth.toPixels(Fine)), int(pages->pageHeight.toPixels(Fine)), QImage::Format_RGB32);
        image.setDotsPerMeterX(int(Fine / 0.0254 + 0.5));
        image.setDotsPerMeterY(int(Fine / 0.0254 + 0.5));
        image.fill(Qt::white);
        QPainter painter(&image);
        ReportPage page;
        page.bands.append(PlacedBand{QString(), RectMm{}, {t}});
        PageRenderer::render(painter, page);
        return image.copy(text->box.toPixels(Fine).toAlignedRect().adjusted(0, -10, 0, 10));
    };
    auto darkRows = [](const QImage &image, int *first) {
        int n = 0;
        *first = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    ++n;
                    if (*first < 0)
                        *first = y;
                }
        return n;
    };
    PlacedText regular = *text;
    regular.font.setBold(false);
    // Emboldening thickens the strokes every way; where the letters start shows on the
    // regular face.
    int top = 0, unused = 0;
    const int bold = darkRows(render(*text), &unused);
    const int plain = darkRows(render(regular), &top);
    QVERIFY2(bold > plain * 1.25, qPrintable(QStringLiteral("bold %1, regular %2 dark pixels").arg(bold).arg(plain)));
    const double measured = (top - 10) * 25.4 / Fine;
    // The letters' own top above the baseline, from the font; the baseline lies one cell
    // ascent below the box's top.
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(int(Fine / 0.0254 + 0.5));
    device.setDotsPerMeterY(int(Fine / 0.0254 + 0.5));
    const double glyphTopMm =
        -QFontMetricsF(regular.font, &device).tightBoundingRect(text->lines.value(0)).top() * 25.4 / Fine;
    const double inkTopMm = cellAscentEm * regular.font.pointSizeF() * 25.4 / 72 - glyphTopMm;
    QVERIFY2(std::abs(measured - inkTopMm) < 0.15,
             qPrintable(QStringLiteral("ink starts %1 mm below the box's top, not %2").arg(measured).arg(inkTopMm)));
}

void TestCardRender::pdfToAFolderThatIsNotThere()
{
    CardFixture f;
    f.setUp(1);
    QVERIFY_THROWS_EXCEPTION(EReportError, f.report.exportPdf(f.dir.filePath(QStringLiteral("no/such/cards.pdf"))));
}

QTEST_MAIN(TestCardRender)
#include "tst_cardrender.moc"
