// The student's photo in the card's frame and the code on the card, as the settings
// file switches them on: the keys as read, the exported sheet as its pixels and a code
// reader show it, and the saved report file showing the same.
#include "catchingtest.h"
#include "schoolfolder.h"

#include "main.h"
#include "programforms.h"
#include "reporte.h"

#include "base/exception.h"
#include "controls/reportpreviewer.h"
#include "controls/tqrpreview.h"
#include "report/pagemodel.h"
#include "report/pagerenderer.h"
#include "report/reportfile.h"
#include "report/tquickrep.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

class FormsIn {
public:
    // The previous directory is captured in the initializer list, before the switch below, so the
    // destructor returns to wherever the caller was.
    explicit FormsIn(const SchoolFolder &folder) : m_previous(QDir::currentPath())
    {
        QDir::setCurrent(folder.tables());
        // ProgramForms is built only after the switch, so it starts up with the folder's tables
        // directory as the current one.
        m_forms = std::make_unique<ProgramForms>();
    }
    ~FormsIn()
    {
        // The forms are destroyed first, while the tables directory is still current, and only
        // then is the old directory restored.
        m_forms.reset();
        QDir::setCurrent(m_previous);
    }

private:
    QString m_previous;
    std::unique_ptr<ProgramForms> m_forms;
};

// Builds the forms just to see whether startup throws. It returns the Exception's message, or an
// empty string when startup succeeds. Exceptions of other types are not caught here and escape to
// the caller.
QString startupFailure(const SchoolFolder &folder)
{
    try {
        const FormsIn forms(folder);
    } catch (const Exception &failure) {
        return failure.message();
    }
    return QString();
}

// Three students: a red photo, a green one, and one whose photo file is missing.
QVector<Student> aClass()
{
    // Berta's photo is named without an extension and Andrés's in capitals, while the tests write
    // lower-case .jpg files. Carla's "falta" is never written, so she is always the card without a
    // photo.
    return {
        {QStringLiteral("Berta Peña"), 5, QStringLiteral("A"), QStringLiteral("berta"), QStringLiteral("1098765432")},
        {QStringLiteral("Andrés Muñoz"), 5, QStringLiteral("A"), QStringLiteral("ANDRES.JPG"),
         QStringLiteral("52118904")},
        {QStringLiteral("Carla Ríos"), 5, QStringLiteral("A"), QStringLiteral("falta"), QStringLiteral("7001")}};
}

// What zbarimg reads in the PNG files, sorted.
QStringList decoded(const QStringList &files)
{
    // With -q only the decoded symbols reach standard output. Each symbol comes out as one line
    // made of a type prefix such as "QR-Code:" followed by its data.
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), QStringList{QStringLiteral("-q")} + files);
    // The wait is capped at 60 seconds. Whatever output exists by then is read. A page with no
    // code yields an empty list, since empty lines are skipped.
    zbar.waitForFinished(60000);
    QStringList lines = QString::fromUtf8(zbar.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Sorting makes the result independent of the order in which the reader finds the codes on the
    // page.
    lines.sort();
    return lines;
}

QImage render(const ReportPage &page, double dpi)
{
    // A US Letter page of 8.5 by 11 inches. At 150 dpi that is 1275 by 1650 pixels.
    QImage image(qRound(Distance::mm(215.9).toPixels(dpi)), qRound(Distance::mm(279.4).toPixels(dpi)),
                 QImage::Format_RGB32);
    // The resolution is stored in dots per metre. For example, 150 / 0.0254 = 5905.5, which rounds
    // to 5906.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    // An RGB32 image starts with undefined pixels, so it is painted white before the page is drawn
    // on it.
    image.fill(Qt::white);
    QPainter painter(&image);
    PageRenderer::render(painter, page);
    return image;
}

} // namespace

// Each slot builds its own SchoolFolder holding the same three students, so no slot depends on
// what another left behind.
class TstCardPhotoCode : public QObject {
    Q_OBJECT
private slots:
    void keysRead_data();
    void keysRead();
    void exportedSheet_data();
    void exportedSheet();
    void reportFileShowsTheSame();
    void previewTellsTheCardsWithoutAPhoto();
    void exportTellsTheCardsWithoutAPhotoOnce();
};

