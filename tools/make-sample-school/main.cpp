// make-sample-school OUTDIR [--students N] [--photo-kb K] [--csv FILE]
// Writes a school folder that the card program can be started in, and prints the path of
// its tables' folder.

#include "sampleschool.h"

#include "base/exception.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>

namespace {

// The texts below in the desktop's language, from the program's own translation (the
// "SampleSchool" context of translations/tolvex_es.ts), compiled in under :/i18n.
QString translated(const char *text)
{
    return QCoreApplication::translate("SampleSchool", text);
}

// The name the tool was started by: tolvex-sample-school as installed, make-sample-school in
// the build folder.
QString toolName()
{
    return QFileInfo(QCoreApplication::arguments().value(0)).fileName();
}

// Returns 0 when the option is absent, which Options reads as its default.
int positiveOption(const QCommandLineParser &parser, const QString &name)
{
    if (!parser.isSet(name))
        return 0;
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    // Text that is not a number, or any value below 1, prints a translated message and ends the
    // process at once with status 2, the same status as other usage errors.
    if (!ok || value < 1) {
        std::fprintf(
            stderr, "%s: %s\n", qPrintable(toolName()),
            qPrintable(
                translated(QT_TRANSLATE_NOOP("SampleSchool", "--%1 needs a whole number of at least 1")).arg(name)));
        std::exit(2);
    }
    return value;
}

// unknownOptionNames gives names without dashes; a one-letter name gets one dash and a longer one
// two, so "x" becomes "-x" and "foo" becomes "--foo".
QString dashed(const QString &name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// The parser's help with its headings in the desktop's language: the toolkit's own
// translation of them is not installed with the program.
QString helpText(const QCommandLineParser &parser)
{
    // The parser's first line, its usage line, is replaced by a translated one that names OUTDIR;
    // everything from the first line feed on is kept.
    QString text = parser.helpText();
    const qsizetype endOfUsage = text.indexOf(QLatin1Char('\n'));
    text = translated(QT_TRANSLATE_NOOP("SampleSchool", "Usage: %1 [options] OUTDIR")).arg(toolName()) +
           text.mid(endOfUsage);
    // The headings are matched as whole lines of the toolkit's English text, so they are replaced
    // only where they stand on a line of their own.
    text.replace(QStringLiteral("\nOptions:\n"),
                 QLatin1Char('\n') + translated(QT_TRANSLATE_NOOP("SampleSchool", "Options:")) + QLatin1Char('\n'));
    text.replace(QStringLiteral("\nArguments:\n"),
                 QLatin1Char('\n') + translated(QT_TRANSLATE_NOOP("SampleSchool", "Arguments:")) + QLatin1Char('\n'));
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTranslator translation;
    // Looks for a tolvex_<locale> file under the :/i18n resources that matches the desktop's
    // locale; when none loads, the texts stay in English. The translator lives on main's stack, so
    // it outlasts every use.
    if (translation.load(QLocale(), QStringLiteral("tolvex"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(&translation);

    QCommandLineParser parser;
    parser.setApplicationDescription(translated(QT_TRANSLATE_NOOP(
        "SampleSchool", "Writes a sample school folder: student table, photos, crest, signature, settings.")));
    // The help option is defined by hand rather than through the parser's built-in help, so that
    // its description is translated and its output goes through helpText.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  translated(QT_TRANSLATE_NOOP("SampleSchool", "Show this help and exit.")));
    parser.addOption(help);
    parser.addPositionalArgument(translated(QT_TRANSLATE_NOOP("SampleSchool", "OUTDIR")),
                                 translated(QT_TRANSLATE_NOOP("SampleSchool", "Folder to write the school into.")));
    parser.addOption(
        {QStringLiteral("students"),
         translated(QT_TRANSLATE_NOOP("SampleSchool", "Generate N students in classes of about forty, instead "
                                                      "of the sixty-student demonstration school.")),
         QStringLiteral("N")});
    parser.addOption(
        {QStringLiteral("photo-kb"),
         translated(QT_TRANSLATE_NOOP("SampleSchool", "Make every student's photo a file of its own of about K KB.")),
         QStringLiteral("K")});
    parser.addOption(
        {QStringLiteral("csv"),
         translated(QT_TRANSLATE_NOOP("SampleSchool", "Also write the students' names, identity documents, "
                                                      "grades and groups to FILE as CSV, for label programs.")),
         translated(QT_TRANSLATE_NOOP("SampleSchool", "FILE"))});
    // parse, unlike process, leaves error reporting to this code: an unknown option gets a
    // translated message, and any other error the parser's own text, followed by a hint to run
    // --help.
    if (!parser.parse(QCoreApplication::arguments())) {
        std::fprintf(
            stderr, "%s: %s\n%s\n", qPrintable(toolName()),
            qPrintable(parser.unknownOptionNames().isEmpty()
                           ? parser.errorText()
                           : translated(QT_TRANSLATE_NOOP("SampleSchool", "unknown option '%1'"))
                                 .arg(dashed(parser.unknownOptionNames().constFirst()))),
            qPrintable(
                translated(QT_TRANSLATE_NOOP("SampleSchool", "Run '%1 --help' for the options.")).arg(toolName())));
        return 2;
    }
    if (parser.isSet(help)) {
        std::printf("%s", qPrintable(helpText(parser)));
        return 0;
    }
    // No OUTDIR, or more than one, prints the help on stderr and fails with status 2.
    if (parser.positionalArguments().size() != 1) {
        std::fprintf(stderr, "%s", qPrintable(helpText(parser)));
        return 2;
    }

    SampleSchool::Options options;
    options.students = positiveOption(parser, QStringLiteral("students"));
    options.photoKb = positiveOption(parser, QStringLiteral("photo-kb"));
    // csvFile stays empty when the option is not given, and SampleSchool then writes no CSV.
    if (parser.isSet(QStringLiteral("csv")))
        options.csvFile = parser.value(QStringLiteral("csv"));
    try {
        // Failures while writing surface as Exception and give status 1. The tables folder is
        // printed on stdout only after everything has been written.
        const SampleSchool school(parser.positionalArguments().constFirst(), options);
        school.write();
        std::printf("%s\n", qPrintable(school.tablesFolder()));
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(toolName()), qPrintable(e.message()));
        return 1;
    }
    return 0;
}
