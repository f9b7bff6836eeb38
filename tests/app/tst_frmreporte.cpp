// The card report form as start-up creates it in a school folder: the texts it reads
// from the settings file, as the laid-out card and the PDF file show them.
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
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

namespace {

using Texts = QHash<QString, QString>; // element name -> the text it prints

// The forms created in the folder, the way start-up creates them.
class FormsIn {
public:
    // Remembers the working directory before changing it, so the destructor can put it back and
    // the next test starts from the same place.
    explicit FormsIn(const SchoolFolder &folder) : m_previous(QDir::currentPath())
    {
        QDir::setCurrent(folder.tables());
        // The forms are created only after the folder's tables are the working directory, so
        // whatever they open by a relative path comes from this test's school folder.
        m_forms = std::make_unique<ProgramForms>();
    }
    // Resetting first destroys the forms while the folder's tables are still the working
    // directory; only then is the earlier directory restored, the reverse of the constructor's
    // order.
    ~FormsIn()
    {
        m_forms.reset();
        QDir::setCurrent(m_previous);
    }

private:
    // The working directory at construction, restored by the destructor.
    QString m_previous;
    // Sole owner of the forms; emptied in the destructor before the directory changes back.
    std::unique_ptr<ProgramForms> m_forms;
};

// Waits at most 30 seconds and returns only standard output, decoded as UTF-8. If the program
// cannot start or does not finish in time, whatever was read so far is returned, possibly empty,
// and the callers' contains() checks then fail.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Gives the bytes that a file saved in the Windows-1252 code page holds: an accented letter such
// as ñ or é becomes one byte instead of its two UTF-8 bytes.
QByteArray windows1252(const char *utf8)
{
    return QString::fromUtf8(utf8).toLatin1(); // every character used is in Latin-1 and 1252 alike
}

// Two students, both in grade 5 and group A, with ñ and é in their names; the last field is left
// empty for both.
QVector<Student> oneClass()
{
    return {{QStringLiteral("Berta Peña"), 5, QStringLiteral("A"), QString()},
            {QStringLiteral("Andrés Muñoz"), 5, QStringLiteral("A"), QString()}};
}

// Reads the layout from the source tree, at a path fixed at build time by TOLVEX_SOURCE_DIR. Tests
// edit copies by plain text replacement, so each replaced snippet must match this file's text
// exactly; if the file cannot be opened, the result is empty.
QByteArray builtInLayout()
{
    QFile file(QStringLiteral(TOLVEX_SOURCE_DIR "/resources/card-layout.json"));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The message with which creating the forms in the folder fails; empty when they are made.
QString startupFailure(const SchoolFolder &folder)
{
    // The forms are created and at once destroyed inside the try block. Only Exception is caught,
    // so any other exception type passes on to the calling test.
    try {
        const FormsIn forms(folder);
    } catch (const Exception &failure) {
        return failure.message();
    }
    // Reached only when construction threw nothing.
    return QString();
}

// Every element's box on the first card.
QHash<QString, RectMm> boxesOfTheFirstCard()
{
    QHash<QString, RectMm> boxes;
    // Lays out the report as the current forms are set up; the first band of the first page is
    // taken as the first card.
    const auto pages = FrmReporte->QuickRep1->layoutPages();
    for (const PlacedItem &item : pages->pages.at(0).bands.at(0).items)
        std::visit([&boxes](const auto &i) { boxes.insert(i.name, i.box); }, item);
    return boxes;
}

// Six students: a full first page of five cards and a second page.
QVector<Student> sixStudents()
{
    QVector<Student> students;
    // Names run from Estudiante 1 to Estudiante 6, all in grade 5, group A.
    for (int i = 1; i <= 6; ++i)
        students.append({QStringLiteral("Estudiante %1").arg(i), 5, QStringLiteral("A"), QString()});
    return students;
}

// Pixels of the page's outermost row (top or bottom) or column (left or right), rendered at
// 100 dpi, that are not white.
int inkAtTheEdge(const ReportPage &page, Qt::Edge edge)
{
    // 215.9 × 279.4 mm at 100 dpi gives an image of 850 × 1100 pixels.
    const double dpi = 100;
    QImage image(qRound(Distance::mm(215.9).toPixels(dpi)), qRound(Distance::mm(279.4).toPixels(dpi)),
                 QImage::Format_RGB32);
    // 100 / 0.0254 rounds to 3937 dots per metre, which Qt reports back as 100 dpi, so the
    // renderer's millimetres land on the same pixel grid as the image's size.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    // Image memory starts out uninitialised; filling it white makes every pixel the renderer
    // leaves alone count as no ink.
    image.fill(Qt::white);
    {
        // The painter lives in its own scope, so painting ends when it is destroyed and before any
        // pixel is read.
        QPainter painter(&image);
        PageRenderer::render(painter, page);
    }
    // Top and bottom scan a row, left and right a column. For the bottom edge, at is 1099 and 850
    // pixels across are scanned; for the right edge, at is 849 and 1100 pixels down.
    const bool row = edge == Qt::TopEdge || edge == Qt::BottomEdge;
    const int at = edge == Qt::BottomEdge ? image.height() - 1 : edge == Qt::RightEdge ? image.width() - 1 : 0;
    int ink = 0;
    for (int i = 0; i < (row ? image.width() : image.height()); ++i) {
        // The comparison is exact, so any antialiased grey pixel on the edge also counts as ink.
        if (image.pixel(row ? i : at, row ? at : i) != qRgb(255, 255, 255))
            ++ink;
    }
    return ink;
}

// Clicks the tool of the preview, answers its file dialog with 'fileName' (none: cancels it)
// and gives the folder the dialog started in.
QString startFolderOfDialog(QWidget *window, const QString &tool, const QString &fileName)
{
    QString startedIn;
    // The click below opens a modal dialog and does not return until it closes. The timer fires
    // inside the dialog's own event loop, polling every 10 ms until a visible file dialog is the
    // active modal widget.
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopping at the first visible dialog makes sure that only one dialog is answered per
        // call.
        driver.stop();
        // Read before any name is typed, so it is the folder the dialog opened in, not where the
        // typed path points.
        startedIn = dialog->directory().absolutePath();
        if (fileName.isEmpty()) {
            // Called through the meta-object, like accept below, because reject and accept are
            // slots of the dialog.
            QMetaObject::invokeMethod(dialog, "reject");
            return;
        }
        // Relies on the widget-based file dialog, whose name field carries this object name.
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(fileName);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    driver.start(10);
    QTest::mouseClick(window->findChild<QToolButton *>(tool), Qt::LeftButton);
    // Empty if no file dialog ever appeared while the click was handled.
    return startedIn;
}

} // namespace

// Qt Test runs the private slots in declaration order; each slot ending in _data fills the rows
// for the test of the same name, and the test runs once for each row.
class TstFrmReporte : public QObject {
    Q_OBJECT
private slots:
    void settingsPrintedOnTheCard_data();
    void settingsPrintedOnTheCard();
    void pdfCarriesTheClassAsTitle_data();
    void pdfCarriesTheClassAsTitle();
    void schoolsOwnLayout();
    void schoolsOwnLayoutRefused_data();
    void schoolsOwnLayoutRefused();
    void calibrationShiftsEverything_data();
    void calibrationShiftsEverything();
    void fileToolsProposeTheSheetsName_data();
    void fileToolsProposeTheSheetsName();
    void printerSetUpProposesAFileName();
    void calibrationOffThePageIsTold_data();
    void calibrationOffThePageIsTold();
    void calibrationIntoThePrintersMargins_data();
    void calibrationIntoThePrintersMargins();
    void fileDialogsStartInTheFolderUsedLast();
    void paperChosenInThePreviewStays_data();
    void paperChosenInThePreviewStays();
};

// Each row gives whether a settings file is written, its raw bytes, and the text each named
// element must print. Only the elements listed in a row are checked.
void TstFrmReporte::settingsPrintedOnTheCard_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<Texts>("expected");

