// Start-up in a prepared school folder, each case in a child process that runs the real
// start-up sequence and reports the error boxes it met and whether the window was shown.
#include "catchingtest.h"
#include "oddfiles.h"
#include "schoolfolder.h"
#include "startupprobe.h"

#include "startup.h"
#include "tapplication.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <cstring>
#include <functional>

namespace {

// Runs in the child process: it moves into the given folder so the start-up resolves its relative
// names there, then gives TApplication a fixed one-entry argv so none of the test runner's options
// reach it.
int runChild(const char *folder)
{
    QDir::setCurrent(QString::fromLocal8Bit(folder));
    int argc = 1;
    char name[] = "tolvex";
    char *argv[] = {name, nullptr};
    TApplication app(argc, argv);
    // The probe is kept alive across the whole of runProgram; the parent looks in this process's
    // standard output for BOX| and SHOWN lines.
    StartupProbe probe;
    // The program's own result goes out as an EXIT line, so the parent can check it apart from the
    // process exit code.
    const int code = runProgram(app, true);
    std::printf("EXIT %d\n", code);
    // Always 0: a nonzero exit code in the parent then means that the child ended abnormally
    // before reaching this line.
    return 0;
}

// Three records whose last field is the photo name: "ana" with no extension, "luis.jpg", and none.
// The cases that spoil the first photo all act on imagenes/ana.jpg.
QVector<Student> classOfThree()
{
    return {{QStringLiteral("Ana Peña"), 5, QStringLiteral("A"), QStringLiteral("ana")},
            {QStringLiteral("Luis Muñoz"), 5, QStringLiteral("A"), QStringLiteral("luis.jpg")},
            {QStringLiteral("José Díaz"), 4, QStringLiteral("B"), QString()}};
}

using Setup = std::function<void(SchoolFolder &)>;

} // namespace
// Needed so that addColumn<Setup> and QFETCH can store the std::function in the test data.
Q_DECLARE_METATYPE(Setup)

class TstStartup : public QObject {
    Q_OBJECT
private slots:
    void startup_data();
    void startup();
    void noticeAtStart();
};