void TstCardPhotoCode::keysRead_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("photo");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("failure");

    // The enum is carried as an int so the data column needs no metatype registration. It is
    // compared the same way in keysRead.
    const int none = int(TFrmReporte::CardCode::None), qr = int(TFrmReporte::CardCode::Qr),
              code128 = int(TFrmReporte::CardCode::Code128);
    const QString doc = QStringLiteral("DocIdent");
    QTest::newRow("no keys") << QByteArray() << false << none << doc << QString();
    // The byte 0xED is "í" in Windows-1252, not valid UTF-8. This row checks that the file's own
    // encoding is accepted as a yes.
    QTest::newRow("sí in Windows-1252") << QByteArray("fotoEnCarnet=s\xed\n") << true << none << doc << QString();
    QTest::newRow("SI") << QByteArray("fotoEnCarnet=SI\n") << true << none << doc << QString();
    QTest::newRow("true, quoted") << QByteArray("fotoEnCarnet=\"true\"\n") << true << none << doc << QString();
    QTest::newRow("1") << QByteArray("fotoEnCarnet=1\n") << true << none << doc << QString();
    QTest::newRow("no") << QByteArray("fotoEnCarnet=no\n") << false << none << doc << QString();
    QTest::newRow("empty") << QByteArray("fotoEnCarnet=\n") << false << none << doc << QString();
    QTest::newRow("QR") << QByteArray("codigo=QR\n") << false << qr << doc << QString();
    QTest::newRow("code128 on another field") << QByteArray("codigo=code128\ncodigoCampo=NEstudiante\n") << false
                                              << code128 << QStringLiteral("NEstudiante") << QString();
    QTest::newRow("ninguno") << QByteArray("codigo=ninguno\n") << false << none << doc << QString();
    QTest::newRow("codigo empty") << QByteArray("codigo=\n") << false << none << doc << QString();
    // Rows with a failure text expect startup to throw. The photo, code and field columns are then
    // never checked.
    QTest::newRow("unknown symbology") << QByteArray("codigo=ean13\n") << false << none << doc
                                       << QStringLiteral("codigo=ean13 in tolvex.ini is not qr, code128 or ninguno");
    // The symbology itself is valid here. Startup fails because the named field is not in the
    // students' table.
    QTest::newRow("not a field") << QByteArray("codigo=qr\ncodigoCampo=Cedula\n") << false << none << doc
                                 << QStringLiteral("codigoCampo=Cedula in tolvex.ini is not a field of the table");
}

void TstCardPhotoCode::keysRead()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, photo);
    QFETCH(int, code);
    QFETCH(QString, field);
    QFETCH(QString, failure);

    SchoolFolder folder;
    folder.writeComplete(aClass());
    // The row's keys always go under the [ACTION] section. An empty row leaves that section empty,
    // which gives the defaults: no photo, no code, DocIdent.
    folder.writeSettings("[ACTION]\n" + ini);
    if (!failure.isEmpty()) {
        const QString message = startupFailure(folder);
        // Only the start of the message is compared, so any detail that follows it does not break
        // the test.
        QVERIFY2(message.startsWith(failure), qPrintable(message));
        return;
    }
    const FormsIn forms(folder);
    // FrmReporte is read while the forms object is still in scope. Once it is destroyed the forms
    // are gone.
    QCOMPARE(FrmReporte->fotoEnCarnet, photo);
    QCOMPARE(int(FrmReporte->codigo), code);
    QCOMPARE(FrmReporte->codigoCampo, field);
}

void TstCardPhotoCode::exportedSheet_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("photos");
    QTest::addColumn<QString>("prefix"); // of the decoded codes; empty: no code on the page

    QTest::newRow("without the keys") << QByteArray() << false << QString();
    QTest::newRow("photo and QR") << QByteArray("fotoEnCarnet=1\ncodigo=qr\n") << true << QStringLiteral("QR-Code:");
    QTest::newRow("Code 128 alone") << QByteArray("codigo=code128\n") << false << QStringLiteral("CODE-128:");
}