    // Uses CRLF line endings and single-byte accents. Two labels add text of their own: the expiry
    // date follows "Fecha de vencimiento: ", and the telephone follows "al teléfono ".
    QTest::newRow("all nine keys, Windows-1252")
        << true
        << windows1252("[ACTION]\r\nanio=2027\r\nfechaVencimiento=dic de 2027\r\ncolegio=Colegio Nuestra Señora\r\n"
                       "rector=María Fernanda Gómez\r\ncargo=Rectora\r\ntelefono=604 321 9876\r\n"
                       "direccion=Carrera 45 # 12-08\r\ndireccion2=Barrio La Candelaria, Medellín\r\n"
                       "correo=secretaría@colegio.edu.co\r\n")
        << Texts{{"QRLabel12", "2027"},
                 {"QRLabel20", "Fecha de vencimiento: dic de 2027"},
                 {"QRLabel5", "Colegio Nuestra Señora"},
                 {"QRLabel18", "María Fernanda Gómez"},
                 {"QRLabel19", "Rectora"},
                 {"QRLabel15", "al teléfono 604 321 9876"},
                 {"QRLabel16", "Carrera 45 # 12-08"},
                 {"QRLabel1", "Barrio La Candelaria, Medellín"},
                 {"QRLabel17", "secretaría@colegio.edu.co"}};
    // With no file, the date label keeps its prefix with nothing after it, while the telephone
    // label stays empty instead of showing "al teléfono ".
    QTest::newRow("no settings file: defaults, empty contact lines") << false << QByteArray()
                                                                     << Texts{{"QRLabel12", ""},
                                                                              {"QRLabel20", "Fecha de vencimiento: "},
                                                                              {"QRLabel5", "Nombre del colegio"},
                                                                              {"QRLabel18", "Nombre del rector"},
                                                                              {"QRLabel19", "RECTOR"},
                                                                              {"QRLabel15", ""},
                                                                              {"QRLabel16", ""},
                                                                              {"QRLabel1", ""},
                                                                              {"QRLabel17", ""}};
    // Only the school name and the four contact labels are checked; the contact keys are absent,
    // so their labels must come out empty.
    QTest::newRow("the school's old file: the five keys, no contact keys")
        << true
        << windows1252("[ACTION]\r\nanio=2012\r\nfechaVencimiento=dic de 2012\r\ncolegio=Colegio San José\r\n"
                       "rector=Ana Ruiz\r\ncargo=Rectora\r\n")
        << Texts{{"QRLabel5", "Colegio San José"},
                 {"QRLabel15", ""},
                 {"QRLabel16", ""},
                 {"QRLabel1", ""},
                 {"QRLabel17", ""}};
    // A key that is present but empty prints nothing; for example rector= gives an empty label,
    // not "Nombre del rector".
    QTest::newRow("empty keys are empty, not the defaults")
        << true << QByteArray("[ACTION]\nrector=\ncolegio=\ncargo=\ntelefono=\ncorreo=\n")
        << Texts{{"QRLabel18", ""}, {"QRLabel5", ""}, {"QRLabel19", ""}, {"QRLabel15", ""}, {"QRLabel17", ""}};
    // The section is written in lower case and the keys in mixed case. Double and single quotes
    // are stripped from the values, and direccion, which is absent, stays empty.
    QTest::newRow("keys in any case, quoted values")
        << true << QByteArray("[action]\nTELEFONO=\"(604) 444 5566\"\nDireccion2='Sede Norte'\n")
        << Texts{{"QRLabel15", "al teléfono (604) 444 5566"}, {"QRLabel1", "Sede Norte"}, {"QRLabel16", ""}};
}

