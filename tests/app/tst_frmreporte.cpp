// The card report form as start-up creates it in a school folder: the texts it reads
// from the settings file, as the laid-out card and the PDF file show them.
#include "schoolfolder.h"

#include "main.h"
#include "programforms.h"
#include "reporte.h"

#include "report/pagemodel.h"
#include "controls/reportpreviewer.h"
#include "report/tquickrep.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTest>
#include <memory>

namespace {

using Texts = QHash<QString, QString>; // element name -> the text it prints

// The forms created in the folder, the way start-up creates them.
class FormsIn {
public:
    explicit FormsIn(const SchoolFolder &folder) : m_previous(QDir::currentPath())
    {
        QDir::setCurrent(folder.tables());
        m_forms = std::make_unique<ProgramForms>();
    }
    ~FormsIn()
    {
        m_forms.reset();
        QDir::setCurrent(m_previous);
    }

private:
    QString m_previous;
    std::unique_ptr<ProgramForms> m_forms;
};

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QByteArray windows1252(const char *utf8)
{
    return QString::fromUtf8(utf8).toLatin1(); // every character used is in Latin-1 and 1252 alike
}

QVector<Student> oneClass()
{
    return {{QStringLiteral("Berta Peña"), 5, QStringLiteral("A"), QString()},
            {QStringLiteral("Andrés Muñoz"), 5, QStringLiteral("A"), QString()}};
}

} // namespace

class TstFrmReporte : public QObject {
    Q_OBJECT
private slots:
    void settingsPrintedOnTheCard_data();
    void settingsPrintedOnTheCard();
    void pdfCarriesTheClassAsTitle_data();
    void pdfCarriesTheClassAsTitle();
    void exportPdfProposesTheSheetsName_data();
    void exportPdfProposesTheSheetsName();
};

void TstFrmReporte::settingsPrintedOnTheCard_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<Texts>("expected");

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
    QTest::newRow("no settings file: defaults, empty contact lines")
        << false << QByteArray()
        << Texts{{"QRLabel12", ""},
                 {"QRLabel20", "Fecha de vencimiento: "},
                 {"QRLabel5", "Nombre del colegio"},
                 {"QRLabel18", "Nombre del rector"},
                 {"QRLabel19", "RECTOR"},
                 {"QRLabel15", "al teléfono "},
                 {"QRLabel16", ""},
                 {"QRLabel1", ""},
                 {"QRLabel17", ""}};
    QTest::newRow("empty keys are empty, not the defaults")
        << true << QByteArray("[ACTION]\nrector=\ncolegio=\ncargo=\ntelefono=\ncorreo=\n")
        << Texts{{"QRLabel18", ""}, {"QRLabel5", ""}, {"QRLabel19", ""}, {"QRLabel15", "al teléfono "},
                 {"QRLabel17", ""}};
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
    if (fileExists)
        folder.writeSettings(ini);
    const FormsIn forms(folder);

    const auto pages = FrmReporte->QuickRep1->layoutPages();
    const PlacedBand &card = pages->pages.at(0).bands.at(1);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const PlacedText *placed = card.item<PlacedText>(it.key());
        QVERIFY2(placed, qPrintable(it.key()));
        QCOMPARE(placed->lines.join(QLatin1Char('\n')), it.value());
    }

    const QString pdf = folder.root() + QStringLiteral("/cards.pdf");
    FrmReporte->QuickRep1->exportPdf(pdf);
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (const QString &printed : expected) {
        if (!printed.trimmed().isEmpty())
            QVERIFY2(text.contains(printed.trimmed()), qPrintable(printed + QStringLiteral(" not in:\n") + text));
    }
    for (const char *invented : {"555 1234", "Calle 10", "Barrio Centro", "example.org"})
        QVERIFY2(!text.contains(QLatin1String(invented)), invented);
}

void TstFrmReporte::pdfCarriesTheClassAsTitle_data()
{
    QTest::addColumn<QString>("grade");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("title");

    QTest::newRow("one class") << "5" << "A" << QStringLiteral("Carnés 5 A");
    QTest::newRow("whole register") << "" << "" << QStringLiteral("Carnés");
    QTest::newRow("grade alone: whole register") << "5" << "" << QStringLiteral("Carnés");
}

void TstFrmReporte::pdfCarriesTheClassAsTitle()
{
    QFETCH(QString, grade);
    QFETCH(QString, group);
    QFETCH(QString, title);

    SchoolFolder folder;
    folder.writeComplete(oneClass());
    const FormsIn forms(folder);
    FrmMain->showClass(grade, group);

    const QString pdf = folder.root() + QStringLiteral("/cards.pdf");
    FrmReporte->QuickRep1->exportPdf(pdf);
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.contains(QStringLiteral("Title:           ") + title + QLatin1Char('\n')), qPrintable(info));
}

void TstFrmReporte::exportPdfProposesTheSheetsName_data()
{
    QTest::addColumn<QString>("typed"); // empty: the proposal accepted
    QTest::addColumn<QString>("written");

    QTest::newRow("proposal accepted") << QString() << QStringLiteral("Carnés 5 A.pdf");
    QTest::newRow("name without extension") << QStringLiteral("tarjetas") << QStringLiteral("tarjetas.pdf");
    QTest::newRow("name with .pdf") << QStringLiteral("tarjetas.pdf") << QStringLiteral("tarjetas.pdf");
    QTest::newRow("other extension kept") << QStringLiteral("tarjetas.v2") << QStringLiteral("tarjetas.v2");
}

void TstFrmReporte::exportPdfProposesTheSheetsName()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);

    SchoolFolder folder;
    folder.writeComplete(oneClass());
    const FormsIn forms(folder);
    FrmMain->showClass(QStringLiteral("5"), QStringLiteral("A"));
    const QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QVERIFY(documents.mkpath(QStringLiteral(".")));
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
        proposed = dialog->selectedFiles().value(0);
        if (!typed.isEmpty())
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(typed);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    driver.start(10);
    QTest::mouseClick(window->findChild<QToolButton *>(QStringLiteral("Export PDF…")), Qt::LeftButton);
    window->close();

    QCOMPARE(proposed, documents.filePath(QStringLiteral("Carnés 5 A.pdf")));
    QVERIFY2(QFile::exists(documents.filePath(written)), qPrintable(documents.entryList().join(u' ')));
    const QString info = run(QStringLiteral("pdfinfo"), {documents.filePath(written)});
    QVERIFY2(info.contains(QStringLiteral("Title:           Carnés 5 A\n")), qPrintable(info));
}

int main(int argc, char **argv)
{
    // The documents folder of a home of the test's own.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("XDG_DOCUMENTS_DIR");
    qunsetenv("XDG_CONFIG_HOME");
    QApplication app(argc, argv);
    TstFrmReporte test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_frmreporte.moc"
