// The command line: what each kind of start is asked for, and what the program says about
// the rest, first as read, then as the built program answers it without a display.
#include "catchingtest.h"
#include "schoolfolder.h"

#include "commandline.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Path of the built executable inside the build tree; answeredWithoutDisplay,
// ignoredArgumentsDoNotStopTheStart and spanishDesktop start it as a separate process, so they
// check its real exit code and streams rather than the fields parseCommandLine fills in.
const QString program = QStringLiteral(TOLVEX_BINARY_DIR "/app/tolvex");

using Run = CommandLine::Run;

// Arguments with @DIR@ standing for an existing folder and @FILE@ for an existing file.
QStringList expanded(QStringList arguments, const QString &dir, const QString &file)
{
    // Each argument is edited in place through the reference, and the chained replace handles both
    // placeholders in one pass: with the temporary file at /tmp/d/notes.txt, {"--check", "@FILE@"}
    // becomes {"--check", "/tmp/d/notes.txt"}. The list is taken by value, so the caller's data
    // row keeps its placeholders, and entries without them pass unchanged.
    for (QString &a : arguments)
        a.replace(QStringLiteral("@DIR@"), dir).replace(QStringLiteral("@FILE@"), file);
    return arguments;
}

// A run's environment with no display of any kind and no platform chosen.
QProcessEnvironment withoutDisplay()
{
    // Starts from the test's own environment so that everything else, such as PATH, is kept, and
    // removes only these three names; removing a name that is not set changes nothing.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    return env;
}

} // namespace
// Lets QTest::addColumn<Run> and QFETCH carry the enum through data rows; the macro has to sit in
// the global namespace, outside the anonymous one above.
Q_DECLARE_METATYPE(CommandLine::Run)

class TstCommandLine : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all other functions and prepares the folder and the file that stand in for
    // @DIR@ and @FILE@ in every row.
    void initTestCase();
    void parse_data();
    void parse();
    void exportRequest();
    void answeredWithoutDisplay_data();
    void answeredWithoutDisplay();
    void ignoredArgumentsDoNotStopTheStart();
    void spanishDesktop_data();
    void spanishDesktop();

private:
    // Lives as long as the test object, so its folder exists for every data row of every function.
    QTemporaryDir m_dir;
    QString m_file;
};