void TstFrmReporte::settingsPrintedOnTheCard()
{
    QFETCH(bool, fileExists);
    QFETCH(QByteArray, ini);
    QFETCH(Texts, expected);

    SchoolFolder folder;
    folder.writeComplete(oneClass());
    // Without a file, the row tests the forms' defaults.
    if (fileExists)
        folder.writeSettings(ini);
    const FormsIn forms(folder);

    const auto pages = FrmReporte->QuickRep1->layoutPages();
    // The labels checked here are looked up in the second band of the first page.
    const PlacedBand &card = pages->pages.at(0).bands.at(1);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // item() is looked up by element name; a null result fails with that name in the message.
        const PlacedText *placed = card.item<PlacedText>(it.key());
        QVERIFY2(placed, qPrintable(it.key()));
        // Lines are joined with newlines, so an expected value without a break also requires the
        // element to be laid out on one line.
        QCOMPARE(placed->lines.join(QLatin1Char('\n')), it.value());
    }

    const QString pdf = folder.root() + QStringLiteral("/cards.pdf");
    FrmReporte->QuickRep1->exportPdf(pdf);
    // pdftotext writes the extracted text to standard output when the output file is given as "-".
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (const QString &printed : expected) {
        // Empty values are skipped because an empty string is contained in any text.
        if (!printed.trimmed().isEmpty())
            QVERIFY2(text.contains(printed.trimmed()), qPrintable(printed + QStringLiteral(" not in:\n") + text));
    }
    // Without a telephone number the line is left out, not printed half.
    if (expected.value(QStringLiteral("QRLabel15"), QStringLiteral("-")).isEmpty())
        QVERIFY2(!text.contains(QStringLiteral("teléfono")), qPrintable(text));
    // None of these strings is in any row's settings, so finding one in the PDF would mean that
    // text not taken from the settings file was printed.
    for (const char *invented : {"555 1234", "Calle 10", "Barrio Centro", "example.org"})
        QVERIFY2(!text.contains(QLatin1String(invented)), invented);
}

// The expected title has the grade and group only when a group is given. Grade 5 with no group
// gives the same "Carnés" as the whole register.
void TstFrmReporte::pdfCarriesTheClassAsTitle_data()
{
    QTest::addColumn<QString>("grade");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("title");

    QTest::newRow("one class") << "5"
                               << "A" << QStringLiteral("Carnés 5 A");
    QTest::newRow("whole register") << ""
                                    << "" << QStringLiteral("Carnés");
    QTest::newRow("grade alone: whole register") << "5"
                                                 << "" << QStringLiteral("Carnés");
}

void TstFrmReporte::pdfCarriesTheClassAsTitle()
{
    QFETCH(QString, grade);
    QFETCH(QString, group);
    QFETCH(QString, title);

    SchoolFolder folder;
    folder.writeComplete(oneClass());
    const FormsIn forms(folder);
    // Selects the class whose cards the report prints, before the PDF is exported.
    FrmMain->showClass(grade, group);

    const QString pdf = folder.root() + QStringLiteral("/cards.pdf");
    FrmReporte->QuickRep1->exportPdf(pdf);
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    // The label is padded as pdfinfo prints it. The trailing newline anchors the end of the title,
    // so a "Carnés" row does not pass on a "Carnés 5 A" title.
    QVERIFY2(info.contains(QStringLiteral("Title:           ") + title + QLatin1Char('\n')), qPrintable(info));
}

void TstFrmReporte::schoolsOwnLayout()
{
    SchoolFolder folder;
    folder.writeComplete(oneClass());
    // The first line of the back moved 2 mm down and its text changed.
    // Saved by Notepad as "ANSI": Windows-1252.
    folder.writeFile(QStringLiteral("Carnet.JSON"),
                     QString::fromUtf8(builtInLayout()
                                           .replace("\"top\": 0.53", "\"top\": 2.53")
                                           .replace("Este carné es personal e intransferible", "Carné personal"))
                         .toLatin1());
    const FormsIn forms(folder);
    const auto pages = FrmReporte->QuickRep1->layoutPages();
    // QRLabel13 is read from the first band of the first page.
    const PlacedText *line = pages->pages.at(0).bands.at(0).item<PlacedText>(QStringLiteral("QRLabel13"));
    QVERIFY(line);
    // The element's box top of 2.53 mm is added to the 10 mm at which the card starts on the page,
    // which gives 12.53 mm.
    QCOMPARE(line->box.top, Distance::mm(10 + 2.53));
    // A single line equal to the replaced text shows that the single-byte é was read as
    // Windows-1252.
    QCOMPARE(line->lines, QStringList{QStringLiteral("Carné personal")});
}

