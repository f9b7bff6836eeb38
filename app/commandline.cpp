#include "commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstring>

namespace {

// Options after which the program shows no window: the batch export, and the help and
// version texts, which must work without a display too.
bool showsNoWindow(const char *argument)
{
    for (const char *option : {"--help", "-h", "-?", "--help-all", "--version", "-v"}) {
        if (std::strcmp(argument, option) == 0)
            return true;
    }
    return std::strncmp(argument, "--export-pdf", 12) == 0;
}

} // namespace

void prepareForBatchRun(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (showsNoWindow(argv[i])) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            return;
        }
    }
}

CommandLine parseCommandLine(const QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate("CommandLine", 
        "Student identity cards. Run it in the folder that holds Estudiantes.DB.\n"
        "With no options the main window opens; with --export-pdf the card sheet is\n"
        "written to a PDF file without showing a window."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption exportPdf(QStringLiteral("export-pdf"),
        QCoreApplication::translate("CommandLine", "Write the card sheet to <file> as PDF and exit."), QStringLiteral("file"));
    const QCommandLineOption grade(QStringLiteral("grade"),
        QCoreApplication::translate("CommandLine", "Only the students of this grade (needs --group)."), QStringLiteral("N"));
    const QCommandLineOption group(QStringLiteral("group"),
        QCoreApplication::translate("CommandLine", "Only the students of this group; a final * matches groups that begin with the rest (needs --grade)."),
        QStringLiteral("G"));
    const QCommandLineOption campus(QStringLiteral("campus"),
        QCoreApplication::translate("CommandLine", "The campus printed after \"Sede:\"."), QStringLiteral("text"));
    const QCommandLineOption noCrest(QStringLiteral("no-crest"),
        QCoreApplication::translate("CommandLine", "Print the cards without the school crest."));
    QCommandLineOption quitWhenShown(QStringLiteral("quit-when-shown"));
    quitWhenShown.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({exportPdf, grade, group, campus, noCrest, quitWhenShown});
    parser.process(app);

    CommandLine options;
    options.batch = parser.isSet(exportPdf);
    options.quitWhenShown = parser.isSet(quitWhenShown);
    options.exportRequest.pdfFile = parser.value(exportPdf);
    options.exportRequest.grade = parser.value(grade);
    options.exportRequest.group = parser.value(group);
    options.exportRequest.campus = parser.value(campus);
    options.exportRequest.crest = !parser.isSet(noCrest);
    return options;
}
