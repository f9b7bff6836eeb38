// Saved report files: the pages come back exactly, and a damaged file is refused.
#include "base/exception.h"
#include "catchingtest.h"
#include "oddfiles.h"
#include "report/reportfile.h"
#include "smalldisk.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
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
            PlacedBand band{QStringLiteral("Band"),
                            {Distance::mm(7), Distance::mm(10 + 51.6 * b), Distance::mm(198.97), Distance::mm(51.59)},
                            {}};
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
            line.roundEnds = b != 1;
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
            QCOMPARE(sx->roundEnds, sy->roundEnds);
            const auto *ix = std::get_if<PlacedImage>(&x.items[2]);
            const auto *iy = std::get_if<PlacedImage>(&y.items[2]);
            QVERIFY(ix && iy);
            QVERIFY(ix->imageRect == iy->imageRect);
            QCOMPARE(ix->image.convertToFormat(QImage::Format_RGB32), iy->image.convertToFormat(QImage::Format_RGB32));
        }
    }
}

// A report file made by hand: the header of a letter-size report, then what 'body' writes.
QByteArray craftedFile(const std::function<void(QDataStream &)> &body)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << quint32(0x54515250) << quint16(2) << 215.9 << 279.4;
    body(out);
    return bytes;
}

// A band named by a null string at the top of the page, holding 'items' items.
void writeBand(QDataStream &out, quint32 items)
{
    out << QString() << 7.0 << 10.0 << 198.97 << 51.59 << items;
}

// Pictures of 'side' x 'side' pixels, one grey, in the stream's form of a picture (a
// marker, then the PNG file): the compressed file is small, the decoded picture is not.
void writePictures(QDataStream &out, int count, int side)
{
    QImage grey(side, side, QImage::Format_Grayscale8);
    grey.fill(128);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    QImageWriter writer(&png, "png");
    writer.setQuality(80); // the fastest compression: the test needs no small file
    QVERIFY(writer.write(grey));
    out << quint32(count);
    for (int n = 0; n < count; ++n) {
        out << qint32(1);
        out.writeRawData(png.data().constData(), int(png.data().size()));
    }
}

} // namespace

Q_DECLARE_METATYPE(OddFile)
Q_DECLARE_METATYPE(std::function<void(QDataStream &)>)

class TestReportFile : public QObject {
    Q_OBJECT
private slots:
    void roundTrip();
    void picturesStoredOnce();
    void fileOfVersionTwoRead();
    void damagedFileRefused_data();
    void damagedFileRefused();
    void missingFile();
    void claimBeyondTheFileRefused_data();
    void claimBeyondTheFileRefused();
    void oddFileRefused_data();
    void oddFileRefused();
    void saveNamesWhyItFails_data();
    void saveNamesWhyItFails();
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
    model.pages[0].bands[0].items[2] = PlacedImage{QStringLiteral("Crest"), {}, {}, big, {}};
    ReportFile::save(model, one);
    for (ReportPage &page : model.pages)
        for (PlacedBand &band : page.bands)
            band.items[2] = PlacedImage{QStringLiteral("Crest"), {}, {}, big, {}};
    const QString six = dir.filePath(QStringLiteral("six.qrp"));
    ReportFile::save(model, six);
    // Six placements of one picture cost hardly more than one.
    QVERIFY(QFileInfo(six).size() < QFileInfo(one).size() + 4096);
    const auto loaded = ReportFile::load(six);
    QCOMPARE(std::get<PlacedImage>(loaded->pages[1].bands[2].items[2]).image.cacheKey(),
             std::get<PlacedImage>(loaded->pages[0].bands[0].items[2]).image.cacheKey());
}

// A file saved before lines could end round: its lines end flat, as they were drawn.
void TestReportFile::fileOfVersionTwoRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.qrp"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(craftedFile([](QDataStream &out) {
        out << quint32(0) << quint32(1) << quint32(1); // no picture, one page of one band
        writeBand(out, 1);
        out << quint8(2) << QStringLiteral("QRShape3") << quint8(PlacedShape::HorizontalLine) << 16.14 << 0.0 << 76.46
            << 2.38 << QColor(0, 0, 128) << Distance::pixels(3, 96).mm() << QColor(Qt::white);
    }));
    file.close();
    const auto loaded = ReportFile::load(path);
    const auto &line = std::get<PlacedShape>(loaded->pages.at(0).bands.at(0).items.at(0));
    QCOMPARE(line.name, QStringLiteral("QRShape3"));
    QCOMPARE(line.pen, QColor(0, 0, 128));
    QCOMPARE(line.fill, QColor(Qt::white));
    QVERIFY(!line.roundEnds);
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