void TstFrmReporte::schoolsOwnLayoutRefused_data()
{
    QTest::addColumn<QByteArray>("layout");
    QTest::addColumn<QString>("message");

    // Each row breaks one thing in a copy of the built-in layout. If a snippet is not found, the
    // copy stays valid, start-up succeeds with an empty message, and the row fails.
    const QByteArray layout = builtInLayout();
    const QString refused = QStringLiteral("The report layout carnet.json is not valid: ");
    // Dropping a comma makes the JSON unreadable. Only the text up to "column" is compared, so the
    // column number itself is not fixed.
    QTest::newRow("not JSON") << QByteArray(layout).replace("\"QRLabel6\",", "\"QRLabel6\"")
                              << refused + QStringLiteral("line 8, column");
    QTest::newRow("unknown font") << QByteArray(layout).replace("\"family\": \"Times New Roman\", \"size\": 7",
                                                                "\"family\": \"Timez\", \"size\": 7")
                                  << refused + QStringLiteral(
                                                   "element 24 (QRDBText7): \"font.family\": unknown font \"Timez\"");
    // The message lists the form's print handlers in the order shown, and each name is given
    // without a signature.
    QTest::newRow("unknown hook: the form's handlers named, no signature")
        << QByteArray(layout).replace("\"QRLabel17Print\"", "\"QRLabel99Print\"")
        << refused + QStringLiteral("element 14 (QRLabel17): \"onPrint\": unknown print handler QRLabel99Print; the "
                                    "print handlers are QRLabel5Print, QRLabel7Print, QRLabel12Print, QRLabel18Print, "
                                    "QRLabel19Print, QRLabel20Print, QRLabel15Print, QRLabel16Print, QRLabel1Print, "
                                    "QRLabel17Print");
    QTest::newRow("unknown field")
        << QByteArray(layout).replace("\"field\": \"IGrupo\"", "\"field\": \"NoExiste\"")
        << refused + QStringLiteral("element 22 (QRDBText5): \"field\": TblEstudiantes has no field NoExiste");
    QTest::newRow("unknown key") << QByteArray(layout).replace("\"autoSize\": false, \"stretch\": true",
                                                               "\"autoSize\": false, \"strech\": true")
                                 << refused + QStringLiteral("element 3 (QRLabel7): \"strech\": unknown key");
    // This message names no element, since the height belongs to the band.
    QTest::newRow("band of no height") << QByteArray(layout).replace("\"height\": 51.59", "\"height\": 0")
                                       << refused + QStringLiteral("\"band.height\": must be more than 0");
    QTest::newRow("unknown kind") << QByteArray(layout).replace("\"name\": \"QRShape1\", \"kind\": \"shape\"",
                                                                "\"name\": \"QRShape1\", \"kind\": \"circle\"")
                                  << refused + QStringLiteral(
                                                   "element 29 (QRShape1): \"kind\": unknown element kind \"circle\"");
    QTest::newRow("no signature element") << QByteArray(layout).replace("\"QRImage2\"", "\"Firma\"")
                                          << refused + QStringLiteral("it has no picture element QRImage2");
    // The second replacement also removes the stretch key after that height. The message expected
    // is then the missing QRImage1 picture element.
    QTest::newRow("crest element of another kind")
        << QByteArray(layout)
               .replace("{\"name\": \"QRImage1\", \"kind\": \"image\"", "{\"name\": \"QRImage1\", \"kind\": \"shape\"")
               .replace("\"height\": 8.73}, \"stretch\": true}", "\"height\": 8.73}}")
        << refused + QStringLiteral("it has no picture element QRImage1");
}

void TstFrmReporte::schoolsOwnLayoutRefused()
{
    QFETCH(QByteArray, layout);
    QFETCH(QString, message);

    SchoolFolder folder;
    folder.writeComplete(oneClass());
    // Written in lower case, as the message names it.
    folder.writeFile(QStringLiteral("carnet.json"), layout);
    const QString failure = startupFailure(folder);
    // Compared with startsWith, so the real message may carry more text after the expected part.
    QVERIFY2(failure.startsWith(message), qPrintable(failure));
}

void TstFrmReporte::calibrationShiftsEverything_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<QString>("failure");

    // Both comma and point are read as the decimal mark. Surrounding spaces are trimmed, ±20 mm is
    // accepted at the limits, and an empty value means no shift. A value past 20, a second point,
    // or a unit after the number is refused, with a message that quotes the line.
    QTest::newRow("decimal comma, negative")
        << QByteArray("desplazamientoX=1,5\ndesplazamientoY=-2\n") << 1.5 << -2.0 << QString();
    QTest::newRow("decimal point, one key") << QByteArray("desplazamientoY= 0.75 \n") << 0.0 << 0.75 << QString();
    QTest::newRow("the limits") << QByteArray("desplazamientoX=20\ndesplazamientoY=-20,0\n") << 20.0 << -20.0
                                << QString();
    QTest::newRow("empty value: no shift") << QByteArray("desplazamientoX=\n") << 0.0 << 0.0 << QString();
    QTest::newRow("beyond the limit") << QByteArray("desplazamientoX=20,5\n") << 0.0 << 0.0
                                      << QStringLiteral("desplazamientoX=20,5 in tolvex.ini is not a shift");
    QTest::newRow("not a number") << QByteArray("desplazamientoY=1.5.2\n") << 0.0 << 0.0
                                  << QStringLiteral("desplazamientoY=1.5.2 in tolvex.ini is not a shift");
    QTest::newRow("unit written") << QByteArray("desplazamientoX=1.5mm\n") << 0.0 << 0.0
                                  << QStringLiteral("desplazamientoX=1.5mm in tolvex.ini is not a shift");
}

