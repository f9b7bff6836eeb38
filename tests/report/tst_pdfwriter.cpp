// The program's own PDF writer against the card sheet as Qt's PDF writer wrote it
// (qtpdfreference.h): both rendered by pdftoppm at 300 dpi agree on every page to the
// pixel, or within one pixel of smoothing at an edge, the photos within JPEG noise;
// pdftotext finds the same words in the same boxes (to 0.01 mm) in both. And what the
// writer adds of its own: the part that repeats on every card written once, fonts cut
// to the glyphs used.
#include "cardfixture.h"
#include "cardpaper.h"
#include "catchingtest.h"
#include "qtpdfreference.h"
#include "report/barcodeelement.h"
#include "report/pdfexport.h"
#include "report/photoelement.h"
#include "report/reportfile.h"

#include <QBuffer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

namespace {

constexpr int Dpi = 300;
// Levels of a colour channel that two renders may differ by anywhere.
constexpr int Noise = 8;
// How much the mean level around a pixel may differ where an edge moved by less than a
// pixel: a column of three pixels turned three quarters darker or lighter.
constexpr int EdgeShift = 64;
// The mean difference of a photo's pixels that JPEG's loss may bring.
constexpr double PhotoNoise = 6.0;
// Text boxes agree to 0.01 mm, in points.
constexpr double BoxTolerance = 0.01 * 72.0 / 25.4;

// Students no other test uses: names drawn from Spanish first names and surnames with
// a seed of this test's own, grades and groups of a whole school.
QList<FakeDataSet::Row> hiddenSchool(int n)
{
    static const QStringList first{"Valentina", "Sebastián", "Isabella", "Matías",    "Sofía",  "Santiago",
                                   "Mariana",   "Nicolás",   "Lucía",    "Alejandro", "Camila", "Julián",
                                   "Gabriela",  "Tomás",     "Daniela",  "Emilio",    "Ximena", "Joaquín"};
    static const QStringList last{"Rodríguez", "Gómez",   "Martínez", "Pérez",   "Muñoz",  "Hernández",
                                  "Ospina",    "Castaño", "Quiñones", "Zuluaga", "Ibáñez", "Londoño"};
    QRandomGenerator random(25071);
    QList<FakeDataSet::Row> rows;
    for (int i = 0; i < n; ++i) {
        const auto pick = [&random](const QStringList &list) { return list.at(random.bounded(int(list.size()))); };
        rows.append({{QStringLiteral("NEstudiante"), pick(first) + ' ' + pick(last) + ' ' + pick(last)},
                     {QStringLiteral("DocIdent"), QString::number(random.bounded(10000000, 1999999999))},
                     {QStringLiteral("IGrado"), QString::number(1 + i / 9)},
                     {QStringLiteral("IGrupo"), QString(QChar('A' + i % 3))}});
    }
    return rows;
}

// A photo of a face-like picture with detail, so that a wrong crop or a lost picture shows.
QString writePhoto(CardFixture &f, int n)
{
    QImage image(240, 300, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(n * 47 % 360, 90, 230));
    QPainter painter(&image);
    painter.setBrush(QColor::fromHsv(n * 83 % 360, 160, 140));
    painter.drawEllipse(QRect(50, 40, 140, 180));
    painter.fillRect(QRect(0, 250, 240, 50), Qt::darkBlue);
    painter.end();
    const QString path = f.dir.filePath(QStringLiteral("foto%1.jpg").arg(n));
    image.save(path, "JPEG", 92);
    return path;
}

QStringList renderPages(const QString &pdf)
{
    const QString prefix = pdf + QStringLiteral(".page");
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"), {"-r", QString::number(Dpi), "-png", pdf, prefix});
    if (!pdftoppm.waitForFinished(120000) || pdftoppm.exitCode() != 0)
        return {};
    const QFileInfo info(prefix);
    QStringList pages = QDir(info.path()).entryList({info.fileName() + "-*.png"}, QDir::Files, QDir::Name);
    for (QString &page : pages)
        page = info.path() + '/' + page;
    return pages;
}

bool close(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= Noise && std::abs(qGreen(a) - qGreen(b)) <= Noise &&
           std::abs(qBlue(a) - qBlue(b)) <= Noise;
}

// A pixel of 'a' whose colour lies between the colours that 'b' has within one pixel of
// its place: the same edge, moved by less than a pixel, smoothed into other levels.
bool nearby(const QImage &a, const QImage &b, int x, int y)
{
    const QRgb pixel = a.pixel(x, y);
    int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int bx = x + dx, by = y + dy;
            if (bx < 0 || by < 0 || bx >= b.width() || by >= b.height())
                continue;
            const QRgb other = b.pixel(bx, by);
            const int channels[3] = {qRed(other), qGreen(other), qBlue(other)};
            for (int c = 0; c < 3; ++c) {
                low[c] = std::min(low[c], channels[c]);
                high[c] = std::max(high[c], channels[c]);
            }
        }
    }
    const int channels[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
    for (int c = 0; c < 3; ++c) {
        if (channels[c] < low[c] - Noise || channels[c] > high[c] + Noise)
            return false;
    }
    return true;
}