void TstCommandLine::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // An existing plain file, used where a row needs an argument that exists but is not a folder.
    m_file = m_dir.filePath(QStringLiteral("notes.txt"));
    QFile f(m_file);
    // Opening for writing creates the file; the QFile closes it when it leaves scope, leaving it
    // empty.
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// Rows whose messages begin with "ignored" expect Run::Window with exit code 0: the window still
// opens. Rows expecting Run::Finish with exit code 1 expect the message followed by the help hint.
void TstCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Run>("run");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("chooseFolder");
    QTest::addColumn<QStringList>("output"); // fragments of standard output
    QTest::addColumn<QStringList>("errors"); // fragments of standard error; none: it stays empty

    const QStringList none;
    // An empty fragment list means the stream must stay entirely empty, as parse checks, not
    // merely that nothing in particular is looked for.
    QTest::newRow("no arguments") << QStringList{} << Run::Window << 0 << "" << false << none << none;
    QTest::newRow("menu entry") << QStringList{"--choose-folder"} << Run::Window << 0 << "" << true << none << none;
    QTest::newRow("folder") << QStringList{"@DIR@"} << Run::Window << 0 << "@DIR@" << false << none << none;
    QTest::newRow("folder and menu entry")
        << QStringList{"--choose-folder", "@DIR@"} << Run::Window << 0 << "@DIR@" << true << none << none;
    // The expected fragment holds @FILE@ too; parse expands it with the same paths as the
    // arguments.
    QTest::newRow("a launcher's file name") << QStringList{"@FILE@"} << Run::Window << 0 << "" << false << none
                                            << QStringList{"tolvex: ignored '@FILE@', which is not a folder"};
    // With two folders the first one is opened and the second is reported as ignored.
    QTest::newRow("a second folder") << QStringList{"@DIR@", "/"} << Run::Window << 0 << "@DIR@" << false << none
                                     << QStringList{"tolvex: ignored '/': one folder is opened, '@DIR@'"};
    // Each unknown option gets its own newline-terminated message, while --choose-folder among
    // them still takes effect.
    QTest::newRow("unknown options") << QStringList{"--bogus", "-x", "--choose-folder"} << Run::Window << 0 << ""
                                     << true << none
                                     << QStringList{"tolvex: ignored unknown option '--bogus'\n",
                                                    "tolvex: ignored unknown option '-x'\n"};
    // Options that only make sense for an export are reported and skipped when no export is asked
    // for, and the window starts as usual.
    QTest::newRow("an export option alone")
        << QStringList{"--grade", "5", "--no-crest"} << Run::Window << 0 << "" << false << none
        << QStringList{"ignored --grade, which needs --export-pdf", "ignored --no-crest, which needs --export-pdf"};
    // An option missing its value outside an export is reported but does not stop the start.
    QTest::newRow("an option without its value") << QStringList{"--campus"} << Run::Window << 0 << "" << false << none
                                                 << QStringList{"tolvex: ignored: Missing value after '--campus'.\n"};

    // Each fragment is checked with contains, so the options' order in the help text is not
    // tested, only that every one appears.
    QTest::newRow("help") << QStringList{"--help"} << Run::Finish << 0 << "" << false
                          << QStringList{"Usage: tolvex [options] [folder]",
                                         "--export-pdf <file>",
                                         "--grade <N>",
                                         "--group <G>",
                                         "--campus <text>",
                                         "--no-crest",
                                         "--doc <D1,D2,...>",
                                         "--start-at <N>",
                                         "--paper <paper>",
                                         "--sides <sides>",
                                         "--choose-folder",
                                         "--check",
                                         "--repair",
                                         "--version"}
                          << none;
    // Help wins over an unknown option and over an export left without its file: nothing goes to
    // standard error.
    QTest::newRow("help before mistakes") << QStringList{"--bogus", "-h", "--export-pdf"} << Run::Finish << 0 << ""
                                          << false << QStringList{"Usage: tolvex"} << none;
    // The version answer also wins over the incomplete export; the expected text is built from a
    // build-time macro joined to the literals.
    QTest::newRow("version") << QStringList{"--version", "--export-pdf"} << Run::Finish << 0 << "" << false
                             << QStringList{QStringLiteral("tolvex " TOLVEX_EXPECTED_VERSION "\n")} << none;

    QTest::newRow("export") << QStringList{"--export-pdf", "a.pdf"} << Run::ExportPdf << 0 << "" << false << none
                            << none;
    QTest::newRow("export in a folder") << QStringList{"--export-pdf=a.pdf", "@DIR@"} << Run::ExportPdf << 0 << "@DIR@"
                                        << false << none << none;
    // Every failing row expects its message and then this hint, appended to the fragment list with
    // operator+.
    const QStringList help{"\nRun 'tolvex --help' for the options.\n"};
    // A value that is absent is reported as missing, while an empty value (next row) or one taken
    // by the following option gets the "needs a value" message.
    QTest::newRow("export without its file") << QStringList{"--export-pdf"} << Run::Finish << 1 << "" << false << none
                                             << QStringList{"tolvex: Missing value after '--export-pdf'."} + help;
    QTest::newRow("export with an empty file name") << QStringList{"--export-pdf="} << Run::Finish << 1 << "" << false
                                                    << none << QStringList{"tolvex: --export-pdf needs a value"} + help;
    QTest::newRow("export file taken by the next option")
        << QStringList{"--export-pdf", "--grade", "5", "--group", "A"} << Run::Finish << 1 << "" << false << none
        << QStringList{"tolvex: --export-pdf needs a value"} + help;
    // The trailing --grade has no value at all, so it gets the "Missing value" form rather than
    // "needs a value".
    QTest::newRow("export grade without its value")
        << QStringList{"--export-pdf", "a.pdf", "--group", "A", "--grade"} << Run::Finish << 1 << "" << false << none
        << QStringList{"Missing value after '--grade'."} + help;
    QTest::newRow("export group taken by the next option")
        << QStringList{"--export-pdf", "a.pdf", "--group", "--no-crest"} << Run::Finish << 1 << "" << false << none
        << QStringList{"tolvex: --group needs a value"} + help;
    QTest::newRow("export unknown option") << QStringList{"--export-pdf", "a.pdf", "--colour"} << Run::Finish << 1 << ""
                                           << false << none << QStringList{"tolvex: unknown option '--colour'"} + help;
    // Choosing a folder in a window cannot go with an export, which runs without one.
    QTest::newRow("export with the folder chooser")
        << QStringList{"--choose-folder", "--export-pdf", "a.pdf"} << Run::Finish << 1 << "" << false << none
        << QStringList{"--choose-folder asks in a window"} + help;
    QTest::newRow("export in a file") << QStringList{"--export-pdf", "a.pdf", "@FILE@"} << Run::Finish << 1 << ""
                                      << false << none << QStringList{"tolvex: '@FILE@' is not a folder"} + help;
    QTest::newRow("documents with a class")
        << QStringList{"--export-pdf", "a.pdf", "--doc", "1001", "--grade", "5", "--group", "A"} << Run::Finish << 1
        << "" << false << none << QStringList{"tolvex: --doc chooses the students itself"} + help;
    // An empty entry between two commas is refused, while spaces around entries are accepted in
    // the row after next.
    QTest::newRow("an empty document") << QStringList{"--export-pdf", "a.pdf", "--doc", "1001,,1002"} << Run::Finish
                                       << 1 << "" << false << none
                                       << QStringList{"tolvex: --doc needs identity documents"} + help;
    QTest::newRow("documents") << QStringList{"--export-pdf", "a.pdf", "--doc", "1001, 1002"} << Run::ExportPdf << 0
                               << "" << false << none << none;
    QTest::newRow("start at place 3") << QStringList{"--export-pdf", "a.pdf", "--start-at", "3"} << Run::ExportPdf << 0
                                      << "" << false << none << none;
    // Zero and a word share one message, so the place must be a positive whole number.
    QTest::newRow("start at place 0") << QStringList{"--export-pdf", "a.pdf", "--start-at", "0"} << Run::Finish << 1
                                      << "" << false << none
                                      << QStringList{"tolvex: --start-at needs a place on the page"} + help;
    QTest::newRow("start at a word") << QStringList{"--export-pdf", "a.pdf", "--start-at", "third"} << Run::Finish << 1
                                     << "" << false << none
                                     << QStringList{"tolvex: --start-at needs a place on the page"} + help;
    // The message counts the folders given: two here.
    QTest::newRow("export in two folders")
        << QStringList{"--export-pdf", "a.pdf", "@DIR@", "@DIR@"} << Run::Finish << 1 << "" << false << none
        << QStringList{"tolvex: one folder at most, not 2"} + help;
    QTest::newRow("export on CR80 cards") << QStringList{"--export-pdf", "a.pdf", "--paper", "cr80", "--sides", "back"}
                                          << Run::ExportPdf << 0 << "" << false << none << none;
    QTest::newRow("export on an unknown paper")
        << QStringList{"--export-pdf", "a.pdf", "--paper", "a4"} << Run::Finish << 1 << "" << false << none
        << QStringList{"tolvex: --paper takes carta or cr80, not 'a4'"} + help;
    QTest::newRow("export of unknown sides")
        << QStringList{"--export-pdf", "a.pdf", "--paper", "cr80", "--sides", "two"} << Run::Finish << 1 << "" << false
        << none << QStringList{"tolvex: --sides takes both, front or back, not 'two'"} + help;
    // --sides is accepted only together with --paper cr80; with carta it fails.
    QTest::newRow("export of sides of the sheet")
        << QStringList{"--export-pdf", "a.pdf", "--paper", "carta", "--sides", "front"} << Run::Finish << 1 << ""
        << false << none << QStringList{"tolvex: --sides is for CR80 cards"} + help;
    // --check refuses export options such as --paper and --export-pdf, and cannot be combined with
    // --repair.
    QTest::newRow("check on a paper") << QStringList{"--check", "--paper", "cr80"} << Run::Finish << 1 << "" << false
                                      << none << QStringList{"tolvex: --paper cannot be given with --check"} + help;
    QTest::newRow("check") << QStringList{"--check"} << Run::Check << 0 << "" << false << none << none;
    QTest::newRow("repair in a folder") << QStringList{"--repair", "@DIR@"} << Run::Repair << 0 << "@DIR@" << false
                                        << none << none;
    QTest::newRow("check with an export")
        << QStringList{"--check", "--export-pdf", "a.pdf"} << Run::Finish << 1 << "" << false << none
        << QStringList{"tolvex: --export-pdf cannot be given with --check"} + help;
    QTest::newRow("check and repair") << QStringList{"--repair", "--check"} << Run::Finish << 1 << "" << false << none
                                      << QStringList{"tolvex: --repair cannot be given with --check"} + help;
    QTest::newRow("repair unknown option") << QStringList{"--repair", "--bogus"} << Run::Finish << 1 << "" << false
                                           << none << QStringList{"tolvex: unknown option '--bogus'"} + help;
    QTest::newRow("check in a file") << QStringList{"--check", "@FILE@"} << Run::Finish << 1 << "" << false << none
                                     << QStringList{"tolvex: '@FILE@' is not a folder"} + help;
}

