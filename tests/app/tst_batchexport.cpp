// The card sheet written from the command line, run as a user runs it.
#include "catchingtest.h"
#include "schoolfolder.h"
#include "smalldisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// The program under test, below the build folder that TOLVEX_BINARY_DIR names at compile time.
const QString program = QStringLiteral(TOLVEX_BINARY_DIR "/app/tolvex");

// Berta and Andrés have photo ids, though these tests write only berta.jpg; Carla has none, and
// Elena is the only one in grade 4, so grade and group filters can be told apart by name.
QVector<Student> students()
{
    return {{QStringLiteral("Berta Peña"), 5, QStringLiteral("A"), QStringLiteral("berta")},
            {QStringLiteral("Andrés Muñoz"), 5, QStringLiteral("B"), QStringLiteral("andres")},
            {QStringLiteral("Carla Díaz"), 5, QStringLiteral("AB"), QString()},
            {QStringLiteral("Elena Gil"), 4, QStringLiteral("A"), QString()}};
}

// Runs pdftotext with -layout, writing to standard output ("-"), and returns what it printed; it
// stops waiting after 30 s.
QString pdfText(const QString &pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    text.waitForFinished(30000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

// Runs the batch export in the tables' folder; the language is 'lang' when given.
struct ExportRun {
    ExportRun(const SchoolFolder &folder, const QString &pdf, const QString &lang = {})
    {
        QProcess run;
        run.setWorkingDirectory(folder.tables());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM and DISPLAY are removed so the child gets no platform choice or X
        // display from the test's environment.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        if (!lang.isEmpty()) {
            // LC_ALL, LC_MESSAGES and LANGUAGE take precedence over LANG, so they are removed for
            // LANG alone to choose the language.
            for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
                env.remove(QString::fromLatin1(name));
            env.insert(QStringLiteral("LANG"), lang);
        }
        run.setProcessEnvironment(env);
        run.start(program, {QStringLiteral("--export-pdf"), pdf});
        // False when the 60 s ran out; every test checks it before trusting exitCode and errors.
        finished = run.waitForFinished(60000);
        exitCode = run.exitCode();
        errors = QString::fromUtf8(run.readAllStandardError());
    }
    bool finished = false;
    int exitCode = -1;
    QString errors;
};

// The file type bits of what stands at the path (regular file, folder, FIFO, device, link), or 0
// when nothing does; lstat does not follow a link, so a link reports itself.
mode_t kindAt(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// Where each word of the PDF's pages starts from the top of its page, in millimetres.
struct PdfWord {
    int page;
    double topMm;
};
// Reads the -bbox output of pdftotext with one pattern that matches either a page start or a word.
// Pages count from 1 as each <page tag is met, and yMin is converted from points to millimetres by
// 25.4/72, so 72 pt gives 25.4 mm. A word met several times keeps one entry per occurrence.
QMultiMap<QString, PdfWord> pdfWords(const QString &pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    text.waitForFinished(30000);
    const QString html = QString::fromUtf8(text.readAllStandardOutput());
    QMultiMap<QString, PdfWord> words;
    int page = 0;
    // Capture 1 is yMin and capture 2 the word's text; the <page alternative has neither. The
    // pattern needs yMin right after xMin.
    static const QRegularExpression tag(
        QStringLiteral(R"re(<page |<word xMin="[^"]*" yMin="([^"]*)"[^>]*>([^<]*)</word>)re"));
    for (auto match = tag.globalMatch(html); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        if (m.captured(0).startsWith(QStringLiteral("<page")))
            ++page;
        else
            words.insert(m.captured(2), {page, m.captured(1).toDouble() * 25.4 / 72});
    }
    return words;
}

} // namespace

// Each test runs the built program as a child process against a fresh SchoolFolder and checks its
// exit code, its standard error and the PDF it leaves.
class TstBatchExport : public QObject {
    Q_OBJECT
private slots:
    void exportPdf_data();
    void exportPdf();
    void refusesFilesItReads_data();
    void refusesFilesItReads();
    void refusesWhatIsNotItsOwn_data();
    void refusesWhatIsNotItsOwn();
    void fullDiskIsNamed_data();
    void fullDiskIsNamed();
    void help_data();
    void help();
    void calibrationOffThePage_data();
    void calibrationOffThePage();
    void cr80Cards_data();
    void cr80Cards();
    void chosenCards_data();
    void chosenCards();
    void missingPhotos_data();
    void missingPhotos();
    void photosNobodySees_data();
    void photosNobodySees();
};

