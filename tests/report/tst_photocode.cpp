// The photo and the code elements of a band: what the photo element cuts from a file,
// the white frame and the count of cards without a photo, and codes that a reader
// decodes back from the drawn page at a printer's resolution and at a phone photo's.
#include "catchingtest.h"
#include "fakedataset.h"
#include "report/bandcontext.h"
#include "report/barcodeelement.h"
#include "report/pagerenderer.h"
#include "report/photoelement.h"
#include "report/tquickrep.h"
#include "samples.h"

#include "base/exception.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <numeric>

namespace {

// A picture of four coloured quarters: red top-left, green top-right, blue bottom-left,
// yellow bottom-right, so that what was cut and how it was turned shows in its corners.
QImage quarters(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    const int w = size.width() / 2, h = size.height() / 2;
    painter.fillRect(0, 0, w, h, Qt::red);
    painter.fillRect(w, 0, size.width() - w, h, Qt::green);
    painter.fillRect(0, h, w, size.height() - h, Qt::blue);
    painter.fillRect(w, h, size.width() - w, size.height() - h, Qt::yellow);
    return image;
}

// A JPEG whose EXIF block (when 'orientation' is not 0) tells how the camera was held.
QByteArray jpeg(const QImage &image, int orientation = 0)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    if (orientation == 0)
        return bytes;
    // APP1 "Exif": a big-endian TIFF header and one IFD with the Orientation tag.
    QByteArray exif("Exif\0\0MM\0\x2a\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\0\0\0\0\0\0\0", 32);
    exif[25] = char(orientation);
    QByteArray app1("\xff\xe1", 2);
    const int length = int(exif.size()) + 2;
    app1.append(char(length >> 8)).append(char(length & 0xff)).append(exif);
    return bytes.left(2) + app1 + bytes.mid(2);
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
    return file.fileName();
}

// Eight colours far apart, so that a photo's two halves tell which of 64 it is.
const QColor Palette[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta, Qt::white, Qt::black};

QImage numberedPhoto(int number)
{
    QImage image(85, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 85, 50, Palette[number % 8]);
    painter.fillRect(0, 50, 85, 50, Palette[number / 8 % 8]);
    return image;
}

// A band of one photo element over the field "foto", whose text is a file of 'dir'.
PhotoElement *addPhoto(TQuickRep &report, const QTemporaryDir &dir)
{
    report.band()->setHeight(Distance::mm(30));
    report.band()->setWidth(Distance::mm(30));
    auto *photo = new PhotoElement;
    photo->setObjectName(QStringLiteral("Foto"));
    photo->setBox({Distance::mm(2), Distance::mm(2), Distance::mm(19.84), Distance::mm(23.28)});
    photo->setDataField(QStringLiteral("foto"));
    photo->setNameRule([&dir](const QString &text) { return text.isEmpty() ? QString() : dir.filePath(text); });
    report.band()->addElement(photo);
    return photo;
}

// Throws at the printing of the record whose "foto" names that file.
class FailingElement : public TQRPrintable {
public:
    explicit FailingElement(QString at) : m_at(std::move(at)) {}
    void layout(BandContext &context) const override
    {
        if (context.record && context.record->fieldText(QStringLiteral("foto")) == m_at)
            throw EReportError(QStringLiteral("failed at %1").arg(m_at));
    }

private:
    QString m_at;
};

bool near(QRgb pixel, QColor colour)
{
    return std::abs(qRed(pixel) - colour.red()) < 40 && std::abs(qGreen(pixel) - colour.green()) < 40 &&
           std::abs(qBlue(pixel) - colour.blue()) < 40;
}

// The band drawn alone at 'dpi', the paper's top-left corner at the image's.
QImage render(const ReportPage &page, Distance width, Distance height, double dpi)
{
    QImage image(int(width.toPixels(dpi) + 0.5), int(height.toPixels(dpi) + 0.5), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    image.fill(Qt::white);
    QPainter painter(&image);
    PageRenderer::render(painter, page);
    return image;
}

// What zbarimg reads in the image, one symbol a line ("QR-Code:1001").
QStringList decoded(const QImage &image)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.png"));
    image.save(path);
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), path});
    zbar.waitForFinished(30000);
    QStringList lines = QString::fromUtf8(zbar.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.sort();
    return lines;
}

} // namespace

class TstPhotoCode : public QObject {
    Q_OBJECT
private slots:
    void photoCutToFill_data();
    void photoCutToFill();
    void photoPerRecordAndMissingCounted();
    void photosPreparedAheadInCardOrder();
    void failureWhilePhotosAreAhead();
    void codeDecodesBack_data();
    void codeDecodesBack();
    void codeOfNothingPrintsNothing();
    void codeThatCannotBeMade();
};

