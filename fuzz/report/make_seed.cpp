// Writes a small saved report (one page, one card: a text, a line and a picture) as the
// report-file fuzzer's seed: make_seed FILE.
#include "report/reportfile.h"

#include <QGuiApplication>
#include <cstdlib>

int main(int argc, char **argv)
{
    // Without exactly one file argument nothing is written.
    if (argc != 2)
        return 2;
    // The offscreen platform lets the application object, which the font and image need, start
    // without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);

    PageModel model;
    // The page is US Letter, 215.9 by 279.4 millimetres.
    model.pageWidth = Distance::mm(215.9);
    model.pageHeight = Distance::mm(279.4);
    PlacedBand band{
        QStringLiteral("QRBand3"), {Distance::mm(7), Distance::mm(10), Distance::mm(198.97), Distance::mm(51.59)}, {}};
    PlacedText text;
    text.name = QStringLiteral("QRDBText7");
    // The text box is the band's box moved right and down, so the item keeps the band's size.
    text.box = band.box.translated(Distance::mm(17.2), Distance::mm(21.96));
    text.font = QFont(QStringLiteral("Times New Roman"), 7, QFont::Bold);
    text.lines = {QStringLiteral("PEÑA MUÑOZ MARÍA JOSÉ")};
    text.lineHeight = Distance::mm(2.7);
    text.ascent = Distance::mm(2.1);
    band.items.append(text);
    PlacedShape line;
    line.name = QStringLiteral("QRShape2");
    line.kind = PlacedShape::HorizontalLine;
    line.box = band.box;
    line.pen = QColor(0, 0, 128);
    line.penWidth = Distance::pixels(3, 96);
    band.items.append(line);
    PlacedImage crest;
    crest.name = QStringLiteral("QRImage1");
    crest.box = band.box;
    crest.imageRect = band.box;
    // A 4 by 3 picture of 12 pixels keeps the seed small while still holding image data for the
    // fuzzer to mutate.
    crest.image = QImage(4, 3, QImage::Format_RGB32);
    crest.image.fill(Qt::darkBlue);
    band.items.append(crest);
    ReportPage page;
    page.bands.append(band);
    model.pages.append(page);
    // Saved through the same ReportFile code whose load() the fuzzer runs.
    ReportFile::save(model, QString::fromLocal8Bit(argv[1]));
    return 0;
}