// Each row is parsed with the program name put first, as argv[0] would be, then every field is
// compared.
void TstCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(Run, run);
    QFETCH(int, exitCode);
    QFETCH(QString, folder);
    QFETCH(bool, chooseFolder);
    QFETCH(QStringList, output);
    QFETCH(QStringList, errors);

    const CommandLine c =
        parseCommandLine(QStringList{QStringLiteral("tolvex")} + expanded(arguments, m_dir.path(), m_file));
    QCOMPARE(c.run, run);
    QCOMPARE(c.exitCode, exitCode);
    // The expected folder goes through the same expansion; an empty expected folder stays empty
    // since it holds no placeholder.
    QCOMPARE(c.folder, expanded({folder}, m_dir.path(), m_file).first());
    QCOMPARE(c.chooseFolder, chooseFolder);
    for (const QString &fragment : output)
        QVERIFY2(c.output.contains(fragment), qPrintable(c.output));
    if (output.isEmpty())
        QCOMPARE(c.output, QString());
    // Error fragments are expanded as well, since several messages quote the folder or file path.
    for (const QString &fragment : expanded(errors, m_dir.path(), m_file))
        QVERIFY2(c.errors.contains(fragment), qPrintable(c.errors));
    if (errors.isEmpty())
        QCOMPARE(c.errors, QString());
    // The hidden --quit-when-shown option used by the process tests never appears in any row's
    // output, help included.
    QVERIFY(!c.output.contains(QLatin1String("quit-when-shown")));
}