void TstFrmReporte::calibrationShiftsEverything()
{
    QFETCH(QByteArray, ini);
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(QString, failure);

    SchoolFolder folder;
    folder.writeComplete(oneClass());
    QHash<QString, RectMm> unshifted;
    {
        const FormsIn forms(folder);
        unshifted = boxesOfTheFirstCard();
    }
    folder.writeSettings("[ACTION]\n" + ini);
    if (!failure.isEmpty()) {
        // A refused shift must stop start-up with the message expected for that row.
        const QString message = startupFailure(folder);
        QVERIFY2(message.startsWith(failure), qPrintable(message));
        return;
    }
    const FormsIn forms(folder);
    const QHash<QString, RectMm> shifted = boxesOfTheFirstCard();
    // Equal counts show that the shift adds or drops no element.
    QCOMPARE(shifted.size(), unshifted.size());
    for (auto it = unshifted.cbegin(); it != unshifted.cend(); ++it) {
        // For the first row, every box moves 1.5 mm right and 2 mm up. Positions are compared
        // within 1e-9 mm to allow for rounding in decimal millimetres, while width and height must
        // match exactly.
        const RectMm expected = it.value().translated(Distance::mm(dx), Distance::mm(dy));
        const RectMm got = shifted.value(it.key());
        QVERIFY2(std::abs((got.left - expected.left).mm()) < 1e-9 && std::abs((got.top - expected.top).mm()) < 1e-9 &&
                     got.width == expected.width && got.height == expected.height,
                 qPrintable(it.key()));
    }
}

void TstFrmReporte::calibrationOffThePageIsTold_data()
{
    QTest::addColumn<QByteArray>("ini");
    // The notice rounds the overhang to one decimal: 6.477 mm becomes 6.5 and 9.47 mm becomes 9.5.
    QTest::addColumn<int>("edge"); // the page's edge the cards are cut at, or -1
    QTest::addColumn<QString>("notice");

    // The lowest ink of a card is its bottom frame line: the middle of its box 47.89 +
    // 1.19 mm down, and half its width (3 px at 96 dpi, 0.397 mm) more: 49.477 mm. The
    // fifth card starts at 216.4 mm; 20 mm lower it reaches 6.477 mm past the 279.4 mm
    // page. The highest ink is the back's first line, its box 0.53 mm down the card, which
    // starts at 10 mm: 20 mm higher it is 9.47 mm above the page. The leftmost, the front's
    // left frame line at 22.613 mm, stays on the page at 20 mm to the left.
    QTest::newRow("20 mm down") << QByteArray("desplazamientoY=20\n") << int(Qt::BottomEdge)
                                << QStringLiteral("desplazamientoY=20 in tolvex.ini puts part of a card 6.5 mm past "
                                                  "the bottom edge of the page. The cards are printed as set.");
    QTest::newRow("20 mm up") << QByteArray("desplazamientoY=-20\n") << int(Qt::TopEdge)
                              << QStringLiteral("desplazamientoY=-20 in tolvex.ini puts part of a card 9.5 mm past "
                                                "the top edge of the page. The cards are printed as set.");
    QTest::newRow("1,5 mm down: on the page") << QByteArray("desplazamientoY=1,5\n") << -1 << QString();
    // The leftmost line moves from 22.613 mm to 2.613 mm, still on the page, so no notice is
    // shown.
    QTest::newRow("20 mm left: on the page") << QByteArray("desplazamientoX=-20\n") << -1 << QString();
    // Moving 20 mm right puts nothing past the right edge, so only the bottom overhang is
    // reported.
    QTest::newRow("20 mm right and 20 mm down")
        << QByteArray("desplazamientoX=20\ndesplazamientoY=20\n") << int(Qt::BottomEdge)
        << QStringLiteral("desplazamientoY=20 in tolvex.ini puts part of a card 6.5 mm past the bottom edge of the "
                          "page. The cards are printed as set.");
    QTest::newRow("no calibration") << QByteArray() << -1 << QString();
}