// Rows give extra arguments, the exit code, names that must and must not be in the PDF's text, and
// for failing rows a text that standard error must contain.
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
    // Group "a" matches the table's "A" regardless of letter case and picks Berta alone: Andrés is
    // in B, Carla in AB, Elena in grade 4.
    QTest::newRow("one class") << QStringList{"--grade", "5", "--group", "a"} << 0 << QStringList{"Berta Peña"}
                               << QStringList{"Andrés Muñoz", "Carla Díaz", "Elena Gil"} << QString();
    // "05" is read as grade 5, and "A*" matches every group starting with A (A and AB), so Berta
    // and Carla.
    QTest::newRow("group prefix") << QStringList{"--grade", "05", "--group", "A*"} << 0
                                  << QStringList{"Berta Peña", "Carla Díaz"} << QStringList{"Andrés Muñoz", "Elena Gil"}
                                  << QString();
    QTest::newRow("grade without group") << QStringList{"--grade", "4"} << 1 << QStringList{} << QStringList{}
                                         << QStringLiteral("--grade and --group are given together or not at all.");
    QTest::newRow("group without grade") << QStringList{"--group", "A"} << 1 << QStringList{} << QStringList{}
                                         << QStringLiteral("--grade and --group are given together or not at all.");
    // No student is in grade 7, group C, so nothing is written and the exit code is 1.
    QTest::newRow("class without students")
        << QStringList{"--grade", "7", "--group", "C"} << 1 << QStringList{} << QStringList{}
        << QStringLiteral("Grade 7, group C has no student; no file was written.");
    // A grade that is not an integer stops the run before any file is written.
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
    // Only Berta's photo exists; Andrés's id "andres" has no file.
    folder.writePhoto(QStringLiteral("berta.jpg"), Qt::red);
    // The PDF goes to the root, outside the tables' folder, so it is none of the files the program
    // reads.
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
    // Every failing row must also leave no PDF behind.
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
    // Expected in the PDF of every successful row, whichever students it holds.
    QVERIFY(text.contains(QStringLiteral("Nombre del colegio")));
}

// Every row names a file the program reads, relative to the tables' folder; the crest is reached
// through ../../images.
void TstBatchExport::refusesFilesItReads_data()
{
    QTest::addColumn<QString>("target"); // relative to the tables' folder
    QTest::addColumn<bool>("throughLink");

    QTest::newRow("the table") << QStringLiteral("Estudiantes.DB") << false;
    QTest::newRow("the settings") << QStringLiteral("tolvex.ini") << false;
    QTest::newRow("a photo") << QStringLiteral("imagenes/berta.jpg") << false;
    // spare.jpg belongs to no student, yet lies in imagenes/ and must be refused too.
    QTest::newRow("a photo of nobody") << QStringLiteral("imagenes/spare.jpg") << false;
    QTest::newRow("the crest") << QStringLiteral("../../images/ESCUDONUEVO.jpg") << false;
    QTest::newRow("the signature") << QStringLiteral("firmaRectora.jpg") << false;
    // The PDF is named as a link at the root that points to the table, so the refusal must see
    // through the name to the file.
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
    // Written so that tolvex.ini exists and its bytes can be read before the run.
    folder.writeSettings("[ACTION]\r\nanio=2027\r\n");
    const QString file = QDir(folder.tables()).absoluteFilePath(target);
    QFile original(file);
    QVERIFY(original.open(QIODevice::ReadOnly));
    // The bytes before the run, compared afterwards to show nothing was written over the file.
    const QByteArray before = original.readAll();
    original.close();
    QString pdf = file;
    if (throughLink) {
        pdf = folder.root() + QStringLiteral("/cards.pdf");
        // QFile::link makes a symbolic link at pdf that points to the table.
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
    // The target's folder, hidden entries included, must hold no name containing .pdf nor one
    // ending in .tmp, so no partial output stays beside it.
    const QStringList left = QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : left)
        QVERIFY2(!name.contains(QStringLiteral(".pdf")) && !name.endsWith(QStringLiteral(".tmp")), qPrintable(name));
}