// The relative PDF path is checked against the temporary folder, so the parser must resolve it
// against the current directory at parse time.
void TstCommandLine::exportRequest()
{
    const QString here = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
    const CommandLine c = parseCommandLine({"tolvex", "--export-pdf", "out/5A.pdf", "--grade", "5", "--group", "A*",
                                            "--campus", "Sede Norte", "--no-crest"});
    const CommandLine crest = parseCommandLine({"tolvex", "--export-pdf", "/tmp/all.pdf"});
    const CommandLine chosen =
        parseCommandLine({"tolvex", "--export-pdf", "/tmp/two.pdf", "--doc", " 1001,2002 ,1001", "--start-at", "4"});
    // The working directory is put back before any comparison, so a failing comparison does not
    // leave the process in the temporary folder.
    QDir::setCurrent(here);
    // Entries are trimmed and a repeated document is dropped, keeping first order: " 1001,2002
    // ,1001" gives {"1001", "2002"}.
    QCOMPARE(chosen.exportRequest.documents, QStringList({"1001", "2002"}));
    QCOMPARE(chosen.exportRequest.startAt, 4);
    QCOMPARE(crest.exportRequest.documents, QStringList());
    // Without --start-at the first place on the page is used, without --doc the list is empty, and
    // without --no-crest the crest is kept.
    QCOMPARE(crest.exportRequest.startAt, 1);

    QCOMPARE(c.run, Run::ExportPdf);
    QCOMPARE(c.exportRequest.pdfFile, m_dir.filePath(QStringLiteral("out/5A.pdf")));
    QCOMPARE(c.exportRequest.grade, QStringLiteral("5"));
    // The group is passed on as written, star included.
    QCOMPARE(c.exportRequest.group, QStringLiteral("A*"));
    QCOMPARE(c.exportRequest.campus, QStringLiteral("Sede Norte"));
    QCOMPARE(c.exportRequest.crest, false);
    QCOMPARE(crest.exportRequest.pdfFile, QStringLiteral("/tmp/all.pdf"));
    QCOMPARE(crest.exportRequest.grade, QString());
    QCOMPARE(crest.exportRequest.crest, true);
}