// A red photo makes a red frame, a missing one a white frame; every card's code decodes
// to its own student's document, at a printer's 300 dpi and at a phone photo's 190.
void TstCardPhotoCode::exportedSheet()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, photos);
    QFETCH(QString, prefix);
    // Both the PDF rasteriser and the code reader are outside programs, so the test is skipped
    // rather than failed when either is absent.
    for (const char *tool : {"pdftoppm", "zbarimg"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is missing").arg(QLatin1String(tool))));

    SchoolFolder folder;
    folder.writeComplete(aClass());
    folder.writePhoto(QStringLiteral("berta.jpg"), Qt::red);
    folder.writePhoto(QStringLiteral("andres.jpg"), Qt::green);
    folder.writeSettings("[ACTION]\n" + ini);
    const FormsIn forms(folder);
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("carnes.pdf"));
    FrmReporte->QuickRep1->exportPdf(pdf);

    for (int dpi : {300, 190}) {
        const QString stem = out.filePath(QStringLiteral("page%1").arg(dpi));
        // pdftoppm writes one PNG per page, named after the stem. The cards all fit on one page,
        // which becomes stem-1.png.
        QCOMPARE(QProcess::execute(QStringLiteral("pdftoppm"),
                                   {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf, stem}),
                 0);
        const QString png = stem + QStringLiteral("-1.png");
        const QImage page(png);
        QVERIFY(!page.isNull());
        // The frame's middle on each card: 7 + 71.97 + 9.92 mm across, 10 + 11.64 + 11.64 down.
        const QColor expected[] = {photos ? QColor(Qt::red) : QColor(Qt::white),
                                   photos ? QColor(Qt::green) : QColor(Qt::white), QColor(Qt::white)};
        for (int card = 0; card < 3; ++card) {
            // Cards repeat every 51.6 mm down the page. At 300 dpi, x = 88.89 * 300 / 25.4 ≈ 1050.
            // Card 3's y = (33.28 + 103.2) * 300 / 25.4 ≈ 1612.
            const QPoint at(qRound(88.89 * dpi / 25.4), qRound((33.28 + 51.6 * card) * dpi / 25.4));
            const QColor got = page.pixelColor(at);
            // A tolerance of 50 per channel allows for JPEG and rasteriser blur, while still
            // telling red, green and white apart.
            QVERIFY2(std::abs(got.red() - expected[card].red()) < 50 &&
                         std::abs(got.green() - expected[card].green()) < 50 &&
                         std::abs(got.blue() - expected[card].blue()) < 50,
                     qPrintable(QStringLiteral("card %1 at %2 dpi: %3").arg(card + 1).arg(dpi).arg(got.name())));
        }
        QStringList codes;
        // Every student is expected to get a code, including Carla without a photo. An empty
        // prefix leaves the list empty, so the page must then show no code at all.
        if (!prefix.isEmpty())
            for (const Student &s : aClass())
                codes << prefix + s.document;
        codes.sort();
        QCOMPARE(decoded({png}), codes);
    }
    // With photos on, only Carla's photo is missing, because ANDRES.JPG is matched to andres.jpg
    // here. The notice therefore starts with "1 card". With photos off, there is no notice at all.
    QCOMPARE(FrmReporte->photoNotice().isEmpty(), !photos);
    if (photos)
        QVERIFY2(FrmReporte->photoNotice().startsWith(QStringLiteral("1 card")), qPrintable(FrmReporte->photoNotice()));
}