// 'make' is nothing, a character device, a FIFO or a folder, created at the target before the run;
// 'said' is what standard error must hold.
void TstBatchExport::refusesWhatIsNotItsOwn_data()
{
    QTest::addColumn<QString>("target"); // in the tables' folder
    QTest::addColumn<QString>("make");   // what stands there before
    QTest::addColumn<QString>("said");
    // Names that differ from the table's and the settings' only in letter case are new files here,
    // but would be the same files on Windows, so they are refused.
    QTest::newRow("the table's name in lower case") << "estudiantes.db"
                                                    << ""
                                                    << "a file that the program reads";
    QTest::newRow("the settings' name in upper case") << "TOLVEX.INI"
                                                      << ""
                                                      << "a file that the program reads";
    QTest::newRow("a device like /dev/full") << "cards.pdf"
                                             << "device"
                                             << "cards.pdf: it is not a regular file.";
    QTest::newRow("a FIFO") << "cards.pdf"
                            << "fifo"
                            << "cards.pdf: it is not a regular file.";
    QTest::newRow("a folder") << "cards.pdf"
                              << "folder"
                              << "cards.pdf: it is a folder.";
}

// A target that is not the export's to replace is refused with exit code 1, before
// anything is written: what stood there stays, and nothing is left beside it.
void TstBatchExport::refusesWhatIsNotItsOwn()
{
    QFETCH(QString, target);
    QFETCH(QString, make);
    QFETCH(QString, said);
    SchoolFolder folder;
    folder.writeComplete(students());
    folder.writeSettings("[ACTION]\r\nanio=2027\r\n");
    const QString path = QDir(folder.tables()).absoluteFilePath(target);
    const QByteArray name = QFile::encodeName(path);
    // A normal user cannot make a device, so when mknod fails the row is skipped instead of
    // failed.
    if (make == QLatin1String("device") && ::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        QSKIP("making a device needs the superuser");
    if (make == QLatin1String("fifo"))
        QVERIFY(::mkfifo(name.constData(), 0666) == 0);
    if (make == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));
    // The kind at the path and the folder's full listing, hidden and system entries included, are
    // taken before the run and must be unchanged after it.
    const mode_t before = kindAt(path);
    const QStringList entries = QDir(folder.tables()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);

    // The relative target is resolved in the tables' folder, the child's working directory.
    const ExportRun run(folder, target);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errors.contains(said), qPrintable(run.errors));
    QCOMPARE(kindAt(path), before);
    QCOMPARE(QDir(folder.tables()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), entries);
}

// %1 in 'said' is filled with the PDF's path at the check.
void TstBatchExport::fullDiskIsNamed_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("said"); // after the file's name
    QTest::newRow("English") << "en_US.UTF-8"
                             << "Cannot write file %1: No space left on device.";
    QTest::newRow("Spanish") << "es_CO.UTF-8"
                             << "No se puede escribir el archivo %1: No queda espacio en el disco.";
}