// Output is a fragment that must be contained, while error is the exact message that must come
// before the help hint.
void TstCommandLine::answeredWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error");

    QTest::newRow("version") << QStringList{"--version"} << 0 << QStringLiteral("tolvex " TOLVEX_EXPECTED_VERSION "\n")
                             << QString();
    QTest::newRow("help") << QStringList{"--help"} << 0 << QStringLiteral("--export-pdf <file>") << QString();
    QTest::newRow("incomplete export") << QStringList{"--export-pdf"} << 1 << QString()
                                       << QStringLiteral("tolvex: Missing value after '--export-pdf'.\n");
    QTest::newRow("unknown export option") << QStringList{"--export-pdf", "a.pdf", "--bogus"} << 1 << QString()
                                           << QStringLiteral("tolvex: unknown option '--bogus'\n");
    // The working directory is the temporary folder, which holds only the empty text file, so the
    // check finds no table, exits with 1 and reports it on standard output while standard error
    // stays empty.
    QTest::newRow("check without a table")
        << QStringList{"--check"} << 1 << QStringLiteral("Cannot open table") << QString();
}

void TstCommandLine::answeredWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, error);

    QProcess run;
    run.setProcessEnvironment(withoutDisplay());
    run.setWorkingDirectory(m_dir.path());
    // The run inherits no display, so each row must be answered by the program without opening a
    // window.
    run.start(program, arguments);
    // Thirty seconds at most; waitForFinished returns false on timeout and the row fails.
    QVERIFY(run.waitForFinished(30000));
    // NormalExit rules out a crash, so the exit code compared next is the program's own.
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), exitCode);
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    const QString err = QString::fromUtf8(run.readAllStandardError());
    // An empty expected output means nothing may be written to standard output at all.
    QVERIFY2(output.isEmpty() ? out.isEmpty() : out.contains(output), qPrintable(out));
    if (error.isEmpty()) {
        QVERIFY2(err.isEmpty(), qPrintable(err));
    } else {
        // The message and the hint, and no warning of the toolkit's.
        QCOMPARE(err, error + QStringLiteral("Run 'tolvex --help' for the options.\n"));
    }
    // None of these rows may leave a.pdf in the working directory, failing exports included.
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("a.pdf"))));
}

