// The program in the language of the desktop's locale: run once with a Spanish and once
// with an English locale (LANG), with the application object that start-up creates.
#include "catchingtest.h"
#include "runningprogram.h"

#include "helpwindow.h"
#include "main.h"
#include "reporte.h"
#include "tapplication.h"

#include "base/exception.h"
#include "controls/reportpreviewer.h"
#include "controls/tqrpreview.h"
#include "db/paradox/paradoxstore.h"
#include "report/reportfile.h"
#include "report/tquickrep.h"

#include <QAccessible>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace {

// Any locale whose language is not Spanish counts as English for every expectation in these tests.
bool spanish()
{
    return QLocale().language() == QLocale::Spanish;
}

// The Spanish or the English text, as the locale asks.
QString expected(const char *es, const char *en)
{
    // Both texts are decoded as UTF-8, so accented literals such as "Página" compare correctly
    // with the widgets' text.
    return spanish() ? QString::fromUtf8(es) : QString::fromUtf8(en);
}

// Seven records of grade 5, group "A" and an empty last field; the page-counter test relies on
// these seven records laying out as exactly two report pages.
QVector<Student> sevenStudents()
{
    QVector<Student> students;
    for (int i = 1; i <= 7; ++i)
        students.append({QStringLiteral("Estudiante %1").arg(i), 5, QStringLiteral("A"), QString()});
    return students;
}

// Opens the report's preview and returns its window, or null when that window is not a TQRPreview;
// every caller checks the result with QVERIFY.
TQRPreview *openPreview()
{
    FrmReporte->QuickRep1Preview->preview();
    return qobject_cast<TQRPreview *>(FrmReporte->QuickRep1Preview->previewWindow());
}

// Mnemonic markers are removed so that a label such as "&Save" compares as "Save"; a dialog
// without a QDialogButtonBox gives an empty list.
QStringList buttonTexts(const QWidget *dialog)
{
    QStringList texts;
    if (const auto *box = dialog->findChild<QDialogButtonBox *>()) {
        for (const QAbstractButton *button : box->buttons())
            texts << button->text().remove(QLatin1Char('&'));
    }
    return texts;
}

// Clicks the tool, then reads and closes the modal dialog it opens.
QStringList dialogButtonsOf(QToolButton *tool, QString *title)
{
    QStringList texts;
    // The timer polls every 10 ms because the mouse click below does not return while the dialog
    // runs its modal event loop, and the timer's timeouts are delivered inside that loop.
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        // On the first ticks the dialog may not exist yet or may not be shown, so the handler
        // waits for a later tick.
        if (!dialog || !dialog->isVisible())
            return;
        // Stopping first keeps the handler from running again while reject() is closing the
        // dialog.
        driver.stop();
        texts = buttonTexts(dialog);
        *title = dialog->windowTitle();
        // The slot is called by name so any QDialog subclass can be closed this way; closing ends
        // the modal loop and lets the mouse click return.
        QMetaObject::invokeMethod(dialog, "reject");
    });
    driver.start(10);
    QTest::mouseClick(tool, Qt::LeftButton);
    // If no modal dialog ever appeared, the list is empty and the title is left as the caller set
    // it.
    return texts;
}

} // namespace

// Each test builds its own RunningProgram on the stack, so the program and its windows are torn
// down at the end of that test.
class TstLanguage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void previewTools();
    void pageCounterForAScreenReader();
    void qtDialogs_data();
    void qtDialogs();
    void fixedTextsStayAsGiven();
    void reportEngineErrors();
    void tableEngineErrors();
    void f1OpensTheHelp_data();
    void f1OpensTheHelp();
    void ctrlPPressesImprimir();
};

void TstLanguage::initTestCase()
{
    // Logs the locale name, which shows in the output which of the two language runs this is.
    qInfo("locale %s", qPrintable(QLocale().name()));
}

void TstLanguage::previewTools()
{
    RunningProgram program(sevenStudents());
    TQRPreview *window = openPreview();
    QVERIFY(window);
    // Each tool button's object name equals its visible text in the current language, which is how
    // the loop below finds it.
    const QList<std::pair<const char *, const char *>> tools{{"Imprimir", "Print"},
                                                             {"Exportar PDF…", "Export PDF…"},
                                                             {"Configurar impresora", "Printer set-up"},
                                                             {"Página siguiente", "Next page"},
                                                             {"Cerrar", "Close"}};
    for (const auto &[es, en] : tools) {
        auto *button = window->findChild<QToolButton *>(expected(es, en));
        QVERIFY2(button, es);
        QCOMPARE(button->text(), expected(es, en));
    }
    auto *print = window->findChild<QToolButton *>(expected("Imprimir", "Print"));
    // Only a prefix is checked, so the tooltip may carry more text after it.
    QVERIFY(print->toolTip().startsWith(expected("Imprimir el informe", "Print the report")));
    QCOMPARE(window->windowTitle(), expected("Vista previa de impresión", "Print preview"));
    window->close();
}