// A disk that fills up during the export is named as such, with the file, in the
// desktop's language, and no file is left.
void TstBatchExport::fullDiskIsNamed()
{
    QFETCH(QString, lang);
    QFETCH(QString, said);
    SmallDisk disk(QStringLiteral("16"));
    // Without the right to mount, the test is skipped.
    if (!disk.mounted())
        QSKIP("no small file system can be mounted here (mount -t tmpfs needs the right to mount)");
    SchoolFolder folder;
    folder.writeComplete(students());
    // The PDF is written onto the small disk, which fills during the export.
    const QString pdf = disk.path() + QStringLiteral("/cards.pdf");
    const ExportRun run(folder, pdf, lang);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errors.contains(said.arg(pdf)), qPrintable(run.errors));
    // NoDotAndDotDot leaves only real entries: after the failure the disk must be empty, with no
    // partial PDF or temporary file.
    QCOMPARE(QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// 'output' names the stream that must hold the texts; the stdout rows expect exit code 0, the
// stderr row 1.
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
    // The same help under LANG es_CO.UTF-8 must be in Spanish.
    QTest::newRow("--help, Spanish desktop")
        << QStringList{"--help"} << "es_CO.UTF-8"
        << "stdout"
        << QStringList{"Uso: tolvex [opciones] [carpeta]",
                       "Opciones:",
                       "--export-pdf",
                       "Escribe la hoja de carnés en <archivo> como PDF",
                       "la sede que se imprime",
                       "Con --import-photos: muestra la asignación como CSV (NEstudiante;DocIdent;foto)"};
    QTest::newRow("--version") << QStringList{"--version"} << "es_CO.UTF-8"
                               << "stdout" << QStringList{"tolvex 0.1"};
    // --group without --grade is a usage error, told on standard error in the desktop's Spanish.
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
    // WAYLAND_DISPLAY is removed too, so the child is given no display of any kind.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.remove(QStringLiteral("LANGUAGE"));
    env.insert(QStringLiteral("LANG"), lang);
    run.setProcessEnvironment(env);
    run.start(program, arguments);
    QVERIFY(run.waitForFinished(30000));
    // Help and version exit with 0; the usage error exits with 1.
    QCOMPARE(run.exitCode(), output == QLatin1String("stdout") ? 0 : 1);
    const QString text =
        QString::fromUtf8(output == QLatin1String("stdout") ? run.readAllStandardOutput() : run.readAllStandardError());
    // The help wraps its lines at the width its longest option leaves.
    for (const QString &expected : shown)
        QVERIFY2(text.simplified().contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + text));
    // The help must never name quit-when-shown.
    QVERIFY(!text.contains(QLatin1String("quit-when-shown")));
}

void TstBatchExport::calibrationOffThePage_data()
{
    // Each ini row is appended to an [ACTION] line to make tolvex.ini.
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("notice");

    // Six cards: the fifth, at the bottom of the first page, ends 6.477 mm past the page
    // 20 mm lower (the figures of tst_frmreporte's calibrationOffThePageIsTold).
    QTest::newRow("20 mm down") << QByteArray("desplazamientoY=20\n")
                                << QStringLiteral("desplazamientoY=20 in tolvex.ini puts part of a card 6.5 mm past "
                                                  "the bottom edge of the page. The cards are printed as set.");
    // A 2 mm shift keeps every card on the page, so no notice is expected.
    QTest::newRow("on the page") << QByteArray("desplazamientoY=2\n") << QString();
}

// --export-pdf says once on standard error that the calibration puts part of a card off
// the page, and writes the file as asked.
void TstBatchExport::calibrationOffThePage()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, notice);
    SchoolFolder folder;
    QVector<Student> six;
    // Six students of grade 5, group A, without photos: enough for the fifth card to sit at the
    // bottom of the first page.
    for (int i = 1; i <= 6; ++i)
        six.append({QStringLiteral("Estudiante %1").arg(i), 5, QStringLiteral("A"), QString()});
    folder.writeComplete(six);
    folder.writeSettings("[ACTION]\n" + ini);
    const QString pdf = folder.root() + QStringLiteral("/cards.pdf");

    QProcess run;
    run.setWorkingDirectory(folder.tables());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    run.setProcessEnvironment(env);
    run.start(program, QStringList{QStringLiteral("--export-pdf"), pdf});
    QVERIFY(run.waitForFinished(60000));
    const QString stderrText = QString::fromUtf8(run.readAllStandardError());
    QCOMPARE(run.exitCode(), 0);
    QVERIFY(QFile::exists(pdf));
    // tolvex.ini must appear in standard error exactly once when a notice is expected and not at
    // all otherwise.
    QCOMPARE(stderrText.count(QStringLiteral("tolvex.ini")), notice.isEmpty() ? 0 : 1);
    if (!notice.isEmpty())
        QVERIFY2(stderrText.contains(notice), qPrintable(stderrText));
    // Even with the notice, all six cards are printed.
    const QString text = pdfText(pdf);
    for (int i = 1; i <= 6; ++i)
        QVERIFY(text.contains(QStringLiteral("Estudiante %1").arg(i)));
}