void TstPhotoCode::photoCutToFill_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<QSize>("expected");
    // The colours at the cut's top-left, top-right, bottom-left and bottom-right corners.
    QTest::addColumn<QList<QColor>>("corners");

    const QColor r = Qt::red, g = Qt::green, b = Qt::blue, y = Qt::yellow;
    QTest::newRow("wide: centred across")
        << QSize(800, 200) << 0 << QSize(100, 100) << QSize(100, 100) << QList<QColor>{r, g, b, y};
    QTest::newRow("tall: the top kept") << QSize(200, 800) << 0 << QSize(100, 100) << QSize(100, 100)
                                        << QList<QColor>{r, g, r, g};
    QTest::newRow("small: not enlarged") << QSize(40, 80) << 0 << QSize(200, 200) << QSize(40, 40)
                                         << QList<QColor>{r, g, r, g};
    QTest::newRow("held turned right (6)")
        << QSize(400, 200) << 6 << QSize(100, 200) << QSize(100, 200) << QList<QColor>{b, r, y, g};
    QTest::newRow("upside down (3)") << QSize(200, 200) << 3 << QSize(50, 50) << QSize(50, 50)
                                     << QList<QColor>{y, b, g, r};
}

void TstPhotoCode::photoCutToFill()
{
    QFETCH(QSize, picture);
    QFETCH(int, orientation);
    QFETCH(QSize, target);
    QFETCH(QSize, expected);
    QFETCH(QList<QColor>, corners);

    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("foto.jpg"), jpeg(quarters(picture), orientation));
    const QImage cut = PhotoElement::cutToFill(path, target);
    QCOMPARE(cut.size(), expected);
    const int inset = 3;
    const QPoint points[] = {{inset, inset},
                             {cut.width() - 1 - inset, inset},
                             {inset, cut.height() - 1 - inset},
                             {cut.width() - 1 - inset, cut.height() - 1 - inset}};
    for (int i = 0; i < 4; ++i)
        QVERIFY2(near(cut.pixel(points[i]), corners.at(i)),
                 qPrintable(QStringLiteral("corner %1 is %2").arg(i).arg(QColor(cut.pixel(points[i])).name())));
}