// The pixel and its neighbours look alike on average: an edge that a rasterizer put a
// fraction of a pixel apart (glyphs are placed at quarter pixels, and a position at a
// quarter's border may fall either side of it) is smoothed differently, no more.
bool sameAround(const QImage &a, const QImage &b, int x, int y)
{
    int sum[2][3] = {};
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = std::clamp(x + dx, 0, a.width() - 1), py = std::clamp(y + dy, 0, a.height() - 1);
            const QRgb pa = a.pixel(px, py), pb = b.pixel(px, py);
            sum[0][0] += qRed(pa), sum[0][1] += qGreen(pa), sum[0][2] += qBlue(pa);
            sum[1][0] += qRed(pb), sum[1][1] += qGreen(pb), sum[1][2] += qBlue(pb);
        }
    }
    for (int c = 0; c < 3; ++c) {
        if (std::abs(sum[0][c] - sum[1][c]) > 9 * EdgeShift)
            return false;
    }
    return true;
}

QList<QRect> photoBoxes(const ReportPage &page)
{
    QList<QRect> boxes;
    for (const PlacedBand &band : page.bands) {
        for (const PlacedItem &item : band.items) {
            if (const auto *image = std::get_if<PlacedImage>(&item))
                boxes.append(image->box.toPixels(Dpi).toAlignedRect().adjusted(-1, -1, 1, 1));
        }
    }
    return boxes;
}

// What differs between the renders: pixels that neither render has within one pixel of
// the other's place, outside the pictures, and the pictures' largest mean difference.
struct Difference {
    int pixels = 0;
    QPoint first;
    double photo = 0;
};

Difference compare(const QImage &ours, const QImage &theirs, const QList<QRect> &pictures)
{
    Difference d;
    for (int y = 0; y < ours.height(); ++y) {
        for (int x = 0; x < ours.width(); ++x) {
            if (close(ours.pixel(x, y), theirs.pixel(x, y)))
                continue;
            const QPoint at(x, y);
            if (std::any_of(pictures.cbegin(), pictures.cend(), [&](const QRect &r) { return r.contains(at); }))
                continue;
            if ((nearby(ours, theirs, x, y) && nearby(theirs, ours, x, y)) || sameAround(ours, theirs, x, y))
                continue;
            if (d.pixels++ == 0)
                d.first = at;
        }
    }
    for (const QRect &r : pictures) {
        const QRect inside = r.adjusted(3, 3, -3, -3).intersected(ours.rect());
        double sum = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const QRgb a = ours.pixel(x, y), b = theirs.pixel(x, y);
                sum += (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b))) /
                       3.0;
            }
        }
        if (!inside.isEmpty())
            d.photo = std::max(d.photo, sum / (double(inside.width()) * inside.height()));
    }
    return d;
}

struct Word {
    QString text;
    QRectF box;
};