// 'documents' lists the identity documents printed, top of the page first; 'firstSedeMm' is where
// the topmost "Sede:" should start; 'error' is for failing rows.
void TstBatchExport::chosenCards_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("documents"); // the documents printed, in order
    QTest::addColumn<double>("firstSedeMm");    // where the first card's "Sede:" starts
    QTest::addColumn<QString>("error");

    // A card's "Sede:" lies 26.72 mm below its top; cards start at 10.0, 61.6, 113.2 mm.
    QTest::newRow("two classes, register order")
        << QStringList{"--doc", "4004,1001"} << 0 << QStringList{"1001", "4004"} << 36.72 << QString();
    QTest::newRow("a document twice is one card")
        << QStringList{"--doc", "2002, 2002"} << 0 << QStringList{"2002"} << 36.72 << QString();
    QTest::newRow("start at place 3") << QStringList{"--grade", "5", "--group", "A", "--start-at", "3"} << 0
                                      << QStringList{"1001", "2002"} << 139.92 << QString();
    QTest::newRow("documents at place 2")
        << QStringList{"--doc", "3003", "--start-at", "2"} << 0 << QStringList{"3003"} << 88.32 << QString();
    QTest::newRow("unknown document") << QStringList{"--doc", "1001,9999,8888"} << 1 << QStringList{} << 0.0
                                      << "No student of the register has the identity document 9999, 8888; "
                                         "no file was written.";
    // A page holds 5 cards, so places run from 1 to 5.
    QTest::newRow("sixth place") << QStringList{"--start-at", "6"} << 1 << QStringList{} << 0.0
                                 << "A page holds 5 card(s): there is no place 6 to start in.";
    QTest::newRow("fifth place with a wrapping campus")
        << QStringList{"--start-at", "5", "--campus", "Sede Principal del Barrio Norte"} << 1 << QStringList{} << 0.0
        << "A page holds 4 card(s): there is no place 5 to start in.";
}

// --doc and --start-at, checked in the PDF's words.
void TstBatchExport::chosenCards()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, documents);
    QFETCH(double, firstSedeMm);
    QFETCH(QString, error);

    SchoolFolder folder;
    // Documents 1001 to 4004 in register order; Berta and Inés make up grade 5, group A, the
    // students of the place-3 row.
    folder.writeComplete({{QStringLiteral("Berta Peña"), 5, QStringLiteral("A"), QString(), QStringLiteral("1001")},
                          {QStringLiteral("Inés Rey"), 5, QStringLiteral("A"), QString(), QStringLiteral("2002")},
                          {QStringLiteral("Andrés Muñoz"), 5, QStringLiteral("B"), QString(), QStringLiteral("3003")},
                          {QStringLiteral("Elena Gil"), 4, QStringLiteral("A"), QString(), QStringLiteral("4004")}});
    const QString pdf = folder.root() + QStringLiteral("/cards.pdf");
    QProcess run;
    run.setWorkingDirectory(folder.tables());
    run.start(program, QStringList{QStringLiteral("--export-pdf"), pdf} + arguments);
    QVERIFY(run.waitForFinished(60000));
    const QString stderrText = QString::fromUtf8(run.readAllStandardError());
    // QVERIFY2 rather than QCOMPARE, so a wrong exit code shows the program's standard error.
    QVERIFY2(run.exitCode() == exitCode, qPrintable(stderrText));
    if (exitCode != 0) {
        QVERIFY2(stderrText.contains(error), qPrintable(stderrText));
        QVERIFY(!QFile::exists(pdf));
        return;
    }
    const QMultiMap<QString, PdfWord> words = pdfWords(pdf);
    QStringList printed;
    // A document found among the PDF's words counts as printed; sorting by the word's top on the
    // page gives the print order.
    for (const QString document : {"1001", "2002", "3003", "4004"}) {
        if (words.contains(document))
            printed.append(document);
    }
    std::sort(printed.begin(), printed.end(),
              [&](const QString &a, const QString &b) { return words.value(a).topMm < words.value(b).topMm; });
    QCOMPARE(printed, documents);
    QList<PdfWord> sede = words.values(QStringLiteral("Sede:"));
    // One "Sede:" per card, and all of them on page 1.
    QCOMPARE(sede.size(), documents.size());
    for (const PdfWord &word : sede)
        QCOMPARE(word.page, 1);
    const double first = std::min_element(sede.begin(), sede.end(), [](const PdfWord &a, const PdfWord &b) {
                             return a.topMm < b.topMm;
                         })->topMm;
    // The topmost "Sede:" must lie within 2 mm of the expected figure, such as 139.92 mm for place
    // 3.
    QVERIFY2(std::abs(first - firstSedeMm) < 2.0, qPrintable(QString::number(first)));
}