// Each record's own photo; a record without one (no name, no file, a file that is no
// picture, an extension no picture has) prints its box white and is counted once.
void TstPhotoCode::photoPerRecordAndMissingCounted()
{
    QTemporaryDir dir;
    QImage red(600, 800, QImage::Format_RGB32);
    red.fill(Qt::red);
    writeFile(dir, QStringLiteral("rojo.jpg"), jpeg(red));
    QImage blue(30, 30, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    blue.save(dir.filePath(QStringLiteral("azul.bmp")), "BMP");
    writeFile(dir, QStringLiteral("roto.jpg"), QByteArray("not a picture"));
    writeFile(dir, QStringLiteral("foto.png"), jpeg(red));

    FakeDataSet data;
    const QStringList ids{QStringLiteral("rojo.jpg"),  QString(),
                          QStringLiteral("falta.jpg"), QStringLiteral("azul.bmp"),
                          QStringLiteral("roto.jpg"),  QStringLiteral("foto.png")};
    QList<FakeDataSet::Row> rows;
    for (const QString &id : ids)
        rows.append({{QStringLiteral("foto"), id}});
    data.setRows(rows);

    TQuickRep report;
    report.band()->setHeight(Distance::mm(30));
    report.band()->setWidth(Distance::mm(30));
    auto *photo = new PhotoElement;
    photo->setObjectName(QStringLiteral("Foto"));
    photo->setBox({Distance::mm(2), Distance::mm(2), Distance::mm(19.84), Distance::mm(23.28)});
    photo->setDataField(QStringLiteral("foto"));
    photo->setNameRule([&dir](const QString &text) { return text.isEmpty() ? QString() : dir.filePath(text); });
    report.band()->addElement(photo);
    report.setDataSet(&data);

    for (int run = 0; run < 2; ++run) {
        const auto pages = report.layoutPages();
        QList<const PlacedBand *> bands;
        for (const ReportPage &page : pages->pages)
            for (const PlacedBand &band : page.bands)
                bands.append(&band);
        QCOMPARE(bands.size(), ids.size());
        const PlacedImage *first = bands.at(0)->item<PlacedImage>(QStringLiteral("Foto"));
        QVERIFY(first);
        // No more than 300 dpi of the box: 19.84 x 23.28 mm.
        QCOMPARE(first->image.size(), QSize(235, 275));
        QVERIFY(near(first->image.pixel(100, 100), Qt::red));
        // The same pixels as a baseline JPEG, for a writer that embeds it as it is.
        QVERIFY(Samples::isBaselineJpeg(first->jpeg));
        const QImage embedded = QImage::fromData(first->jpeg, "JPEG");
        QCOMPARE(embedded.size(), first->image.size());
        QVERIFY(near(embedded.pixel(100, 100), Qt::red));
        QVERIFY(bands.at(3)->item<PlacedImage>(QStringLiteral("Foto")));
        for (int i : {1, 2, 4, 5}) {
            QVERIFY2(!bands.at(i)->item<PlacedImage>(QStringLiteral("Foto")), qPrintable(ids.at(i)));
            const PlacedShape *white = bands.at(i)->item<PlacedShape>(QStringLiteral("Foto"));
            QVERIFY(white);
            QCOMPARE(white->fill, QColor(Qt::white));
        }
        // Counted anew for every run.
        QCOMPARE(photo->missingInRun(), 4);
    }
}

// Photos are prepared on other threads while the layout goes on: every card still gets
// its own photo in its own place, the cards without one are counted once each, and a
// layout stopped on the way hands over the cards laid out until then, all finished.
void TstPhotoCode::photosPreparedAheadInCardOrder()
{
    QTemporaryDir dir;
    constexpr int Cards = 64;
    QList<FakeDataSet::Row> rows;
    for (int i = 0; i < Cards; ++i) {
        const QString name = QStringLiteral("%1.jpg").arg(i);
        // Every tenth card's photo is not there.
        if (i % 10 != 3)
            writeFile(dir, name, jpeg(numberedPhoto(i)));
        rows.append({{QStringLiteral("foto"), name}});
    }
    FakeDataSet data(rows);
    TQuickRep report;
    PhotoElement *photo = addPhoto(report, dir);
    report.setDataSet(&data);

    for (const int stopAt : {Cards + 1, 45}) {
        QList<PlacedBand> bands;
        const bool complete = report.layoutPages([&](ReportPage &&page) { bands.append(page.bands); },
                                                 [&](int records) { return records < stopAt; });
        const int laidOut = std::min(stopAt, Cards);
        QCOMPARE(complete, stopAt > Cards);
        QCOMPARE(bands.size(), laidOut);
        for (int i = 0; i < laidOut; ++i) {
            const PlacedImage *placed = bands.at(i).item<PlacedImage>(QStringLiteral("Foto"));
            if (i % 10 == 3) {
                QVERIFY2(!placed, qPrintable(QString::number(i)));
                QVERIFY(bands.at(i).item<PlacedShape>(QStringLiteral("Foto")));
                continue;
            }
            QVERIFY2(placed, qPrintable(QString::number(i)));
            const QImage &image = placed->image;
            QVERIFY2(near(image.pixel(image.width() / 2, image.height() / 4), Palette[i % 8]) &&
                         near(image.pixel(image.width() / 2, image.height() * 3 / 4), Palette[i / 8 % 8]),
                     qPrintable(QStringLiteral("card %1 shows another photo").arg(i)));
            QVERIFY(!placed->jpeg.isEmpty());
        }
        QCOMPARE(photo->missingInRun(), (laidOut + 6) / 10);
    }
}

// A failure of the layout while photos are being prepared for the cards after it leaves
// the layout as any failure does; the next run lays every card out.
void TstPhotoCode::failureWhilePhotosAreAhead()
{
    QTemporaryDir dir;
    QList<FakeDataSet::Row> rows;
    for (int i = 0; i < 40; ++i) {
        const QString name = QStringLiteral("%1.jpg").arg(i);
        writeFile(dir, name, jpeg(numberedPhoto(i)));
        rows.append({{QStringLiteral("foto"), name}});
    }
    FakeDataSet data(rows);
    TQuickRep report;
    addPhoto(report, dir);
    auto *failing = new FailingElement(QStringLiteral("30.jpg"));
    report.band()->addElement(failing);
    report.setDataSet(&data);

    int pages = 0;
    QVERIFY_THROWS_EXCEPTION(EReportError, report.layoutPages([&](ReportPage &&) { ++pages; }));
    failing->setEnabled(false);
    const auto laidOut = report.layoutPages();
    int bands = 0;
    for (const ReportPage &page : laidOut->pages)
        bands += int(page.bands.size());
    QCOMPARE(bands, 40);
}

void TstPhotoCode::codeDecodesBack_data()
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        QSKIP("zbarimg is missing (package zbar-tools)");
    QTest::addColumn<int>("symbology");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<QString>("prefix");
    // A phone's camera as a scanning app sees the card: some 770 pixels across its
    // 86 mm, about 230 dpi.
    for (double dpi : {300.0, 230.0}) {
        QTest::addRow("QR at %g dpi", dpi) << int(BarcodeElement::QrCode) << 18.0 << 18.0 << dpi << "QR-Code:";
        QTest::addRow("Code 128 at %g dpi", dpi) << int(BarcodeElement::Code128) << 29.0 << 9.0 << dpi << "CODE-128:";
    }
}

