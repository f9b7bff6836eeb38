// The card sheet written from the command line, run as a user runs it.
#include "schoolfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

namespace {

const QString program = QStringLiteral(TOLVEX_BINARY_DIR "/app/tolvex");

QVector<Student> students()
{
    return {{QStringLiteral("Berta Peña"), 5, QStringLiteral("A"), QStringLiteral("berta")},
            {QStringLiteral("Andrés Muñoz"), 5, QStringLiteral("B"), QStringLiteral("andres")},
            {QStringLiteral("Carla Díaz"), 5, QStringLiteral("AB"), QString()},
            {QStringLiteral("Elena Gil"), 4, QStringLiteral("A"), QString()}};
}

QString pdfText(const QString &pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    text.waitForFinished(30000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

} // namespace

class TstBatchExport : public QObject {
    Q_OBJECT
private slots:
    void exportPdf_data();
    void exportPdf();
    void refusesFilesItReads_data();
    void refusesFilesItReads();
    void help_data();
    void help();
};

void TstBatchExport::exportPdf_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QStringList>("notPrinted");
    QTest::addColumn<QString>("error");

    QTest::newRow("whole table") << QStringList{"--campus", "Principal"} << 0
                                 << QStringList{"Berta Peña", "Andrés Muñoz", "Carla Díaz", "Elena Gil", "Principal"}
                                 << QStringList{} << QString();
    QTest::newRow("one class") << QStringList{"--grade", "5", "--group", "a"} << 0 << QStringList{"Berta Peña"}
                               << QStringList{"Andrés Muñoz", "Carla Díaz", "Elena Gil"} << QString();
    QTest::newRow("group prefix") << QStringList{"--grade", "05", "--group", "A*"} << 0
                                  << QStringList{"Berta Peña", "Carla Díaz"} << QStringList{"Andrés Muñoz", "Elena Gil"}
                                  << QString();
    QTest::newRow("grade without group") << QStringList{"--grade", "4"} << 1 << QStringList{} << QStringList{}
                                         << QStringLiteral("--grade and --group are given together or not at all.");
    QTest::newRow("group without grade") << QStringList{"--group", "A"} << 1 << QStringList{} << QStringList{}
                                         << QStringLiteral("--grade and --group are given together or not at all.");
    QTest::newRow("class without students")
        << QStringList{"--grade", "7", "--group", "C"} << 1 << QStringList{} << QStringList{}
        << QStringLiteral("Grade 7, group C has no student; no file was written.");
    QTest::newRow("bad grade") << QStringList{"--grade", "5x", "--group", "A"} << 1 << QStringList{} << QStringList{}
                               << QStringLiteral("'5x' is not a valid integer value.");
}

void TstBatchExport::exportPdf()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, printed);
    QFETCH(QStringList, notPrinted);
    QFETCH(QString, error);

    SchoolFolder folder;
    folder.writeComplete(students());
    folder.writePhoto(QStringLiteral("berta.jpg"), Qt::red);
    const QString pdf = folder.root() + QStringLiteral("/cards.pdf");

    QProcess run;
    run.setWorkingDirectory(folder.tables());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    run.setProcessEnvironment(env);
    run.start(program, QStringList{QStringLiteral("--export-pdf"), pdf} + arguments);
    QVERIFY(run.waitForFinished(60000));
    const QString stderrText = QString::fromUtf8(run.readAllStandardError());
    QCOMPARE(run.exitCode(), exitCode);
    if (exitCode != 0) {
        QVERIFY2(stderrText.contains(error), qPrintable(stderrText));
        QVERIFY(!QFile::exists(pdf));
        return;
    }
    const QString text = pdfText(pdf);
    for (const QString &name : printed)
        QVERIFY2(text.contains(name), qPrintable(name + QStringLiteral(" missing in:\n") + text));
    for (const QString &name : notPrinted)
        QVERIFY2(!text.contains(name), qPrintable(name));
    QVERIFY(text.contains(QStringLiteral("Nombre del colegio")));
}