// The preview says once, in a bar that asks nothing, when the calibration puts part of a
// card off the page, and shows and prints the cards where the calibration puts them.
void TstFrmReporte::calibrationOffThePageIsTold()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, edge);
    QFETCH(QString, notice);

    SchoolFolder folder;
    // Six students fill the first page with five cards and start a second page, so the fifth card,
    // the lowest on the page, is there for the 20 mm down row.
    folder.writeComplete(sixStudents());
    folder.writeSettings("[ACTION]\n" + ini);
    const FormsIn forms(folder);
    ReportPreviewer *previewer = FrmReporte->QuickRep1Preview;
    previewer->preview();
    auto *window = qobject_cast<TQRPreview *>(previewer->previewWindow());
    QVERIFY(window);
    QCOMPARE(window->notice(), notice);
    // No modal widget may be open: the notice is shown in the window and is not a dialog.
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(window->pageCount(), 2);
    QCOMPARE(window->pages()->pages.at(0).bands.size(), 5);

    const ReportPage &first = window->pages()->pages.at(0);
    for (const Qt::Edge side : {Qt::TopEdge, Qt::BottomEdge, Qt::LeftEdge, Qt::RightEdge}) {
        const int ink = inkAtTheEdge(first, side);
        // Ink is expected only on the edge named in the row. With -1, which matches no Qt::Edge,
        // all four edges must be clean.
        QVERIFY2(side == edge ? ink > 0 : ink == 0,
                 qPrintable(QStringLiteral("edge %1: %2 pixels").arg(side).arg(ink)));
    }
    // The operator closes the notice once read.
    if (!notice.isEmpty()) {
        auto *close = window->findChild<QToolButton *>(QStringLiteral("closeNotice"));
        QVERIFY(close);
        QTest::mouseClick(close, Qt::LeftButton);
        // After the click the notice is empty.
        QCOMPARE(window->notice(), QString());
    }
    window->close();
}

void TstFrmReporte::calibrationIntoThePrintersMargins_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<double>("pastPaperLeft");
    QTest::addColumn<double>("pastPrintableLeft");
    QTest::addColumn<double>("pastPrintableBottom");
    QTest::addColumn<QString>("notice");

    // These distances are given to calibrationNotice directly, not measured from a layout. The
    // printable overhang of 0.915 mm is reported as 0.9 mm, together with the printer's name.
    QTest::newRow("into the printer's left margin")
        << QByteArray("desplazamientoX=-20\n") << 0.0 << 0.915 << 0.0
        << QStringLiteral("desplazamientoX=-20 in tolvex.ini puts part of a card 0.9 mm into the left margin that "
                          "the printer tolvex-a4 cannot print on. The cards are printed as set.");
    // When part of a card goes past the paper itself, the notice reports the paper, 1.25 mm shown
    // as 1.3 mm, and not the 4.75 mm past the printable area.
    QTest::newRow("past the paper tells the paper")
        << QByteArray("desplazamientoX=-20\n") << 1.25 << 4.75 << 0.0
        << QStringLiteral("desplazamientoX=-20 in tolvex.ini puts part of a card 1.3 mm past the left edge of the "
                          "page. The cards are printed as set.");
    // Shifting right and up moves toward neither the left nor the bottom side, so the overhangs
    // given for those sides bring no notice. The same holds with no calibration.
    QTest::newRow("a side the calibration does not move towards")
        << QByteArray("desplazamientoX=5\ndesplazamientoY=-5\n") << 0.0 << 0.915 << 2.0 << QString();
    QTest::newRow("no calibration") << QByteArray() << 0.0 << 0.915 << 2.0 << QString();
}

// Where the printer's driver names margins it cannot print on, the notice names the
// printer and how far the calibration moves the cards into them.
void TstFrmReporte::calibrationIntoThePrintersMargins()
{
    QFETCH(QByteArray, ini);
    QFETCH(double, pastPaperLeft);
    QFETCH(double, pastPrintableLeft);
    QFETCH(double, pastPrintableBottom);
    QFETCH(QString, notice);
    SchoolFolder folder;
    folder.writeComplete(oneClass());
    folder.writeSettings("[ACTION]\n" + ini);
    const FormsIn forms(folder);
    // As the column names show, the first member carries the left side and the fourth the bottom
    // side; the rest are left at their defaults.
    const PageSides pastPaper{Distance::mm(pastPaperLeft), {}, {}, {}};
    const PageSides pastPrintable{Distance::mm(pastPrintableLeft), {}, {}, Distance::mm(pastPrintableBottom)};
    QCOMPARE(FrmReporte->calibrationNotice(pastPaper, pastPrintable, QStringLiteral("tolvex-a4")), notice);
}

void TstFrmReporte::paperChosenInThePreviewStays_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("firstPaper"); // the paper box's row at the first preview
    // Row 0 of the paper box is the sheet and row 1 the CR80 card. The second row also sets a
    // card-only shift of -1,5.
    QTest::newRow("the sheet by default") << QByteArray() << 0;
    QTest::newRow("papel=cr80") << QByteArray("papel=cr80\ndesplazamientoTarjetaX=-1,5\n") << 1;
}