void TestReportFile::claimBeyondTheFileRefused_data()
{
    using Body = std::function<void(QDataStream &)>;
    QTest::addColumn<Body>("body");

    QTest::newRow("many pages without bands") << Body([](QDataStream &out) {
        out << quint32(0) << quint32(300'000);
        for (int p = 0; p < 300'000; ++p)
            out << quint32(0);
    });
    QTest::newRow("more pages than the file holds") << Body([](QDataStream &out) {
        out << quint32(0) << quint32(1'000'000);
        writeBand(out << quint32(1), 0);
    });
    QTest::newRow("more bands than the file holds") << Body([](QDataStream &out) {
        out << quint32(0) << quint32(1) << quint32(1'000'000);
        writeBand(out, 0);
    });
    QTest::newRow("more items than the file holds") << Body([](QDataStream &out) {
        out << quint32(0) << quint32(1) << quint32(1);
        writeBand(out, 1'000'000);
    });
    QTest::newRow("more lines than the file holds") << Body([](QDataStream &out) {
        out << quint32(0) << quint32(1) << quint32(1);
        writeBand(out, 1);
        out << quint8(1) << QString() << 0.0 << 0.0 << 10.0 << 5.0 << QStringLiteral("Arial") << 9.0 << qint32(400)
            << false << false << false << quint32(1'000'000) << QString();
    });
    QTest::newRow("more pictures than the file holds")
        << Body([](QDataStream &out) { out << quint32(1'000'000) << qint32(0) << quint32(0); });
    QTest::newRow("pictures of more pixels than one picture may have") << Body([](QDataStream &out) {
        writePictures(out, 4, 5500);
        out << quint32(0);
    });
}

// A small file whose counts or pictures claim far more than it holds is refused, before
// the claim is given memory.
void TestReportFile::claimBeyondTheFileRefused()
{
    using Body = std::function<void(QDataStream &)>;
    QFETCH(Body, body);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.qrp"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray bytes = craftedFile(body);
    QVERIFY(bytes.size() < 2'000'000);
    file.write(bytes);
    file.close();
    try {
        ReportFile::load(path);
        QFAIL("the file was loaded");
    } catch (const EReportError &error) {
        QCOMPARE(error.message(), QStringLiteral("%1 is not a valid report file").arg(path));
    }
}

void TestReportFile::oddFileRefused_data()
{
    QTest::addColumn<OddFile>("odd");
    QTest::newRow("FIFO") << OddFile::Fifo;
    QTest::newRow("link to /dev/zero") << OddFile::LinkToDevZero;
    QTest::newRow("folder") << OddFile::Folder;
    QTest::newRow("over 256 MB") << OddFile::OverLimit;
}

// Refused as a missing report file is, without waiting.
void TestReportFile::oddFileRefused()
{
    QFETCH(OddFile, odd);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("odd.qrp"));
    QVERIFY(makeOddFile(path, odd, 256 << 20));
    QString failure;
    QVERIFY(finishesInTime(
        [&] {
            try {
                ReportFile::load(path);
            } catch (const EFOpenError &error) {
                failure = error.message();
            }
        },
        path));
    QCOMPARE(failure, QStringLiteral("Cannot open file %1").arg(path));
}

void TestReportFile::saveNamesWhyItFails_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("why");
    QTest::newRow("a FIFO") << "fifo"
                            << "it is not a regular file";
    QTest::newRow("a folder") << "folder"
                              << "it is a folder";
    QTest::newRow("a full disk") << "full disk"
                                 << "No space left on device";
}

// Saving refuses a target that is not a regular file before writing anything, and a
// disk that fills up is named as such.
void TestReportFile::saveNamesWhyItFails()
{
    QFETCH(QString, target);
    QFETCH(QString, why);
    QTemporaryDir dir;
    std::unique_ptr<SmallDisk> disk;
    PageModel model = sampleModel();
    QString path = dir.filePath(QStringLiteral("cards.qrp"));
    if (target == QLatin1String("fifo")) {
        QVERIFY(makeOddFile(path, OddFile::Fifo));
    } else if (target == QLatin1String("folder")) {
        QVERIFY(makeOddFile(path, OddFile::Folder));
    } else {
        disk = std::make_unique<SmallDisk>(QStringLiteral("16"));
        if (!disk->mounted())
            QSKIP("no small file system can be mounted here (mount -t tmpfs needs the right to mount)");
        path = disk->path() + QStringLiteral("/cards.qrp");
        // Many pages of text, far more than the disk holds; their one picture is written
        // before the disk is full.
        const QList<ReportPage> two = model.pages;
        for (int i = 0; i < 200; ++i)
            model.pages += two;
    }
    QString failure;
    QVERIFY(finishesInTime(
        [&] {
            try {
                ReportFile::save(model, path);
            } catch (const EReportError &e) {
                failure = e.message();
            }
        },
        path));
    QCOMPARE(failure, QStringLiteral("Cannot write file %1: %2").arg(path, why));
    const QString folder = QFileInfo(path).absolutePath();
    const QStringList left =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QCOMPARE(left, disk ? QStringList() : QStringList{QStringLiteral("cards.qrp")});
}

QTEST_MAIN(CatchingTest<TestReportFile>)
#include "tst_reportfile.moc"