// The offscreen platform lets the window be created without a display, and --quit-when-shown makes
// the program exit after showing it.
void TstCommandLine::ignoredArgumentsDoNotStopTheStart()
{
    SchoolFolder school;
    school.writeComplete({{QStringLiteral("Ana Peña"), 5, QStringLiteral("A"), QString()}});
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    run.setProcessEnvironment(env);
    // Started in a folder without the tables: only the folder argument gets it going.
    run.setWorkingDirectory(school.root());
    // Arguments mixed on purpose: an unknown option, the tables folder, a plain file, and --grade
    // with its value but no export.
    run.start(program, {QStringLiteral("--bogus"), school.tables(), m_file, QStringLiteral("--grade"),
                        QStringLiteral("5"), QStringLiteral("--quit-when-shown")});
    QVERIFY(run.waitForFinished(60000));
    // Exit code 0 shows that none of the ignored arguments stopped the start.
    QCOMPARE(run.exitCode(), 0);
    // The program's own lines; the toolkit may add its notes about the session.
    const QStringList err = QString::fromUtf8(run.readAllStandardError()).split(QLatin1Char('\n'));
    // Splitting on newlines leaves an empty last element, which the filter drops; joining and
    // adding one final newline rebuilds the program's lines for an exact comparison. The file
    // comes before --grade on the command line, yet its message is expected last.
    QCOMPARE(err.filter(QRegularExpression(QStringLiteral("^tolvex: "))).join(QLatin1Char('\n')) + QLatin1Char('\n'),
             QStringLiteral("tolvex: ignored unknown option '--bogus'\n"
                            "tolvex: ignored --grade, which needs --export-pdf\n"
                            "tolvex: ignored '%1', which is not a folder\n")
                 .arg(m_file));
}

// The tool column lets the same language check run on the sample-school generator as well as on
// the main program.
void TstCommandLine::spanishDesktop_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected"); // a fragment of what the run writes

    const QString sampleSchool = QStringLiteral(TOLVEX_BINARY_DIR "/tools/make-sample-school");
    QTest::newRow("help") << program << QStringList{"--help"} << QStringLiteral("--export-pdf <archivo>");
    QTest::newRow("help's folder") << program << QStringList{"--help"}
                                   << QStringLiteral("Uso: tolvex [opciones] [carpeta]");
    QTest::newRow("missing value") << program << QStringList{"--export-pdf"}
                                   << QStringLiteral("tolvex: Falta el valor después de '--export-pdf'.\n"
                                                     "Ejecute 'tolvex --help' para ver las opciones.");
    QTest::newRow("value taken by an option")
        << program << QStringList{"--export-pdf", "a.pdf", "--grade", "--group", "A"}
        << QStringLiteral("tolvex: --grade requiere un valor");
    QTest::newRow("unknown option") << program << QStringList{"--export-pdf", "a.pdf", "--bogus"}
                                    << QStringLiteral("tolvex: opción desconocida '--bogus'");
    // With --quit-when-shown and a real folder, this row goes through the window start offscreen,
    // so the ignored-option message comes from that path.
    QTest::newRow("ignored option") << program << QStringList{"--bogus", "--quit-when-shown", "@DIR@"}
                                    << QStringLiteral("tolvex: se omite: opción desconocida '--bogus'");
    // An export given only --grade, without --group, is refused, and the message names both
    // options.
    QTest::newRow("lone --grade") << program << QStringList{"--export-pdf", "a.pdf", "--grade", "5", "@DIR@"}
                                  << QStringLiteral("--grade y --group");
    // Grade 9 group Z has no students in the folder, which holds only one student of 5 A.
    QTest::newRow("empty class") << program
                                 << QStringList{"--export-pdf", "a.pdf", "--grade", "9", "--group", "Z", "@DIR@"}
                                 << QStringLiteral("no tiene estudiantes");
    QTest::newRow("paper not known") << program << QStringList{"--export-pdf", "a.pdf", "--paper", "a4", "@DIR@"}
                                     << QStringLiteral("tolvex: --paper admite carta o cr80");
    QTest::newRow("photo import without a class")
        << program << QStringList{"--import-photos", "@DIR@", "@DIR@"}
        << QStringLiteral("tolvex: --import-photos necesita --grade y --group");
    QTest::newRow("sample school help") << sampleSchool << QStringList{"--help"}
                                        << QStringLiteral("Uso: make-sample-school [opciones] CARPETA");
    // Zero students is refused with a message asking for a whole number.
    QTest::newRow("sample school mistake")
        << sampleSchool << QStringList{"--students", "0", "@DIR@/x"} << QStringLiteral("requiere un número entero");
}