void TstStartup::startup_data()
{
    QTest::addColumn<Setup>("setup");
    // True starts the child in folder.root() instead of folder.tables().
    QTest::addColumn<bool>("runInRoot");
    QTest::addColumn<QString>("message"); // the error box's text; empty: none
    // Whether the child must report SHOWN, that is, whether the main window opened.
    QTest::addColumn<bool>("shown");

    // A full folder plus a red ana.jpg photo; the oddFileIn cases build on it before they spoil
    // one file.
    const Setup complete = [](SchoolFolder &f) {
        f.writeComplete(classOfThree());
        f.writePhoto(QStringLiteral("ana.jpg"), Qt::red);
    };
    QTest::newRow("complete folder") << complete << false << QString() << true;
    // Same folder without ana.jpg: the start still shows the window and raises no box.
    QTest::newRow("first photo missing: empty box, no message")
        << Setup([](SchoolFolder &f) { f.writeComplete(classOfThree()); }) << false << QString() << true;
    // The same complete folder, but the child starts one level up, so the box names Estudiantes.DB
    // and no window opens.
    QTest::newRow("started outside the tables' folder")
        << complete << true << QStringLiteral("Estudiantes.DB") << false;
    QTest::newRow("no table") << Setup([](SchoolFolder &f) {
        f.writeCrest();
        f.writeSignature();
    }) << false << QStringLiteral("Estudiantes.DB")
                              << false;
    QTest::newRow("table without idFoto") << Setup([](SchoolFolder &f) {
        f.writeTable({{QStringLiteral("NEstudiante"), FieldType::Alpha, 40}});
        f.writeCrest();
        f.writeSignature();
    }) << false << QStringLiteral("TblEstudiantes: Field 'idFoto' not found.")
                                          << false;
    QTest::newRow("first photo not a JPEG") << Setup([](SchoolFolder &f) {
        f.writeComplete(classOfThree());
        f.writeFile(QStringLiteral("imagenes/ana.jpg"), "this is not a picture");
    }) << false << QStringLiteral("JPEG error #")
                                            << false;
    QTest::newRow("first photo of an unknown kind, file absent") << Setup([](SchoolFolder &f) {
        f.writeComplete({{QStringLiteral("Ana"), 5, QStringLiteral("A"), QStringLiteral("x.jpg.png")}});
    }) << false << QStringLiteral("Unknown picture file extension (.png)")
                                                                 << false;
    QTest::newRow("crest missing") << Setup([](SchoolFolder &f) {
        f.writeTable(classOfThree());
        f.writeSignature();
    }) << false << QStringLiteral("Cannot open file ..\\..\\images\\ESCUDONUEVO.jpg.")
                                   << false;
    // With both images gone only the crest is named, so the crest is checked before the signature.
    QTest::newRow("crest and signature missing: the crest is named")
        << Setup([](SchoolFolder &f) { f.writeTable(classOfThree()); }) << false
        << QStringLiteral("Cannot open file ..\\..\\images\\ESCUDONUEVO.jpg.") << false;
    QTest::newRow("signature missing") << Setup([](SchoolFolder &f) {
        f.writeTable(classOfThree());
        f.writeCrest();
    }) << false << QStringLiteral("Cannot open file firmaRectora.jpg.")
                                       << false;
    QTest::newRow("crest not a JPEG") << Setup([](SchoolFolder &f) {
        f.writeComplete(classOfThree());
        // Opening for writing truncates the crest that writeComplete put there, then writes only a
        // GIF header, so the file is present but not a JPEG.
        QFile crest(f.root() + QStringLiteral("/images/ESCUDONUEVO.jpg"));
        crest.open(QIODevice::WriteOnly);
        crest.write("GIF89a");
    }) << false << QStringLiteral("JPEG error #")
                                      << false;
    // Names that lead to a pipe nobody writes to or to an endless device: each is a file
    // that cannot be opened, at once.
    QTest::newRow("first photo a FIFO: empty box, no message") << Setup([](SchoolFolder &f) {
        f.writeComplete(classOfThree());
        makeOddFile(f.tables() + QStringLiteral("/imagenes/ana.jpg"), OddFile::Fifo);
    }) << false << QString() << true;
    QTest::newRow("first photo a link to /dev/zero: empty box, no message") << Setup([](SchoolFolder &f) {
        f.writeComplete(classOfThree());
        makeOddFile(f.tables() + QStringLiteral("/imagenes/ana.jpg"), OddFile::LinkToDevZero);
    }) << false << QString() << true;
    // A settings file or a school's card layout that is there but cannot be read stops the
    // start with its name and why, never prints the defaults or the built-in card instead.
    const auto oddFileIn = [complete](const QString &name, OddFile odd, qint64 limit) {
        return Setup([complete, name, odd, limit](SchoolFolder &f) {
            complete(f);
            makeOddFile(f.tables() + QLatin1Char('/') + name, odd, limit);
        });
    };
    QTest::newRow("settings file a FIFO") << oddFileIn(QStringLiteral("tolvex.ini"), OddFile::Fifo, 0) << false
                                          << QStringLiteral("tolvex.ini: it is not a regular file.") << false;
    QTest::newRow("settings file a link to /dev/zero")
        << oddFileIn(QStringLiteral("TOLVEX.INI"), OddFile::LinkToDevZero, 0) << false
        << QStringLiteral("TOLVEX.INI: it is not a regular file.") << false;
    // 200 << 20 is 209715200 bytes, 200 MiB, passed as the size limit; the message expects the 1
    // MB ceiling.
    QTest::newRow("settings file of 200 MB") << oddFileIn(QStringLiteral("tolvex.ini"), OddFile::OverLimit, 200 << 20)
                                             << false << QStringLiteral("tolvex.ini: it is larger than 1 MB.") << false;
    QTest::newRow("card layout a FIFO") << oddFileIn(QStringLiteral("carnet.json"), OddFile::Fifo, 0) << false
                                        << QStringLiteral("Cannot read the card layout carnet.json: it is not a "
                                                          "regular file.")
                                        << false;
    QTest::newRow("card layout a folder") << oddFileIn(QStringLiteral("Carnet.JSON"), OddFile::Folder, 0) << false
                                          << QStringLiteral("Carnet.JSON: it is a folder.") << false;
    QTest::newRow("crest a FIFO") << Setup([](SchoolFolder &f) {
        f.writeTable(classOfThree());
        f.writeSignature();
        // A FIFO in the crest's place gives the same box as a missing crest.
        makeOddFile(f.root() + QStringLiteral("/images/ESCUDONUEVO.jpg"), OddFile::Fifo);
    }) << false << QStringLiteral("Cannot open file ..\\..\\images\\ESCUDONUEVO.jpg.")
                                  << false;
}