// The expected CSV: a header line, then one line per student whose photo cannot be used, with the
// reason last, fields split by ';'.
void TstBatchExport::missingPhotos_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    const QString title = QStringLiteral("NEstudiante;DocIdent;IGrado;IGrupo;IdFoto;motivo\n");
    const QString sinId = QStringLiteral("Carla Díaz;1003;5;A;;IdFoto is empty\n");
    const QString missing = QStringLiteral("Diego Ruiz;1004;5;A;diego;the file imagenes/diego.jpg is missing\n");
    // Elena's file exists but cannot be loaded as a picture.
    const QString damaged = QStringLiteral(
        "Elena Gil;1005;4;A;elena.jpg;the picture in imagenes/elena.jpg cannot be loaded: JPEG error #51\n");
    // A name that contains ';' is quoted, so the separator stays unambiguous; fabio.jpg.png is
    // refused for its extension.
    const QString quoted = QStringLiteral("\"Gil; Fabio\";1006;4;A;fabio.jpg.png;the picture in imagenes/fabio.jpg.png "
                                          "cannot be loaded: Unknown picture file extension (.png)\n");
    // Grade 5, group A: Carla has no id and Diego's file is missing; Berta's photo loads, so she
    // is not listed.
    QTest::newRow("one class") << QStringList{"--grade", "5", "--group", "A"} << 0 << title + sinId + missing;
    QTest::newRow("whole register") << QStringList{} << 0 << title + sinId + missing + damaged + quoted;
    // Andrés's only file is ANDRES.JPG, yet no line is expected for him: a photo named in other
    // letter case still counts.
    QTest::newRow("a class where every photo shows") << QStringList{"--grade", "5", "--group", "B"} << 0 << title;
    // These three rows are usage errors: exit code 1 and nothing on standard output.
    QTest::newRow("grade alone") << QStringList{"--grade", "5"} << 1 << QString();
    QTest::newRow("with a card option") << QStringList{"--start-at", "2"} << 1 << QString();
    QTest::newRow("with the export") << QStringList{"--export-pdf", "x.pdf"} << 1 << QString();
}

// --missing-photos: the list on standard output, no window (no display at all).
void TstBatchExport::missingPhotos()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    SchoolFolder folder;
    folder.writeComplete(
        {{QStringLiteral("Berta Peña"), 5, QStringLiteral("A"), QStringLiteral("berta"), "1001"},
         {QStringLiteral("Andrés Muñoz"), 5, QStringLiteral("B"), QStringLiteral("andres"), "1002"},
         {QStringLiteral("Carla Díaz"), 5, QStringLiteral("A"), QString(), "1003"},
         {QStringLiteral("Diego Ruiz"), 5, QStringLiteral("A"), QStringLiteral("diego"), "1004"},
         {QStringLiteral("Elena Gil"), 4, QStringLiteral("A"), QStringLiteral("elena.jpg"), "1005"},
         {QStringLiteral("Gil; Fabio"), 4, QStringLiteral("A"), QStringLiteral("fabio.jpg.png"), "1006"}});
    folder.writePhoto(QStringLiteral("berta.jpg"), Qt::red);
    folder.writePhoto(QStringLiteral("ANDRES.JPG"), Qt::green);
    folder.writeFile(QStringLiteral("imagenes/elena.jpg"), QByteArray("\xff\xd8\xff\xe0 not a picture"));
    folder.writePhoto(QStringLiteral("fabio.jpg.png"), Qt::blue);

    QProcess run;
    run.setWorkingDirectory(folder.tables());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    // LANG and LC_ALL are set to C.UTF-8 so the reasons come in English, as the expected lines are
    // written.
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    run.setProcessEnvironment(env);
    run.start(program, QStringList{QStringLiteral("--missing-photos")} + arguments);
    QVERIFY(run.waitForFinished(60000));
    const QString stderrText = QString::fromUtf8(run.readAllStandardError());
    QVERIFY2(run.exitCode() == exitCode, qPrintable(stderrText));
    // Compared as lists of lines so a failure shows the differing line; both texts end in a
    // newline, so both lists end with an empty element.
    if (exitCode == 0)
        QCOMPARE(QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\n')),
                 output.split(QLatin1Char('\n')));
    else
        QVERIFY(run.readAllStandardOutput().isEmpty());
}