void TstCardPhotoCode::reportFileShowsTheSame()
{
    SchoolFolder folder;
    folder.writeComplete(aClass());
    folder.writePhoto(QStringLiteral("berta.jpg"), Qt::red);
    folder.writeSettings("[ACTION]\nfotoEnCarnet=1\ncodigo=qr\n");
    const FormsIn forms(folder);
    // The laid-out pages are saved and loaded again without exporting. This checks that the saved
    // report file carries the photo and the QR code itself.
    const auto pages = FrmReporte->QuickRep1->layoutPages();
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("carnes.qrp"));
    ReportFile::save(*pages, file);
    const auto reopened = ReportFile::load(file);
    QCOMPARE(reopened->pages.size(), pages->pages.size());
    // Only the first band's items are looked up, by name. That band is Berta's card, which has
    // both items.
    QVERIFY(reopened->pages.at(0).bands.at(0).item<PlacedImage>(QStringLiteral("QRFoto")));
    QVERIFY(reopened->pages.at(0).bands.at(0).item<PlacedBars>(QStringLiteral("QRCodigoQR")));
    // The frames and the codes drawn alike (the texts' hinting is the file's own matter).
    const QImage before = render(pages->pages.at(0), 150);
    const QImage after = render(reopened->pages.at(0), 150);
    QCOMPARE(after.size(), before.size());
    const auto pixels = [](double mm) { return qRound(mm * 150 / 25.4); };
    for (int card = 0; card < 3; ++card) {
        const double top = 10 + 51.6 * card;
        // Two boxes per card: the photo frame starting 78.97 mm across and 11.64 mm below the
        // card's top, and the 18 mm code square at 185 mm across. At 150 dpi, 78.97 mm is about
        // 466 pixels.
        for (const QRectF &box : {QRectF(7 + 71.97, top + 11.64, 19.84, 23.28), QRectF(7 + 178.0, top + 3, 18, 18)}) {
            const QRect area(pixels(box.left()), pixels(box.top()), pixels(box.width()), pixels(box.height()));
            // Inside these boxes the rendering must match pixel for pixel. Text elsewhere on the
            // page is left out of the comparison.
            QCOMPARE(after.copy(area), before.copy(area));
        }
    }
}

// The preview shows the photos and codes of the export, and says once, in its bar, how
// many cards went without a photo; never a box per card.
void TstCardPhotoCode::previewTellsTheCardsWithoutAPhoto()
{
    SchoolFolder folder;
    folder.writeComplete(aClass());
    folder.writePhoto(QStringLiteral("berta.jpg"), Qt::red);
    folder.writeSettings("[ACTION]\nfotoEnCarnet=si\ncodigo=qr\n");
    const FormsIn forms(folder);
    ReportPreviewer *previewer = FrmReporte->QuickRep1Preview;
    previewer->preview();
    auto *window = qobject_cast<TQRPreview *>(previewer->previewWindow());
    QVERIFY(window);
    // No modal dialog may be open. The missing photos are reported only through the window's
    // notice.
    QVERIFY(!QApplication::activeModalWidget());
    // Andrés's ANDRES.JPG is missing, and Carla's falta.jpg.
    QVERIFY2(window->notice().startsWith(QStringLiteral("2 card")), qPrintable(window->notice()));
    const QList<PlacedBand> &bands = window->pages()->pages.at(0).bands;
    // One band per student, in the order of aClass.
    QCOMPARE(bands.size(), 3);
    QVERIFY(bands.at(0).item<PlacedImage>(QStringLiteral("QRFoto")));
    // In this test andres.jpg is never written, so Andrés's card must lack the photo item, not
    // show an empty one.
    QVERIFY(!bands.at(1).item<PlacedImage>(QStringLiteral("QRFoto")));
    for (const PlacedBand &band : bands)
        QVERIFY(band.item<PlacedBars>(QStringLiteral("QRCodigoQR")));
    window->close();
}

void TstCardPhotoCode::exportTellsTheCardsWithoutAPhotoOnce()
{
    SchoolFolder folder;
    folder.writeComplete(aClass());
    folder.writePhoto(QStringLiteral("berta.jpg"), Qt::red);
    folder.writeSettings("[ACTION]\nfotoEnCarnet=1\n");
    // The built program runs as a separate process with the tables folder as its working
    // directory. Its messages can be read only from its standard error.
    QProcess run;
    run.setWorkingDirectory(folder.tables());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LANGUAGE=en makes the program print the English messages the assertions below search for.
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    run.setProcessEnvironment(env);
    run.start(QStringLiteral(TOLVEX_BINARY_DIR "/app/tolvex"),
              {QStringLiteral("--export-pdf"), folder.root() + QStringLiteral("/cards.pdf")});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitCode(), 0);
    const QString stderrText = QString::fromUtf8(run.readAllStandardError());
    // The phrase must appear exactly once, however many cards lack a photo. The count of two must
    // appear in that same report.
    QCOMPARE(stderrText.count(QStringLiteral("without the student's photo")), 1);
    QVERIFY2(stderrText.contains(QStringLiteral("2 card")), qPrintable(stderrText));
}

QTEST_MAIN(CatchingTest<TstCardPhotoCode>)
#include "tst_cardphotocode.moc"