// Under a Spanish desktop what the command line writes holds no sentence in English: the
// options' own names aside, none of the English words its messages are made of.
void TstCommandLine::spanishDesktop()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);

    SchoolFolder school;
    school.writeComplete({{QStringLiteral("Ana Peña"), 5, QStringLiteral("A"), QString()}});
    QProcessEnvironment env = withoutDisplay();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // LANG picks Spanish; LC_ALL, LC_MESSAGES and LANGUAGE are removed because any of them, if set
    // in the test's own environment, would override LANG for messages.
    env.insert(QStringLiteral("LANG"), QStringLiteral("es_CO.UTF-8"));
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        env.remove(QString::fromLatin1(name));
    QProcess run;
    run.setProcessEnvironment(env);
    run.setWorkingDirectory(m_dir.path());
    // Here @DIR@ becomes the school's tables folder rather than the temporary folder, so rows that
    // reach the class lookup find real tables.
    run.start(tool, expanded(arguments, school.tables(), m_file));
    QVERIFY(run.waitForFinished(60000));
    // Both streams are joined, since help goes to standard output and mistakes to standard error.
    const QString said = QString::fromUtf8(run.readAllStandardOutput() + run.readAllStandardError());
    QVERIFY2(said.contains(expected), qPrintable(said));

    // The toolkit's own notes about the session (no display, no runtime folder) aside.
    QString words = said;
    // Drops whole lines that begin with QStandardPaths, This plugin or qt., matched line by line
    // through the multiline option.
    words.remove(QRegularExpression(QStringLiteral("^(QStandardPaths|This plugin|qt\\.).*$"),
                                    QRegularExpression::MultilineOption));
    // Then removes option names, anything in single quotes, anything holding a slash such as
    // paths, and words starting with Q to the end of the line: "tolvex: opción desconocida
    // '--bogus'" keeps only "tolvex: opción desconocida ".
    words.remove(QRegularExpression(QStringLiteral("--?[a-z][a-z-]*|'[^']*'|\\S*/\\S*|\\bQ[A-Za-z]+.*\\n")));
    // Static, so it is compiled once for all rows; the word boundaries keep Spanish words that
    // merely contain these letters from matching.
    static const QRegularExpression english(
        QStringLiteral("\\b(the|of|and|not|is|needs|value|option|options|unknown|ignored|Missing|Run|Usage|"
                       "Arguments|folder|file|text|Write|Show|with|without|has)\\b"));
    const QRegularExpressionMatch match = english.match(words);
    // On failure the message shows the English word found and the whole unfiltered output.
    QVERIFY2(!match.hasMatch(), qPrintable(match.captured() + QStringLiteral(" in:\n") + said));
    // No row here may produce the PDF, even those that get as far as looking up the class.
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("a.pdf"))));
}

// The test itself creates no window; the programs it starts choose their own platform through the
// environment each run sets.
QTEST_GUILESS_MAIN(CatchingTest<TstCommandLine>)
#include "tst_commandline.moc"