void TstBatchExport::photosNobodySees_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("notice"); // on standard error; empty: no notice of photos
    // Without fotoEnCarnet=si the cards print no photo, so no notice is expected.
    QTest::newRow("photos not on the card") << QByteArray("[ACTION]\r\n") << QString();
    // All three photos are unusable, hence 3 cards.
    QTest::newRow("photos on the card")
        << QByteArray("[ACTION]\r\nfotoEnCarnet=si\r\n")
        << QStringLiteral("3 card(s) went without the student's photo (no IdFoto, no such file in imagenes, or not "
                          "a picture): their frame is left white.");
}

// The hidden main window's photo box loads no photo: every photo file here would stop
// the run with "JPEG error #51" if it were read for the box. The photos that the cards
// print are read, and told of as unusable.
void TstBatchExport::photosNobodySees()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, notice);
    SchoolFolder folder;
    const QVector<Student> roll{{QStringLiteral("Ana Ruiz"), 5, QStringLiteral("A"), QStringLiteral("ana")},
                                {QStringLiteral("Beto Gil"), 5, QStringLiteral("A"), QStringLiteral("beto")},
                                {QStringLiteral("Ciro Paz"), 5, QStringLiteral("A"), QStringLiteral("ciro")}};
    folder.writeComplete(roll);
    // Each roll photo file exists but holds bytes that are not a picture.
    for (const Student &student : roll)
        folder.writeFile(QStringLiteral("imagenes/%1.jpg").arg(student.photoId),
                         QByteArray("\xff\xd8\xff\xe0 not a picture"));
    folder.writeSettings(settings);
    const QString pdf = folder.root() + QStringLiteral("/cards.pdf");

    const ExportRun run(folder, pdf);
    QVERIFY(run.finished);
    // The run must succeed and say nothing of a JPEG error.
    QVERIFY2(run.exitCode == 0 && !run.errors.contains(QStringLiteral("JPEG error")), qPrintable(run.errors));
    if (notice.isEmpty())
        QVERIFY2(!run.errors.contains(QStringLiteral("without the student's photo")), qPrintable(run.errors));
    else
        QVERIFY2(run.errors.contains(notice), qPrintable(run.errors));
    const QString text = pdfText(pdf);
    // Every student's card is printed in both rows.
    for (const Student &student : roll)
        QVERIFY2(text.contains(student.name), qPrintable(student.name));
}

// 'pages' lists, for each page in order, a text it must hold; 'front' and 'back' are texts of the
// card's two sides.
void TstBatchExport::cr80Cards_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("pages"); // a text each page holds, in page order
    QTest::addColumn<QString>("error");     // on standard error

    const QString front = QStringLiteral("Doc. Ident:");
    const QString back = QStringLiteral("Este carné es personal e intransferible");
    const QString none;
    // Three students with two sides each: six pages, front and back in turn.
    QTest::newRow("both sides of each student") << QStringList{"--paper", "cr80"} << QByteArray() << 0
                                                << QStringList{front, back, front, back, front, back} << none;
    // The paper's name is read regardless of letter case.
    QTest::newRow("front only") << QStringList{"--paper", "CR80", "--sides", "front"} << QByteArray() << 0
                                << QStringList{front, front, front} << none;
    QTest::newRow("back only") << QStringList{"--paper", "cr80", "--sides", "back"} << QByteArray() << 0
                               << QStringList{back, back, back} << none;
    // The paper can come from tolvex.ini instead of the command line.
    QTest::newRow("papel=cr80 in tolvex.ini") << QStringList{"--sides", "front"} << QByteArray("papel=cr80\n") << 0
                                              << QStringList{front, front, front} << none;
    // The command line wins over tolvex.ini: carta gives a single sheet page.
    QTest::newRow("--paper carta over papel=cr80")
        << QStringList{"--paper", "carta"} << QByteArray("papel=cr80\n") << 0 << QStringList{front} << none;
    // --sides without CR80 paper is refused.
    QTest::newRow("sides of the sheet") << QStringList{"--sides", "back"} << QByteArray() << 1 << QStringList{}
                                        << QStringLiteral("--sides is for CR80 cards");
    // The comma-decimal 5,5 lies beyond 5 mm and is refused, naming the setting.
    QTest::newRow("card calibration beyond 5 mm")
        << QStringList{"--paper", "cr80"} << QByteArray("desplazamientoTarjetaX=5,5\n") << 1 << QStringList{}
        << QStringLiteral("desplazamientoTarjetaX=5,5 in tolvex.ini is not a shift in millimetres between -5 and 5");
    QTest::newRow("unknown paper in tolvex.ini") << QStringList{} << QByteArray("papel=A4\n") << 1 << QStringList{}
                                                 << QStringLiteral("papel=A4 in tolvex.ini is not a paper");
    // Too long a campus makes the front too large; the cards are still written, and the notice
    // must appear exactly once.
    QTest::newRow("a campus on three lines")
        << QStringList{"--paper", "cr80", "--campus", "Sede Principal del Barrio Norte de la Ciudad de Medellín"}
        << QByteArray() << 0 << QStringList{front, back, front, back, front, back}
        << QStringLiteral("The card's front is 79.4 × 57.4 mm and does not fit on the 85.6 × 54 mm card");
}

