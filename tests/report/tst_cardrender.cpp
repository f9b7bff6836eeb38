// The card sheet as drawn: what only the pixels of a rendered page or the text of the
// PDF file show.
#include "cardfixture.h"
#include "catchingtest.h"
#include "report/pagerenderer.h"

#include <QFile>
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

// A part of the page at a printer's resolution: 'area' in millimetres on the paper.
class FineRender {
public:
    static constexpr double Dpi = 600.0;

    FineRender(const ReportPage &page, const RectMm &area) : m_area(area)
    {
        m_image = QImage(int(area.width.toPixels(Dpi)), int(area.height.toPixels(Dpi)), QImage::Format_RGB32);
        m_image.setDotsPerMeterX(int(Dpi / 0.0254 + 0.5));
        m_image.setDotsPerMeterY(int(Dpi / 0.0254 + 0.5));
        m_image.fill(Qt::white);
        QPainter painter(&m_image);
        painter.translate(-area.left.toPixels(Dpi), -area.top.toPixels(Dpi));
        PageRenderer::render(painter, page);
    }

    // The colour of the pixel at that place on the paper, in millimetres.
    QColor at(double xMm, double yMm) const
    {
        return m_image.pixelColor(int((xMm - m_area.left.mm()) * Dpi / 25.4),
                                  int((yMm - m_area.top.mm()) * Dpi / 25.4));
    }

    // Where the ink of 'colour' starts and ends on the paper along the row at 'yMm',
    // from 'fromMm' to 'toMm' (millimetres; both NaN when there is none).
    std::pair<double, double> runAcross(double yMm, double fromMm, double toMm, QColor colour) const
    {
        return run(
            fromMm, toMm, [&](double x) { return at(x, yMm); }, colour);
    }
    std::pair<double, double> runDown(double xMm, double fromMm, double toMm, QColor colour) const
    {
        return run(
            fromMm, toMm, [&](double y) { return at(xMm, y); }, colour);
    }

private:
    template<class F>
    static std::pair<double, double> run(double from, double to, F colourAt, QColor colour)
    {
        double first = std::nan(""), last = std::nan("");
        for (double p = from; p <= to; p += 25.4 / Dpi) {
            const QColor c = colourAt(p);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <
                90) {
                if (std::isnan(first))
                    first = p;
                last = p;
            }
        }
        return {first, last};
    }

    RectMm m_area;
    QImage m_image;
};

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
    void frameCornersClosed();
    void lineEnds_data();
    void lineEnds();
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

// The four navy lines meet at closed corners: around the point where the middles of
// two lines cross (which lines ending flat leave white), everything within 0.24 mm is
// navy; round ends reach 0.40 mm beyond a line's end, but a little less between the two
// lines' ends. The lines themselves lie where they always did.
void TestCardRender::frameCornersClosed()
{
    CardFixture f;
    f.setUp(1);
    const auto pages = f.report.layoutPages();
    const double left = 7, top = 10; // the first card's corner on the paper
    const FineRender drawn(pages->pages.at(0),
                           RectMm{Distance::mm(left + 13), Distance::mm(top - 1), Distance::mm(83), Distance::mm(53)});
    const QColor navy(0, 0, 128);

    const double leftX = 16.01, rightX = 91.02 + 3.175 / 2, topY = 1.19, bottomY = 49.08;
    for (const QPointF corner :
         {QPointF(leftX, topY), QPointF(rightX, topY), QPointF(leftX, bottomY), QPointF(rightX, bottomY)}) {
        for (double radius = 0; radius <= 0.245; radius += 0.03) {
            for (int degrees = 0; degrees < 360; degrees += 10) {
                const double x = corner.x() + radius * std::cos(qDegreesToRadians(double(degrees)));
                const double y = corner.y() + radius * std::sin(qDegreesToRadians(double(degrees)));
                QVERIFY2(near(drawn.at(left + x, top + y), navy, 60),
                         qPrintable(QStringLiteral("not navy at %1, %2 mm on the card").arg(x).arg(y)));
            }
        }
    }

    // Each line's pen, 0.79 mm wide, across its middle, to within a pixel at 600 dpi.
    const double pixel = 1.5 * 25.4 / FineRender::Dpi;
    const double halfPen = 3 * 25.4 / 96 / 2;
    struct Across {
        const char *name;
        bool horizontal;
        double middle; // the line's middle, across it
        double along;  // a place half-way along it
    };
    for (const Across &line :
         {Across{"top", true, topY, 54}, Across{"bottom", true, bottomY, 54}, Across{"divider", true, 6.48, 54},
          Across{"left", false, leftX, 25}, Across{"right", false, rightX, 25}}) {
        const auto [from, to] =
            line.horizontal ? drawn.runDown(left + line.along, top + line.middle - 1, top + line.middle + 1, navy)
                            : drawn.runAcross(top + line.along, left + line.middle - 1, left + line.middle + 1, navy);
        const double offset = line.horizontal ? top : left;
        QVERIFY2(std::abs(from - offset - (line.middle - halfPen)) <= pixel &&
                     std::abs(to - offset - (line.middle + halfPen)) <= pixel,
                 qPrintable(QStringLiteral("the %1 line runs from %2 to %3 mm")
                                .arg(QLatin1String(line.name))
                                .arg(from - offset)
                                .arg(to - offset)));
    }
}