// The paper box shows the paper of the settings file at the first preview; what the
// operator chooses there is the paper of the next preview, and the card printer's own
// calibration moves only the cards.
void TstFrmReporte::paperChosenInThePreviewStays()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, firstPaper);
    SchoolFolder folder;
    folder.writeComplete(oneClass());
    // The settings file is written only when the row has content for it.
    if (!ini.isEmpty())
        folder.writeSettings("[ACTION]\n" + ini);
    const FormsIn forms(folder);
    FrmMain->showClass(QStringLiteral("5"), QStringLiteral("A"));

    FrmReporte->QuickRep1Preview->preview();
    auto *window = qobject_cast<TQRPreview *>(FrmReporte->QuickRep1Preview->previewWindow());
    QVERIFY(window);
    auto *paper = window->findChild<QComboBox *>(QStringLiteral("Paper"));
    auto *sides = window->findChild<QComboBox *>(QStringLiteral("Sides"));
    QVERIFY(paper && sides);
    QCOMPARE(paper->currentIndex(), firstPaper);
    QCOMPARE(paper->itemText(1), QStringLiteral("CR80 card (85.6 × 54 mm)"));
    // With two students, the card paper gives 4 pages and the sheet gives 1.
    QCOMPARE(window->pageCount(), firstPaper == 1 ? 4 : 1);
    const double cardShift = firstPaper == 1 ? -1.5 : 0.0;
    if (firstPaper == 1) {
        const PlacedBand &front = window->pages()->pages.at(0).bands.at(0);
        // The front band is centred on the 85.6 mm card and then shifted: (85.6 − 79.37) / 2 =
        // 3.115 mm, minus 1.5 mm, gives 1.615 mm.
        QVERIFY(std::abs(front.box.left.mm() - ((85.6 - 79.37) / 2.0 + cardShift)) < 1e-6);
    }

    // The other paper, and on the card the fronts alone.
    QTest::keyClick(paper, firstPaper == 1 ? Qt::Key_Up : Qt::Key_Down);
    if (firstPaper == 0)
        QTest::keyClick(sides, Qt::Key_Down);
    const int expectedPages = firstPaper == 1 ? 1 : 2;
    QCOMPARE(window->pageCount(), expectedPages);
    window->close();
    // Polls with the event loop running until the previewer reports its window closed, so the next
    // preview() opens a new window.
    QTRY_VERIFY(!FrmReporte->QuickRep1Preview->previewOpen());

    FrmReporte->QuickRep1Preview->preview();
    window = qobject_cast<TQRPreview *>(FrmReporte->QuickRep1Preview->previewWindow());
    QVERIFY(window);
    // The second preview opens on the paper chosen in the first, the page count shows that the
    // sides choice was kept too, and the form's paper() reports the same paper.
    QCOMPARE(window->findChild<QComboBox *>(QStringLiteral("Paper"))->currentIndex(), 1 - firstPaper);
    QCOMPARE(window->pageCount(), expectedPages);
    QCOMPARE(FrmReporte->paper(), firstPaper == 1 ? CardPaper::Paper::Sheet : CardPaper::Paper::Cr80);
    window->close();
}

void TstFrmReporte::fileToolsProposeTheSheetsName_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("proposal");
    QTest::addColumn<QString>("typed"); // empty: the proposal accepted
    QTest::addColumn<QString>("written");

    // These are the object names of the preview window's tool buttons, which findChild looks up.
    const QString pdf = QStringLiteral("Export PDF…");
    const QString save = QStringLiteral("Save");
    QTest::newRow("PDF: proposal accepted") << pdf << "A"
                                            << "Carnés 5 A.pdf" << QString() << "Carnés 5 A.pdf";
    QTest::newRow("PDF: name without extension") << pdf << "A"
                                                 << "Carnés 5 A.pdf"
                                                 << "tarjetas"
                                                 << "tarjetas.pdf";
    QTest::newRow("PDF: name with .pdf") << pdf << "A"
                                         << "Carnés 5 A.pdf"
                                         << "tarjetas.pdf"
                                         << "tarjetas.pdf";
    QTest::newRow("PDF: other extension kept") << pdf << "A"
                                               << "Carnés 5 A.pdf"
                                               << "tarjetas.v2"
                                               << "tarjetas.v2";
    // The * in the group is replaced by _ in the proposed file name.
    QTest::newRow("PDF: a group with a wildcard") << pdf << "A*"
                                                  << "Carnés 5 A_.pdf" << QString() << "Carnés 5 A_.pdf";
    QTest::newRow("save: proposal accepted") << save << "A"
                                             << "Carnés 5 A.qrp" << QString() << "Carnés 5 A.qrp";
    QTest::newRow("save: name without extension") << save << "A"
                                                  << "Carnés 5 A.qrp"
                                                  << "rep1"
                                                  << "rep1.qrp";
    QTest::newRow("save: name with .qrp") << save << "A"
                                          << "Carnés 5 A.qrp"
                                          << "rep1.qrp"
                                          << "rep1.qrp";
    QTest::newRow("save: a group with a wildcard") << save << "A*"
                                                   << "Carnés 5 A_.qrp" << QString() << "Carnés 5 A_.qrp";
}