// --paper cr80: a CR80 page for each side of each student's card (242.6 x 153.1 pt, as
// the PDF writer gives it in whole points), the front with the identity document, the
// back with its texts; a side too large for the card is told once.
void TstBatchExport::cr80Cards()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, ini);
    QFETCH(int, exitCode);
    QFETCH(QStringList, pages);
    QFETCH(QString, error);
    SchoolFolder folder;
    QVector<Student> three;
    for (int i = 1; i <= 3; ++i)
        three.append({QStringLiteral("Estudiante %1").arg(i), 5, QStringLiteral("A"), QString()});
    folder.writeComplete(three);
    // Settings are written only for rows that give some.
    if (!ini.isEmpty())
        folder.writeSettings("[ACTION]\n" + ini);
    const QString pdf = folder.root() + QStringLiteral("/cards.pdf");

    QProcess run;
    run.setWorkingDirectory(folder.tables());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    run.setProcessEnvironment(env);
    // Each row's arguments are added to an export of grade 5, group A: the three students.
    run.start(program, QStringList{QStringLiteral("--export-pdf"), pdf, QStringLiteral("--grade"), QStringLiteral("5"),
                                   QStringLiteral("--group"), QStringLiteral("A")} +
                           arguments);
    QVERIFY(run.waitForFinished(60000));
    const QString stderrText = QString::fromUtf8(run.readAllStandardError());
    QCOMPARE(run.exitCode(), exitCode);
    if (!error.isEmpty()) {
        QVERIFY2(stderrText.contains(error), qPrintable(stderrText));
        // Each expected message must appear exactly once.
        QCOMPARE(stderrText.count(error), 1);
    }
    if (exitCode != 0) {
        QVERIFY(!QFile::exists(pdf));
        return;
    }
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished(30000));
    const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
    // pdfinfo's Pages: line must give the page count as the whole number before the line end.
    QVERIFY2(infoText.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\n").arg(pages.size()))),
             qPrintable(infoText));
    // One page means the letter sheet of 612 x 792 points; any other count means CR80 pages, which
    // pdfinfo gives as 243 x 153.
    const bool sheet = pages.size() == 1;
    QVERIFY2(infoText.contains(sheet ? QStringLiteral("612 x 792 pts") : QStringLiteral("243 x 153 pts")),
             qPrintable(infoText));
    // pdftotext ends each page with a form feed.
    const QStringList texts = pdfText(pdf).split(u'\f');
    for (qsizetype p = 0; p < pages.size(); ++p) {
        QVERIFY2(texts.value(p).contains(pages.at(p)),
                 qPrintable(QStringLiteral("page %1: %2").arg(p + 1).arg(texts.value(p))));
        if (!sheet && pages.at(p) == QLatin1String("Doc. Ident:"))
            QVERIFY(texts.value(p).contains(QStringLiteral("Estudiante %1").arg(p / (pages.size() / 3) + 1)));
    }
}

// QTEST_GUILESS_MAIN makes only a QCoreApplication, enough for QProcess.
QTEST_GUILESS_MAIN(CatchingTest<TstBatchExport>)
#include "tst_batchexport.moc"