void TstStartup::startup()
{
    QFETCH(Setup, setup);
    QFETCH(bool, runInRoot);
    QFETCH(QString, message);
    QFETCH(bool, shown);

    SchoolFolder folder;
    // The folder is filled before the child starts; it lives until this function returns, after
    // the child has ended.
    setup(folder);
    QProcess child;
    // The child's stderr goes straight to the test log, while stdout is kept for parsing.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Relaunches this same binary; main sees --child and calls runChild with the chosen folder.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child"), runInRoot ? folder.root() : folder.tables()});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
    const QStringList lines =
        QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);

    QStringList boxes;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("BOX|")))
            boxes << line;
    }
    // Every row expects runProgram to return 0, whether an error box appeared or not; on failure
    // the whole output is printed.
    QVERIFY2(lines.contains(QStringLiteral("EXIT 0")), qPrintable(lines.join(QLatin1Char('\n'))));
    QCOMPARE(lines.contains(QStringLiteral("SHOWN")), shown);
    // An empty message means that no BOX line at all may appear.
    if (message.isEmpty()) {
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
        return;
    }
    QCOMPARE(boxes.size(), 1);
    // Fields are BOX, title, icon number, text and buttons, for example BOX|tolvex|3|Cannot open
    // file firmaRectora.jpg.|OK, where 3 is QMessageBox::Critical.
    const QStringList parts = boxes.first().split(QLatin1Char('|'));
    QCOMPARE(parts.at(1), QStringLiteral("tolvex"));
    QCOMPARE(parts.at(2).toInt(), int(QMessageBox::Critical));
    // Contains rather than equals, so "JPEG error #" matches any error number.
    QVERIFY2(parts.at(3).contains(message), qPrintable(parts.at(3)));
    QCOMPARE(parts.at(4), QStringLiteral("OK"));
}

// What the table layer tells at the opening (here: a folder where the journal goes) is
// shown in an information box over the main window, which opens read-only.
void TstStartup::noticeAtStart()
{
    SchoolFolder folder;
    folder.writeComplete(classOfThree());
    // A directory where the table's journal file would go; the start still goes on.
    QVERIFY(QDir().mkdir(folder.tables() + QStringLiteral("/Estudiantes.DB-journal")));
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), folder.tables()});
    QVERIFY(child.waitForFinished(60000));
    const QStringList lines =
        QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(lines.contains(QStringLiteral("SHOWN")), qPrintable(lines.join(QLatin1Char('\n'))));
    QStringList boxes;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("BOX|")))
            boxes << line;
    }
    QCOMPARE(boxes.size(), 1);
    const QStringList parts = boxes.first().split(QLatin1Char('|'));
    // Exactly one box, with the Information icon rather than Critical.
    QCOMPARE(parts.at(2).toInt(), int(QMessageBox::Information));
    QVERIFY2(parts.at(3).contains(QStringLiteral("Estudiantes.DB-journal")), qPrintable(parts.at(3)));
}

int main(int argc, char **argv)
{
    // The child branch comes before QApplication is built, because runChild builds its own
    // TApplication; argc >= 3 guarantees that argv[2] exists.
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argv[2]);
    QApplication app(argc, argv);
    CatchingTest<TstStartup> test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