QList<Word> wordsOf(const QString &pdf)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {"-bbox", pdf, "-"});
    pdftotext.waitForFinished(60000);
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> words;
    for (const QRegularExpressionMatch &m : word.globalMatch(html)) {
        const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble();
        words.append(
            {m.captured(5), QRectF(QPointF(x0, y0), QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    // In the order of their texts and places: a reader may find them in another order
    // where the part that repeats is drawn before a card's own texts.
    std::sort(words.begin(), words.end(), [](const Word &a, const Word &b) {
        const auto key = [](const Word &w) { return std::tuple(w.text, qRound(w.box.top()), qRound(w.box.left())); };
        return key(a) < key(b);
    });
    return words;
}

QString plainText(const QString &pdf)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {pdf, "-"});
    pdftotext.waitForFinished(60000);
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// The look of the card a row of the comparison asks for.
enum class Setup { Sheet, Cr80, Photo, PhotoQr, PhotoCode128, Saved };

} // namespace

Q_DECLARE_METATYPE(Setup)

class TestPdfWriter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sameAsQtsWriter_data();
    void sameAsQtsWriter();
    void repeatedPartWrittenOnce();
    void changedPartDrawnByTheCard();
    void pictureKeptAsGiven_data();
    void pictureKeptAsGiven();
};