void TstLanguage::pageCounterForAScreenReader()
{
    RunningProgram program(sevenStudents());
    TQRPreview *window = openPreview();
    QVERIFY(window);
    // Seven students make two pages, so the counter starts at "1 of 2".
    QCOMPARE(window->pageCount(), 2);
    const QString firstPage = expected("Página 1 de 2", "Page 1 of 2");
    QCOMPARE(window->pageCounterText(), firstPage);
    QLabel *counter = nullptr;
    // The counter label is found by the text it shows; if several labels show it, the last one
    // found is used.
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->text() == firstPage)
            counter = label;
    }
    QVERIFY(counter);
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(counter);
    QVERIFY(reader);
    QCOMPARE(reader->text(QAccessible::Name), firstPage);

    // The same accessible interface is read again after the page turn, which checks that the name
    // follows the label's text rather than being fixed when the interface was made.
    QTest::mouseClick(window->findChild<QToolButton *>(expected("Página siguiente", "Next page")), Qt::LeftButton);
    QCOMPARE(reader->text(QAccessible::Name), expected("Página 2 de 2", "Page 2 of 2"));
    window->close();
}

void TstLanguage::qtDialogs_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("buttons");

    // The tool's text also serves as its object name; for the export row the dialog title differs
    // from the tool text by its trailing ellipsis.
    QTest::newRow("printer set-up") << expected("Configurar impresora", "Printer set-up")
                                    << expected("Configurar impresora", "Printer set-up")
                                    << QStringList{expected("Aceptar", "Accept"), expected("Cancelar", "Cancel")};
    QTest::newRow("export file") << expected("Exportar PDF…", "Export PDF…") << expected("Exportar PDF", "Export PDF")
                                 << QStringList{expected("Guardar", "Save"), expected("Cancelar", "Cancel")};
}

void TstLanguage::qtDialogs()
{
    QFETCH(QString, tool);
    QFETCH(QString, title);
    QFETCH(QStringList, buttons);

    RunningProgram program(sevenStudents());
    TQRPreview *window = openPreview();
    QVERIFY(window);
    QString shownTitle;
    const QStringList shown = dialogButtonsOf(window->findChild<QToolButton *>(tool), &shownTitle);
    // The preview is closed before the checks, because a failing QCOMPARE returns from the test at
    // once.
    window->close();
    QCOMPARE(shownTitle, title);
    // Only inclusion is checked, so the dialog may have more buttons; the failure message lists
    // the buttons it did show.
    for (const QString &button : buttons)
        QVERIFY2(shown.contains(button), qPrintable(shown.join(QLatin1String(", "))));
}

// The window's own labels and the card's texts are the same in every language.
void TstLanguage::fixedTextsStayAsGiven()
{
    RunningProgram program(sevenStudents());
    // These literals are compared in both locales: the main window's captions are not translated.
    QCOMPARE(FrmMain->BtnImprimir->text(), QStringLiteral("Imprimir"));
    QCOMPARE(FrmMain->btnNumerar->text(), QStringLiteral("Numerar"));
    QCOMPARE(FrmMain->BtnSalir->text(), QStringLiteral("Salir"));
    QCOMPARE(FrmMain->chBEscudo->text(), QStringLiteral("Imprimir escudo"));
    QCOMPARE(FrmMain->Label1->text(), QStringLiteral("Grado:"));
    const auto pages = FrmReporte->QuickRep1->layoutPages();
    const PlacedBand &card = pages->pages.at(0).bands.at(0);
    // The card is the first band of the first laid-out page; the trailing space of the label text
    // is kept as part of the expected line.
    QCOMPARE(card.item<PlacedText>(QStringLiteral("QRLabel20"))->lines,
             QStringList{QStringLiteral("Fecha de vencimiento: ")});
    QCOMPARE(card.item<PlacedText>(QStringLiteral("QRLabel5"))->lines,
             QStringList{QStringLiteral("Nombre del colegio")});
}

void TstLanguage::reportEngineErrors()
{
    RunningProgram program(sevenStudents());
    // The folder does not exist, so writing the export and loading the report file both fail on
    // this path.
    const QString file = QStringLiteral("/no/such/folder/cards.pdf");
    try {
        FrmReporte->QuickRep1->exportPdf(file);
        QFAIL("a PDF file was written into a folder that is not there");
    } catch (const EReportError &error) {
        // The report engine's error is a translated prefix followed by the path as given.
        QCOMPARE(error.message(), expected("No se puede crear el archivo ", "Cannot create file ") + file);
    }
    // The file-open error keeps its text in every language.
    try {
        ReportFile::load(file);
        QFAIL("a missing report file was opened");
    } catch (const EFOpenError &error) {
        QCOMPARE(error.message(), QStringLiteral("Cannot open file ") + file);
    }
}