// "Save" and "Export PDF…" propose the sheet's name in the documents folder, with
// nothing in it that a file name cannot hold, and add their extension to a name typed
// without one. The file keeps the sheet's own title.
void TstFrmReporte::fileToolsProposeTheSheetsName()
{
    QFETCH(QString, tool);
    QFETCH(QString, group);
    QFETCH(QString, proposal);
    QFETCH(QString, typed);
    QFETCH(QString, written);

    SchoolFolder folder;
    folder.writeComplete(oneClass());
    const FormsIn forms(folder);
    FrmMain->showClass(QStringLiteral("5"), group);
    const QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QVERIFY(documents.mkpath(QStringLiteral(".")));
    // An earlier row may have written the same file; removing it keeps the existence check from
    // passing on a leftover.
    QFile::remove(documents.filePath(written));

    FrmReporte->QuickRep1Preview->preview();
    QWidget *window = FrmReporte->QuickRep1Preview->previewWindow();
    QVERIFY(window);
    QString proposed;
    QTimer driver;
    connect(&driver, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        driver.stop();
        // Taken before any name is typed, so it is the dialog's own proposal.
        proposed = dialog->selectedFiles().value(0);
        if (!typed.isEmpty())
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(typed);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    driver.start(10);
    // Returns only after the dialog has been accepted and the file written.
    QTest::mouseClick(window->findChild<QToolButton *>(tool), Qt::LeftButton);
    window->close();

    QCOMPARE(proposed, documents.filePath(proposal));
    QVERIFY2(QFile::exists(documents.filePath(written)), qPrintable(documents.entryList().join(u' ')));
    // The title keeps the group as it is, so for group A* it is "Carnés 5 A*", even though the
    // file name says A_.
    const QString title = QStringLiteral("Carnés 5 ") + group;
    if (tool == QLatin1String("Save")) {
        // One page, since both students of the class fit on a single sheet.
        QCOMPARE(ReportFile::load(documents.filePath(written))->pages.size(), 1);
        return;
    }
    const QString info = run(QStringLiteral("pdfinfo"), {documents.filePath(written)});
    QVERIFY2(info.contains(QStringLiteral("Title:           ") + title + QLatin1Char('\n')), qPrintable(info));
}

// On a desktop, the printer set-up proposes the sheet's name for printing to a file,
// with nothing in it that a file name cannot hold. (Qt proposes a name only on X11.)
void TstFrmReporte::printerSetUpProposesAFileName()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("the print dialog proposes a file name on X11 only");
    SchoolFolder folder;
    folder.writeComplete(oneClass());
    const FormsIn forms(folder);
    // The * in the group should come out as _ in the proposed file name.
    FrmMain->showClass(QStringLiteral("5"), QStringLiteral("A*"));

    FrmReporte->QuickRep1Preview->preview();
    QWidget *window = FrmReporte->QuickRep1Preview->previewWindow();
    QVERIFY(window);
    auto *setUp = window->findChild<QToolButton *>(QStringLiteral("Printer set-up"));
    // Waits until the preview enables the set-up button before clicking it.
    QTRY_VERIFY(setUp->isEnabled());
    QString proposed;
    QTimer driver;
    connect(&driver, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        driver.stop();
        // The print dialog's file-name field carries this object name.
        proposed = dialog->findChild<QLineEdit *>(QStringLiteral("filename"))->text();
        // Rejected, so nothing is printed.
        dialog->reject();
    });
    driver.start(10);
    QTest::mouseClick(setUp, Qt::LeftButton);
    window->close();
    QVERIFY2(proposed.endsWith(QStringLiteral("/Carnés 5 A_.pdf")), qPrintable(proposed));
}

// The file dialogs start in the folder a file of their kind went to last, never in the
// tables' folder the program runs in; the status line names the file written.
void TstFrmReporte::fileDialogsStartInTheFolderUsedLast()
{
    SchoolFolder folder;
    folder.writeComplete(oneClass());
    const FormsIn forms(folder);
    FrmMain->showClass(QStringLiteral("5"), QStringLiteral("A"));
    QTemporaryDir pdfs;
    QTemporaryDir reports;
    // FormsIn has made the folder's tables the working directory; the dialogs must not start
    // there.
    const QString tables = QDir::currentPath();

    FrmReporte->QuickRep1Preview->preview();
    auto *window = qobject_cast<TQRPreview *>(FrmReporte->QuickRep1Preview->previewWindow());
    QVERIFY(window);
    // Cancelled at once; only the folder it opened in matters.
    QVERIFY(startFolderOfDialog(window, QStringLiteral("Open"), QString()) != tables);

    const QString pdf = QDir(pdfs.path()).filePath(QStringLiteral("hoja.pdf"));
    QVERIFY(startFolderOfDialog(window, QStringLiteral("Export PDF…"), pdf) != tables);
    // Polls until the export has written the file.
    QTRY_VERIFY(QFile::exists(pdf));
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Exported to ") + pdf);
    // The next PDF dialog opens in the folder of the last export.
    QCOMPARE(startFolderOfDialog(window, QStringLiteral("Export PDF…"), QString()), pdfs.path());

    const QString report = QDir(reports.path()).filePath(QStringLiteral("hoja.qrp"));
    startFolderOfDialog(window, QStringLiteral("Save"), report);
    QTRY_VERIFY(QFile::exists(report));
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Saved to ") + report);
    // Open starts where the report was last saved, so Open and Save share one folder while export
    // keeps its own.
    QCOMPARE(startFolderOfDialog(window, QStringLiteral("Open"), QString()), reports.path());
    // Each kind keeps its own folder.
    QCOMPARE(startFolderOfDialog(window, QStringLiteral("Export PDF…"), QString()), pdfs.path());
    window->close();
}

int main(int argc, char **argv)
{
    // The documents folder of a home of the test's own.
    QTemporaryDir home;
    // HOME is set before the QApplication exists, so the documents folder that the file tools
    // propose resolves inside this temporary home. The XDG variables are unset so they cannot
    // point those folders elsewhere.
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("XDG_DOCUMENTS_DIR");
    qunsetenv("XDG_CONFIG_HOME");
    QApplication app(argc, argv);
    // The temporary home was declared before the application, so it outlives it and is removed
    // only after the application is destroyed.
    CatchingTest<TstFrmReporte> test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_frmreporte.moc"