void TestPdfWriter::initTestCase()
{
    for (const char *tool : {"pdftoppm", "pdftotext"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP("poppler-utils is not installed");
    }
}

void TestPdfWriter::sameAsQtsWriter_data()
{
    QTest::addColumn<int>("students");
    QTest::addColumn<QString>("campus");
    QTest::addColumn<bool>("longName");
    QTest::addColumn<Setup>("setup");
    QTest::newRow("hidden test school") << 23 << "Sede Norte" << false << Setup::Sheet;
    QTest::newRow("a campus that wraps") << 7 << "Sede Principal del Barrio Norte y de la Vereda El Carmen" << false
                                         << Setup::Sheet;
    QTest::newRow("an empty class") << 0 << "Principal" << false << Setup::Sheet;
    QTest::newRow("very long names") << 6 << "Principal" << true << Setup::Sheet;
    QTest::newRow("photo") << 6 << "Principal" << false << Setup::Photo;
    QTest::newRow("photo and QR code") << 6 << "Principal" << false << Setup::PhotoQr;
    QTest::newRow("photo and Code 128") << 6 << "Principal" << false << Setup::PhotoCode128;
    QTest::newRow("CR80 card sides") << 3 << "Sede Norte" << false << Setup::Cr80;
    QTest::newRow("a saved report file") << 7 << "Principal" << false << Setup::Saved;
}

void TestPdfWriter::sameAsQtsWriter()
{
    QFETCH(int, students);
    QFETCH(QString, campus);
    QFETCH(bool, longName);
    QFETCH(Setup, setup);

    CardFixture f;
    f.setUp(0);
    QList<FakeDataSet::Row> rows = hiddenSchool(students);
    if (longName) {
        rows[1][QStringLiteral("NEstudiante")] =
            QStringLiteral("MARÍA DE LOS ÁNGELES CASTAÑEDA RODRÍGUEZ DE VILLANUEVA Y MONTOYA");
        rows[4][QStringLiteral("NEstudiante")] = QStringLiteral("Ximena Quiñones Londoño Zuluaga de Ibáñez Ospina");
    }
    f.data.setRows(rows);
    f.hooks.sede = campus;
    if (setup == Setup::Cr80)
        f.report.setPageSetup(CardPaper::cr80());
    if (setup == Setup::Photo || setup == Setup::PhotoQr || setup == Setup::PhotoCode128) {
        auto *photo = f.report.element<PhotoElement>(QStringLiteral("QRFoto"));
        photo->setEnabled(true);
        photo->setDataField(QStringLiteral("DocIdent"));
        QHash<QString, QString> photos;
        for (int i = 0; i < rows.size(); ++i)
            photos.insert(rows.at(i).value(QStringLiteral("DocIdent")), i % 4 == 3 ? QString() : writePhoto(f, i));
        photo->setNameRule([photos](const QString &document) { return photos.value(document); });
    }
    if (setup == Setup::PhotoQr)
        f.report.element<BarcodeElement>(QStringLiteral("QRCodigoQR"))->setEnabled(true);
    if (setup == Setup::PhotoCode128)
        f.report.element<BarcodeElement>(QStringLiteral("QRCodigo128"))->setEnabled(true);

    std::shared_ptr<const PageModel> model = f.report.layoutPages();
    if (setup == Setup::Saved) {
        const QString saved = f.dir.filePath(QStringLiteral("cards.qrp"));
        ReportFile::save(*model, saved);
        model = ReportFile::load(saved);
    }
    const QString ours = f.dir.filePath(QStringLiteral("ours.pdf"));
    const QString theirs = f.dir.filePath(QStringLiteral("theirs.pdf"));
    writePdf(*model, ours);
    writeQtPdf(*model, theirs);

    const QStringList ourPages = renderPages(ours);
    const QStringList theirPages = renderPages(theirs);
    QCOMPARE(ourPages.size(), qsizetype(std::max<qsizetype>(1, model->pages.size())));
    QCOMPARE(ourPages.size(), theirPages.size());
    for (qsizetype p = 0; p < ourPages.size(); ++p) {
        const QImage a(ourPages.at(p)), b(theirPages.at(p));
        QCOMPARE(a.size(), b.size());
        const QList<QRect> pictures = p < model->pages.size() ? photoBoxes(model->pages.at(p)) : QList<QRect>();
        const Difference d =
            compare(a.convertToFormat(QImage::Format_RGB32), b.convertToFormat(QImage::Format_RGB32), pictures);
        QVERIFY2(d.pixels == 0, qPrintable(QStringLiteral("page %1: %2 pixels differ, the first at %3,%4")
                                               .arg(p + 1)
                                               .arg(d.pixels)
                                               .arg(d.first.x())
                                               .arg(d.first.y())));
        QVERIFY2(d.photo <= PhotoNoise,
                 qPrintable(QStringLiteral("page %1: pictures differ by %2 on average").arg(p + 1).arg(d.photo)));
    }

    const QList<Word> ourWords = wordsOf(ours), theirWords = wordsOf(theirs);
    QCOMPARE(ourWords.size(), theirWords.size());
    for (qsizetype i = 0; i < ourWords.size(); ++i) {
        const Word &a = ourWords.at(i), &b = theirWords.at(i);
        QCOMPARE(a.text, b.text);
        const bool same = std::abs(a.box.left() - b.box.left()) <= BoxTolerance &&
                          std::abs(a.box.top() - b.box.top()) <= BoxTolerance &&
                          std::abs(a.box.right() - b.box.right()) <= BoxTolerance &&
                          std::abs(a.box.bottom() - b.box.bottom()) <= BoxTolerance;
        QVERIFY2(same, qPrintable(QStringLiteral("\"%1\": %2,%3 %4,%5 against %6,%7 %8,%9")
                                      .arg(a.text)
                                      .arg(a.box.left())
                                      .arg(a.box.top())
                                      .arg(a.box.right())
                                      .arg(a.box.bottom())
                                      .arg(b.box.left())
                                      .arg(b.box.top())
                                      .arg(b.box.right())
                                      .arg(b.box.bottom())));
    }
    const QString text = plainText(ours);
    for (const FakeDataSet::Row &row : std::as_const(rows)) {
        for (const QString &word : row.value(QStringLiteral("NEstudiante")).split(' '))
            QVERIFY2(text.contains(word), qPrintable(word));
    }
    if (!rows.isEmpty())
        QVERIFY(text.contains(campus.section(' ', 0, 0)));
}

// The fixed part of the card (captions, the school's texts, lines, crest, signature) is
// one form placed by every card; the glyphs of a font are the ones the pages use.
void TestPdfWriter::repeatedPartWrittenOnce()
{
    CardFixture f;
    f.setUp(0);
    const QString one = f.dir.filePath(QStringLiteral("one.pdf"));
    const QString many = f.dir.filePath(QStringLiteral("many.pdf"));
    f.data.setRows(FakeDataSet::students(5));
    writePdf(*f.report.layoutPages(), one);
    f.data.setRows(FakeDataSet::students(500));
    writePdf(*f.report.layoutPages(), many);
    QFile a(one), b(many);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QByteArray bytes = b.readAll();
    QCOMPARE(bytes.count("/Subtype /Form"), 1);
    // The crest and the signature, whatever the number of cards.
    QCOMPARE(bytes.count("/Subtype /Image"), 2);
    QCOMPARE(bytes.count("/Subtype /CIDFontType2"), a.readAll().count("/Subtype /CIDFontType2"));
    // 495 cards more cost what their own texts take, not another copy of the card.
    QVERIFY2((b.size() - a.size()) / 495 < 400, qPrintable(QString::number((b.size() - a.size()) / 495)));
}

// A text that changes (the campus of a later card) is no part of the form: the card
// draws its own, and it is the only campus that card shows.
void TestPdfWriter::changedPartDrawnByTheCard()
{
    CardFixture f;
    f.setUp(0);
    f.data.setRows(hiddenSchool(10));
    int printed = 0;
    f.hooks.sede = QStringLiteral("Oriente");
    f.hooks.duringPrint = [&] {
        f.hooks.sede = ++printed > 6 ? QStringLiteral("Occidente") : QStringLiteral("Oriente");
    };
    const QString pdf = f.dir.filePath(QStringLiteral("campus.pdf"));
    writePdf(*f.report.layoutPages(), pdf);
    const QString text = plainText(pdf);
    QCOMPARE(text.count(QStringLiteral("Oriente")), 7);
    QCOMPARE(text.count(QStringLiteral("Occidente")), 3);
}

void TestPdfWriter::pictureKeptAsGiven_data()
{
    QTest::addColumn<bool>("withJpeg");
    QTest::newRow("a picture that comes as JPEG") << true;
    QTest::newRow("a picture of pixels only") << false;
}

// A picture that comes with its JPEG is embedded as those very bytes, not decoded or
// encoded again; one without is written losslessly. Either way it shows its pixels.
void TestPdfWriter::pictureKeptAsGiven()
{
    QFETCH(bool, withJpeg);
    QTemporaryDir dir;
    QImage image(120, 90, QImage::Format_RGB888);
    image.fill(QColor(200, 30, 40));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(image.save(&buffer, "JPEG", 90));
    PlacedImage picture;
    picture.name = QStringLiteral("QRFoto");
    picture.box = picture.imageRect = {Distance::mm(20), Distance::mm(20), Distance::mm(40), Distance::mm(30)};
    picture.image = image;
    if (withJpeg)
        picture.jpeg = jpeg;
    PageModel model;
    model.pageWidth = Distance::mm(100);
    model.pageHeight = Distance::mm(80);
    model.pages.append(ReportPage{{PlacedBand{QStringLiteral("band"), {}, {picture}}}, QString()});
    const QString pdf = dir.filePath(QStringLiteral("picture.pdf"));
    writePdf(model, pdf);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.contains(jpeg), withJpeg);
    QCOMPARE(bytes.contains("/DCTDecode"), withJpeg);
    const QStringList pages = renderPages(pdf);
    QCOMPARE(pages.size(), 1);
    const QImage page(pages.first());
    const QColor middle = page.pixelColor(int(Distance::mm(40).toPixels(Dpi)), int(Distance::mm(35).toPixels(Dpi)));
    QVERIFY2(std::abs(middle.red() - 200) <= 6 && std::abs(middle.green() - 30) <= 6 &&
                 std::abs(middle.blue() - 40) <= 6,
             qPrintable(middle.name()));
}

QTEST_MAIN(CatchingTest<TestPdfWriter>)
#include "tst_pdfwriter.moc"