void TstPhotoCode::codeDecodesBack()
{
    QFETCH(int, symbology);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(double, dpi);
    QFETCH(QString, prefix);

    // Code 128 writes letters beyond ASCII with its FNC4 shift, which the reader used here
    // does not read back: its row keeps to ASCII.
    QStringList values{QStringLiteral("1098765432"), QStringLiteral("TI-52.118.904"), QStringLiteral("Peña 77")};
    if (symbology == BarcodeElement::Code128)
        values.last() = QStringLiteral("Pena 77");
    QList<FakeDataSet::Row> rows;
    for (const QString &v : values)
        rows.append({{QStringLiteral("doc"), v}});
    FakeDataSet data(rows);
    TQuickRep report;
    report.band()->setHeight(Distance::mm(30));
    report.band()->setWidth(Distance::mm(40));
    auto *code = new BarcodeElement;
    code->setObjectName(QStringLiteral("Codigo"));
    code->setSymbology(BarcodeElement::Symbology(symbology));
    code->setDataField(QStringLiteral("doc"));
    code->setBox({Distance::mm(5), Distance::mm(3), Distance::mm(width), Distance::mm(height)});
    report.band()->addElement(code);
    report.setDataSet(&data);
    const auto pages = report.layoutPages();
    QCOMPARE(pages->pages.size(), 1);

    const QImage page = render(pages->pages.at(0), Distance::mm(60), Distance::mm(100), dpi);
    QStringList expected;
    for (const QString &v : values)
        expected << prefix + v;
    expected.sort();
    QCOMPARE(decoded(page), expected);

    // The code stays in its box, quiet zone and all.
    for (const PlacedBand &band : pages->pages.at(0).bands) {
        const PlacedBars *bars = band.item<PlacedBars>(QStringLiteral("Codigo"));
        QVERIFY(bars);
        for (const QRectF &bar : bars->bars)
            QVERIFY(QRectF(0, 0, width, height).adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(bar));
        const QRectF all = std::accumulate(bars->bars.cbegin(), bars->bars.cend(), QRectF(),
                                           [](const QRectF &a, const QRectF &r) { return a | r; });
        // Room is left around the bars: at least 4 modules of a QR code, 10 of a barcode.
        QVERIFY(all.left() > 0.5 || symbology == BarcodeElement::QrCode);
        QVERIFY(all.left() > 0.1 && all.right() < width - 0.1);
    }
}

void TstPhotoCode::codeOfNothingPrintsNothing()
{
    FakeDataSet data({{{QStringLiteral("doc"), QString()}}});
    TQuickRep report;
    report.band()->setHeight(Distance::mm(30));
    report.band()->setWidth(Distance::mm(40));
    auto *code = new BarcodeElement;
    code->setObjectName(QStringLiteral("Codigo"));
    code->setDataField(QStringLiteral("doc"));
    code->setBox({Distance::mm(5), Distance::mm(3), Distance::mm(18), Distance::mm(18)});
    report.band()->addElement(code);
    report.setDataSet(&data);
    const auto pages = report.layoutPages();
    QVERIFY(pages->pages.at(0).bands.at(0).items.isEmpty());
}

void TstPhotoCode::codeThatCannotBeMade()
{
    // Code 128 holds Latin-1 only.
    QVERIFY_THROWS_EXCEPTION(EReportError,
                             BarcodeElement::bars(BarcodeElement::Code128, QStringLiteral("Ωμέγα"), QSizeF(29, 9)));
    QVERIFY(!BarcodeElement::bars(BarcodeElement::QrCode, QStringLiteral("Ωμέγα"), QSizeF(18, 18)).isEmpty());
}

QTEST_MAIN(CatchingTest<TstPhotoCode>)
#include "tst_photocode.moc"