void TstBatchExport::refusesFilesItReads_data()
{
    QTest::addColumn<QString>("target"); // relative to the tables' folder
    QTest::addColumn<bool>("throughLink");

    QTest::newRow("the table") << QStringLiteral("Estudiantes.DB") << false;
    QTest::newRow("the settings") << QStringLiteral("tolvex.ini") << false;
    QTest::newRow("a photo") << QStringLiteral("imagenes/berta.jpg") << false;
    QTest::newRow("a photo of nobody") << QStringLiteral("imagenes/spare.jpg") << false;
    QTest::newRow("the crest") << QStringLiteral("../../images/ESCUDONUEVO.jpg") << false;
    QTest::newRow("the signature") << QStringLiteral("firmaRectora.jpg") << false;
    QTest::newRow("a link to the table") << QStringLiteral("Estudiantes.DB") << true;
}

void TstBatchExport::refusesFilesItReads()
{
    QFETCH(QString, target);
    QFETCH(bool, throughLink);

    SchoolFolder folder;
    folder.writeComplete(students());
    folder.writePhoto(QStringLiteral("berta.jpg"), Qt::red);
    folder.writePhoto(QStringLiteral("spare.jpg"), Qt::blue);
    folder.writeSettings("[ACTION]\r\nanio=2027\r\n");
    const QString file = QDir(folder.tables()).absoluteFilePath(target);
    QFile original(file);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();
    QString pdf = file;
    if (throughLink) {
        pdf = folder.root() + QStringLiteral("/cards.pdf");
        QVERIFY(QFile::link(file, pdf));
    }

    QProcess run;
    run.setWorkingDirectory(folder.tables());
    run.start(program, {QStringLiteral("--export-pdf"), pdf});
    QVERIFY(run.waitForFinished(60000));
    const QString stderrText = QString::fromUtf8(run.readAllStandardError());
    QCOMPARE(run.exitCode(), 1);
    QVERIFY2(stderrText.contains(QStringLiteral("a file that the program reads")), qPrintable(stderrText));
    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(original.readAll(), before);
    const QStringList left = QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : left)
        QVERIFY2(!name.contains(QStringLiteral(".pdf")) && !name.endsWith(QStringLiteral(".tmp")), qPrintable(name));
}

void TstBatchExport::help_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("--help") << QStringList{"--help"} << "en_US.UTF-8"
                            << "stdout"
                            << QStringList{"--export-pdf",
                                           "--grade",
                                           "--group",
                                           "--campus",
                                           "--no-crest",
                                           "--version",
                                           "Write the card sheet to <file> as PDF and exit",
                                           "--import-photos <folder>",
                                           "--dry-run",
                                           "--undo-import"};
    QTest::newRow("--help, Spanish desktop")
        << QStringList{"--help"} << "es_CO.UTF-8"
        << "stdout"
        << QStringList{"Uso: tolvex [opciones] [carpeta]",
                       "Opciones:",
                       "--export-pdf",
                       "Escribe la hoja de carnés en <file> como PDF y termina",
                       "la sede que se imprime",
                       "Con --import-photos: muestra la asignación como CSV (NEstudiante;DocIdent;foto)"};
    QTest::newRow("--version") << QStringList{"--version"} << "es_CO.UTF-8"
                               << "stdout" << QStringList{"tolvex 0.1"};
    QTest::newRow("batch message, Spanish desktop")
        << QStringList{"--export-pdf", "x.pdf", "--group", "A"} << "es_CO.UTF-8"
        << "stderr" << QStringList{"--grade y --group se dan juntos o ninguno de los dos."};
}

// Help, version and messages in the desktop's language, where there is no display at all.
void TstBatchExport::help()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, lang);
    QFETCH(QString, output);
    QFETCH(QStringList, shown);

    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.remove(QStringLiteral("LANGUAGE"));
    env.insert(QStringLiteral("LANG"), lang);
    run.setProcessEnvironment(env);
    run.start(program, arguments);
    QVERIFY(run.waitForFinished(30000));
    QCOMPARE(run.exitCode(), output == QLatin1String("stdout") ? 0 : 1);
    const QString text =
        QString::fromUtf8(output == QLatin1String("stdout") ? run.readAllStandardOutput() : run.readAllStandardError());
    // The help wraps its lines at the width its longest option leaves.
    for (const QString &expected : shown)
        QVERIFY2(text.simplified().contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + text));
    QVERIFY(!text.contains(QLatin1String("quit-when-shown")));
}

QTEST_GUILESS_MAIN(TstBatchExport)
#include "tst_batchexport.moc"