// The table engine's own errors speak the desktop's language.
void TstLanguage::tableEngineErrors()
{
    RunningProgram program(sevenStudents());
    // The temporary folder and the file in it are removed when the test ends.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Vacia.DB"));
    QFile empty(path);
    QVERIFY(empty.open(QIODevice::WriteOnly));
    // A zero-byte file with a table's extension is what the store must refuse.
    empty.close();
    try {
        openParadoxStore(path);
        QFAIL("an empty file was opened as a table");
    } catch (const EDatabaseError &error) {
        // Only containment is checked, since the message may carry more text, such as the path;
        // the full message is printed on failure.
        QVERIFY2(error.message().contains(expected("no es un archivo de datos Paradox", "is not a Paradox data file")),
                 qPrintable(error.message()));
    }
}

void TstLanguage::f1OpensTheHelp_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("grid") << "grid";
    QTest::newRow("grade box") << "grade";
    QTest::newRow("preview") << "preview";
}

// F1 in any window opens the guide in the desktop's language, and from it the window
// about the program; the help comes up once however often F1 is pressed.
void TstLanguage::f1OpensTheHelp()
{
    QFETCH(QString, where);
    RunningProgram program(sevenStudents());
    // Every row other than "grid" starts with the grade box as the target; the "preview" row
    // replaces it below.
    QWidget *target = where == "grid" ? static_cast<QWidget *>(FrmMain->DBGrid1) : FrmMain->EdIGrado;
    TQRPreview *preview = nullptr;
    if (where == "preview") {
        preview = openPreview();
        QVERIFY(preview);
        target = preview;
    }
    // The grade text is kept so the later check can show that F1 typed nothing into the box.
    const QString grade = FrmMain->EdIGrado->text();
    QTest::keyClick(target, Qt::Key_F1);
    // F1 is pressed twice so the count below proves that a second press does not open a second
    // help window.
    QTest::keyClick(target, Qt::Key_F1);
    QList<HelpWindow *> windows;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *help = qobject_cast<HelpWindow *>(w); help && help->isVisible())
            windows << help;
    }
    QCOMPARE(windows.size(), 1);
    HelpWindow *help = windows.constFirst();
    QCOMPARE(help->windowTitle(), expected("Ayuda de Tolvex", "Tolvex Help"));
    const QString guide = help->findChild<QTextBrowser *>()->toPlainText();
    QVERIFY2(guide.startsWith(expected("Ayuda de Tolvex", "Tolvex Help")), qPrintable(guide.left(80)));
    QVERIFY(guide.contains(QStringLiteral("desplazamientoX")));
    QVERIFY(guide.contains(QStringLiteral("\"Record changed by another user.\"")));
    QVERIFY(guide.contains(QStringLiteral("Ctrl+P")));
    QCOMPARE(FrmMain->EdIGrado->text(), grade); // the key went to no control

    auto *about = help->findChild<QPushButton *>(QStringLiteral("about"));
    QVERIFY(about);
    QCOMPARE(about->text(), expected("Acerca de Tolvex", "About Tolvex"));
    QString aboutTitle;
    QString aboutText;
    // The zero-delay shot fires inside the modal loop that the click on "about" starts; it reads
    // the box and accepts it, which lets the click return.
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        aboutTitle = box->windowTitle();
        aboutText = box->text();
        box->accept();
    });
    QTest::mouseClick(about, Qt::LeftButton);
    QCOMPARE(aboutTitle, expected("Acerca de Tolvex", "About Tolvex"));
    QVERIFY2(aboutText.contains(QCoreApplication::applicationVersion()), qPrintable(aboutText));
    // The about text must name both the program's version and the version of the Qt library it
    // runs on.
    QVERIFY(aboutText.contains(QStringLiteral("Qt ") + QString::fromLatin1(qVersion())));
    help->close();
    if (preview)
        preview->close();
}

// Ctrl+P presses "Imprimir": the preview opens; the caption stays as designed.
void TstLanguage::ctrlPPressesImprimir()
{
    RunningProgram program(sevenStudents());
    // The spy counts the button's clicks while its handler still runs and opens the preview.
    QSignalSpy pressed(FrmMain->BtnImprimir, &QAbstractButton::clicked);
    bool previewShown = false;
    QTimer closer;
    // Polls every 10 ms for the preview window; once it is visible it is noted and closed, and the
    // polling stops.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget *window = FrmReporte->QuickRep1Preview->previewWindow(); window && window->isVisible()) {
            previewShown = true;
            closer.stop();
            window->close();
        }
    });
    closer.start(10);
    // The window is activated before the key so that the shortcut is delivered to the main window.
    FrmMain->activateWindow();
    QTest::keyClick(FrmMain->DBGrid1, Qt::Key_P, Qt::ControlModifier);
    QTRY_VERIFY(previewShown);
    // One key press must give exactly one click.
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(FrmMain->BtnImprimir->text(), QStringLiteral("Imprimir"));
}

int main(int argc, char **argv)
{
    // The application object is created before the test object, and the command line is passed on
    // to QTest so its options work.
    TApplication app(argc, argv);
    CatchingTest<TstLanguage> test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_language.moc"