void TestCardRender::lineEnds_data()
{
    QTest::addColumn<int>("penUnits");
    QTest::addColumn<double>("beyondEnds"); // how far the ink reaches past each end point, mm
    QTest::newRow("one unit: flat at its ends") << 1 << 0.0;
    QTest::newRow("two units: round, half the width beyond") << 2 << 25.4 / 96;
    QTest::newRow("three units: round") << 3 << 1.5 * 25.4 / 96;
}

// A horizontal and a vertical line of the pen alone on a page: along its middle, the
// ink ends at the end points, or half the pen's width beyond them.
void TestCardRender::lineEnds()
{
    QFETCH(int, penUnits);
    QFETCH(double, beyondEnds);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lines.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral(R"({"page": {"width": 100, "height": 100,
        "margins": {"top": 10, "bottom": 10, "left": 10, "right": 10}},
      "font": {"family": "Liberation Sans", "size": 10},
      "band": {"height": 60, "width": 60, "elements": [
        {"name": "Across", "kind": "shape", "shape": "horizontalLine",
         "box": {"left": 10, "top": 5, "width": 40, "height": 2}, "pen": {"color": "#000080", "width": %1}},
        {"name": "Down", "kind": "shape", "shape": "verticalLine",
         "box": {"left": 5, "top": 10, "width": 2, "height": 40}, "pen": {"color": "#000080", "width": %1}}]}})")
                   .arg(penUnits)
                   .toUtf8());
    file.close();
    TQuickRep report;
    report.loadLayout(path, nullptr);
    const auto pages = report.layoutPages();
    const FineRender drawn(pages->pages.at(0),
                           RectMm{Distance::mm(0), Distance::mm(0), Distance::mm(80), Distance::mm(80)});
    const QColor navy(0, 0, 128);
    const double pixel = 1.5 * 25.4 / FineRender::Dpi;

    const auto [acrossFrom, acrossTo] = drawn.runAcross(10 + 6, 10, 75, navy);
    QVERIFY2(std::abs(acrossFrom - (20 - beyondEnds)) <= pixel && std::abs(acrossTo - (60 + beyondEnds)) <= pixel,
             qPrintable(QStringLiteral("across from %1 to %2 mm").arg(acrossFrom).arg(acrossTo)));
    const auto [downFrom, downTo] = drawn.runDown(10 + 6, 10, 75, navy);
    QVERIFY2(std::abs(downFrom - (20 - beyondEnds)) <= pixel && std::abs(downTo - (60 + beyondEnds)) <= pixel,
             qPrintable(QStringLiteral("down from %1 to %2 mm").arg(downFrom).arg(downTo)));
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

QTEST_MAIN(CatchingTest<TestCardRender>)
#include "tst_cardrender.moc"
