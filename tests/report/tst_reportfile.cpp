// Saved report files: the pages come back exactly, and a damaged file is refused.
#include "report/reportfile.h"
#include "base/exception.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

PageModel sampleModel()
{
    PageModel model;
    model.pageWidth = Distance::mm(215.9);
    model.pageHeight = Distance::mm(279.4);
    QImage crest(30, 20, QImage::Format_RGB32);
    crest.fill(Qt::red);
    for (int p = 0; p < 2; ++p) {
        ReportPage page;
        for (int b = 0; b < 3; ++b) {
            PlacedBand band{QStringLiteral("Band"), {Distance::mm(7), Distance::mm(10 + 51.6 * b), Distance::mm(198.97),
                                                     Distance::mm(51.59)}, {}};
            PlacedText text;
            text.name = QStringLiteral("Name");
            text.box = band.box.translated(Distance::mm(17.2), Distance::mm(21.96));
            text.font = QFont(QStringLiteral("Times New Roman"), 7, QFont::Bold);
            text.lines = {QStringLiteral("Línea %1").arg(b), QStringLiteral("segunda")};
            text.lineHeight = Distance::mm(2.7);
            text.ascent = Distance::mm(2.1);
            text.clip = b == 1;
            band.items.append(text);
            PlacedShape line;
            line.name = QStringLiteral("Line");
            line.kind = PlacedShape::VerticalLine;
            line.box = band.box;
            line.pen = QColor(0, 0, 128);
            line.penWidth = Distance::pixels(3, 96);
            band.items.append(line);
            PlacedImage image;
            image.name = QStringLiteral("Crest");
            image.box = band.box;
            image.imageRect = band.box.translated(Distance::mm(1), Distance());
            image.image = crest;
            band.items.append(image);
            page.bands.append(band);
        }
        model.pages.append(page);
    }
    return model;
}

void compareModels(const PageModel &a, const PageModel &b)
{
    QCOMPARE(a.pageWidth, b.pageWidth);
    QCOMPARE(a.pageHeight, b.pageHeight);
    QCOMPARE(a.pages.size(), b.pages.size());
    for (qsizetype p = 0; p < a.pages.size(); ++p) {
        QCOMPARE(a.pages[p].bands.size(), b.pages[p].bands.size());
        for (qsizetype n = 0; n < a.pages[p].bands.size(); ++n) {
            const PlacedBand &x = a.pages[p].bands[n], &y = b.pages[p].bands[n];
            QCOMPARE(x.name, y.name);
            QVERIFY(x.box == y.box);
            QCOMPARE(x.items.size(), y.items.size());
            const auto *tx = std::get_if<PlacedText>(&x.items[0]);
            const auto *ty = std::get_if<PlacedText>(&y.items[0]);
            QVERIFY(tx && ty);
            QCOMPARE(tx->lines, ty->lines);
            QCOMPARE(tx->font, ty->font);
            QCOMPARE(tx->clip, ty->clip);
            QVERIFY(tx->box == ty->box);
            QCOMPARE(tx->lineHeight, ty->lineHeight);
            const auto *sx = std::get_if<PlacedShape>(&x.items[1]);
            const auto *sy = std::get_if<PlacedShape>(&y.items[1]);
            QVERIFY(sx && sy);
            QCOMPARE(sx->kind, sy->kind);
            QCOMPARE(sx->pen, sy->pen);
            QCOMPARE(sx->penWidth, sy->penWidth);
            const auto *ix = std::get_if<PlacedImage>(&x.items[2]);
            const auto *iy = std::get_if<PlacedImage>(&y.items[2]);
            QVERIFY(ix && iy);
            QVERIFY(ix->imageRect == iy->imageRect);
            QCOMPARE(ix->image.convertToFormat(QImage::Format_RGB32), iy->image.convertToFormat(QImage::Format_RGB32));
        }
    }
}

} // namespace

class TestReportFile : public QObject {
    Q_OBJECT
private slots:
    void roundTrip();
    void picturesStoredOnce();
    void damagedFileRefused_data();
    void damagedFileRefused();
    void missingFile();
};

void TestReportFile::roundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Carnés 5 A.qrp"));
    const PageModel model = sampleModel();
    ReportFile::save(model, path);
    const auto loaded = ReportFile::load(path);
    compareModels(model, *loaded);
    // Printed or exported again, the pages carry the file's name.
    QCOMPARE(loaded->title, QStringLiteral("Carnés 5 A"));
}

void TestReportFile::picturesStoredOnce()
{
    QTemporaryDir dir;
    PageModel model = sampleModel();
    QImage big(400, 400, QImage::Format_RGB32);
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            big.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256));
    const QString one = dir.filePath(QStringLiteral("one.qrp"));
    model.pages[0].bands[0].items[2] = PlacedImage{QStringLiteral("Crest"), {}, {}, big};
    ReportFile::save(model, one);
    for (ReportPage &page : model.pages)
        for (PlacedBand &band : page.bands)
            band.items[2] = PlacedImage{QStringLiteral("Crest"), {}, {}, big};
    const QString six = dir.filePath(QStringLiteral("six.qrp"));
    ReportFile::save(model, six);
    // Six placements of one picture cost hardly more than one.
    QVERIFY(QFileInfo(six).size() < QFileInfo(one).size() + 4096);
    const auto loaded = ReportFile::load(six);
    QCOMPARE(std::get<PlacedImage>(loaded->pages[1].bands[2].items[2]).image.cacheKey(),
             std::get<PlacedImage>(loaded->pages[0].bands[0].items[2]).image.cacheKey());
}

void TestReportFile::damagedFileRefused_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("empty") << "empty";
    QTest::newRow("not a report") << "text";
    QTest::newRow("cut short") << "cut";
    QTest::newRow("trailing bytes") << "trailing";
    QTest::newRow("wrong version") << "version";
    QTest::newRow("huge count") << "count";
}

void TestReportFile::damagedFileRefused()
{
    QFETCH(QString, damage);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.qrp"));
    ReportFile::save(sampleModel(), path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    if (damage == QLatin1String("empty"))
        bytes.clear();
    else if (damage == QLatin1String("text"))
        bytes = "[ACTION]\nanio=2012\n";
    else if (damage == QLatin1String("cut"))
        bytes.chop(bytes.size() / 3);
    else if (damage == QLatin1String("trailing"))
        bytes.append("x");
    else if (damage == QLatin1String("version"))
        bytes[5] = char(9);
    else if (damage == QLatin1String("count"))
        bytes.replace(4 + 2 + 16, 4, QByteArray("\x7f\xff\xff\xff", 4)); // pictures
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    try {
        ReportFile::load(path);
        QFAIL("a damaged file was loaded");
    } catch (const EReportError &error) {
        QCOMPARE(error.message(), QStringLiteral("%1 is not a valid report file").arg(path));
    }
}

void TestReportFile::missingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("none.qrp"));
    QVERIFY_THROWS_EXCEPTION(EFOpenError, ReportFile::load(path));
    QVERIFY_THROWS_EXCEPTION(EReportError, ReportFile::save(sampleModel(), dir.filePath(QStringLiteral("no/r.qrp"))));
}

QTEST_MAIN(TestReportFile)
#include "tst_reportfile.moc"
