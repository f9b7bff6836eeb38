#include "commandline.h"

#include "translations.h"

#include "cardpaper.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTranslator>

namespace {

const QString programName = QStringLiteral("tolvex");

// The help in the desktop's language. The command line is read before the application
// object exists, so before its translators are installed: the translation is asked
// directly.
QString translated(const char *text)
{
    const QString found = programTranslation().translate("CommandLine", text);
    return found.isEmpty() ? QString::fromUtf8(text) : found;
}

// The options every run knows, and those that only mean something with --export-pdf.
struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            translated(QT_TRANSLATE_NOOP("CommandLine", "Show this help and exit."))};
    QCommandLineOption version{QStringLiteral("version"),
                               translated(QT_TRANSLATE_NOOP("CommandLine", "Show the version and exit."))};
    QCommandLineOption chooseFolder{
        QStringLiteral("choose-folder"),
        translated(QT_TRANSLATE_NOOP("CommandLine",
                                     "When the current folder holds no Estudiantes.DB, open the folder used last, "
                                     "or ask for one (the menu entry starts the program so)."))};
    QCommandLineOption exportPdf{
        QStringLiteral("export-pdf"),
        translated(
            QT_TRANSLATE_NOOP("CommandLine", "Write the card sheet to <file> as PDF and exit, without a window.")),
        QStringLiteral("file")};
    QCommandLineOption grade{QStringLiteral("grade"),
                             translated(QT_TRANSLATE_NOOP(
                                 "CommandLine", "With --export-pdf: only the students of this grade (needs --group).")),
                             QStringLiteral("N")};
    QCommandLineOption group{QStringLiteral("group"),
                             translated(QT_TRANSLATE_NOOP(
                                 "CommandLine", "With --export-pdf: only the students of this group; a final * matches "
                                                "groups that begin with the rest (needs --grade).")),
                             QStringLiteral("G")};
    QCommandLineOption campus{
        QStringLiteral("campus"),
        translated(QT_TRANSLATE_NOOP("CommandLine", "With --export-pdf: the campus printed after \"Sede:\".")),
        QStringLiteral("text")};
    QCommandLineOption noCrest{
        QStringLiteral("no-crest"),
        translated(QT_TRANSLATE_NOOP("CommandLine", "With --export-pdf: print the cards without the school crest."))};
    QCommandLineOption paper{
        QStringLiteral("paper"),
        translated(QT_TRANSLATE_NOOP("CommandLine",
                                     "With --export-pdf: the paper, carta (the Letter sheet of five cards) or cr80 "
                                     "(one CR80 card of 85.6 x 54 mm per student, for a card printer: a page for "
                                     "the card's front, then one for its back); papel= in tolvex.ini when left out.")),
        QStringLiteral("paper")};
    QCommandLineOption sides{
        QStringLiteral("sides"),
        translated(QT_TRANSLATE_NOOP("CommandLine",
                                     "With --export-pdf on CR80 cards: both (the default), front or back, the sides "
                                     "of each card printed.")),
        QStringLiteral("sides")};
    QCommandLineOption check{
        QStringLiteral("check"),
        translated(QT_TRANSLATE_NOOP("CommandLine",
                                     "Say whether Estudiantes.DB and its index (.PX) agree and whether an interrupted "
                                     "change waits, writing nothing; exit 0 when all is well, 1 when not."))};
    QCommandLineOption repair{
        QStringLiteral("repair"),
        translated(QT_TRANSLATE_NOOP("CommandLine",
                                     "Do what the next start would: undo an interrupted change (or keep it aside "
                                     "when another program changed the table since) and write an index that "
                                     "disagrees with the table anew; then check as --check does."))};
    QCommandLineOption quitWhenShown{QStringLiteral("quit-when-shown")};

    Options() { quitWhenShown.setFlags(QCommandLineOption::HiddenFromHelp); }

    QList<const QCommandLineOption *> exportOnly() const { return {&grade, &group, &campus, &noCrest, &paper, &sides}; }
    QList<const QCommandLineOption *> withValue() const
    {
        return {&exportPdf, &grade, &group, &campus, &paper, &sides};
    }
};

void describe(QCommandLineParser &parser, const Options &o)
{
    parser.setApplicationDescription(translated(QT_TRANSLATE_NOOP(
        "CommandLine", "Student identity cards. Run it in the folder that holds Estudiantes.DB, or name that\n"
                       "folder. With no options the main window opens; with --export-pdf the card sheet is\n"
                       "written to a PDF file without showing a window.")));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({o.help, o.version, o.chooseFolder, o.exportPdf, o.grade, o.group, o.campus, o.noCrest, o.paper,
                       o.sides, o.check, o.repair, o.quitWhenShown});
    parser.addPositionalArgument(
        QStringLiteral("folder"),
        translated(
            QT_TRANSLATE_NOOP("CommandLine", "The folder that holds the tables; the current folder when left out.")),
        QStringLiteral("[folder]"));
}

QString helpText(const QCommandLineParser &parser)
{
    // The parser's usage line names the program by the path it was started with, or by a
    // placeholder when no application object exists; the help names it as it is installed.
    QString text = parser.helpText();
    text.replace(QStringLiteral("\nOptions:\n"),
                 QLatin1Char('\n') + translated(QT_TRANSLATE_NOOP("CommandLine", "Options:")) + QLatin1Char('\n'));
    text.replace(QStringLiteral("\nArguments:\n"),
                 QLatin1Char('\n') + translated(QT_TRANSLATE_NOOP("CommandLine", "Arguments:")) + QLatin1Char('\n'));
    return translated(QT_TRANSLATE_NOOP("CommandLine", "Usage: %1 [options] [folder]")).arg(programName) +
           text.mid(text.indexOf(QLatin1Char('\n')));
}

QString dashed(const QCommandLineOption &option)
{
    return QStringLiteral("--") + option.names().constLast();
}

CommandLine finish(int exitCode, const QString &output, const QString &errors)
{
    CommandLine result;
    result.run = CommandLine::Run::Finish;
    result.exitCode = exitCode;
    result.output = output;
    result.errors = errors;
    return result;
}

CommandLine mistake(const QString &message)
{
    return finish(1, QString(),
                  programName + QStringLiteral(": ") + message + QStringLiteral("\nRun '") + programName +
                      QStringLiteral(" --help' for the options.\n"));
}

// The parser takes the argument after an option that needs a value even when that
// argument is the next option ("--export-pdf --grade 5"); such an option has no value.
QString optionWithoutValue(const QCommandLineParser &parser, const Options &o)
{
    for (const QCommandLineOption *option : o.withValue()) {
        if (!parser.isSet(*option))
            continue;
        const QString value = parser.value(*option);
        if (value.isEmpty() || value.startsWith(QStringLiteral("--")))
            return dashed(*option);
    }
    return {};
}

// The options the parser does not know, as the operator typed them.
QStringList unknownOptions(const QCommandLineParser &parser)
{
    QStringList options;
    for (const QString &name : parser.unknownOptionNames())
        options << QStringLiteral("unknown option '%1%2'")
                       .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name);
    return options;
}

// The parser's sentence about anything else it could not read (a value missing or not
// expected), or nothing.
QString otherParserMistake(const QCommandLineParser &parser, bool parsed)
{
    return !parsed && parser.unknownOptionNames().isEmpty() ? parser.errorText() : QString();
}

CommandLine exportRequest(const QCommandLineParser &parser, const Options &o, bool parsed)
{
    QStringList mistakes = unknownOptions(parser);
    if (const QString other = otherParserMistake(parser, parsed); !other.isEmpty())
        mistakes << other;
    if (!mistakes.isEmpty())
        return mistake(mistakes.join(QStringLiteral("; ")));
    const QString withoutValue = optionWithoutValue(parser, o);
    if (!withoutValue.isEmpty())
        return mistake(QStringLiteral("%1 needs a value").arg(withoutValue));
    if (parser.isSet(o.chooseFolder))
        return mistake(QStringLiteral("--choose-folder asks in a window, and --export-pdf shows none"));
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        return mistake(QStringLiteral("one folder at most, not %1").arg(positional.size()));
    if (!positional.isEmpty() && !QFileInfo(positional.first()).isDir())
        return mistake(QStringLiteral("'%1' is not a folder").arg(positional.first()));

    CardPaper::Paper paper = CardPaper::Paper::Sheet;
    if (parser.isSet(o.paper) && !CardPaper::paperOf(parser.value(o.paper), &paper))
        return mistake(QStringLiteral("--paper takes carta or cr80, not '%1'").arg(parser.value(o.paper)));
    CardPaper::Sides sides = CardPaper::Sides::Both;
    if (parser.isSet(o.sides) && !CardPaper::sidesOf(parser.value(o.sides), &sides))
        return mistake(QStringLiteral("--sides takes both, front or back, not '%1'").arg(parser.value(o.sides)));
    if (parser.isSet(o.sides) && parser.isSet(o.paper) && paper == CardPaper::Paper::Sheet)
        return mistake(QStringLiteral("--sides is for CR80 cards; the Letter sheet prints both sides of every card"));

    CommandLine result;
    result.run = CommandLine::Run::ExportPdf;
    result.folder = positional.value(0);
    result.exportRequest.pdfFile = QFileInfo(parser.value(o.exportPdf)).absoluteFilePath();
    result.exportRequest.grade = parser.value(o.grade);
    result.exportRequest.group = parser.value(o.group);
    result.exportRequest.campus = parser.value(o.campus);
    result.exportRequest.crest = !parser.isSet(o.noCrest);
    result.exportRequest.paper = parser.value(o.paper).trimmed().toLower();
    result.exportRequest.sides = parser.value(o.sides).trimmed().toLower();
    return result;
}

// --check or --repair, each alone with at most a folder.
CommandLine tableRequest(const QCommandLineParser &parser, const Options &o, bool parsed)
{
    QStringList mistakes = unknownOptions(parser);
    if (const QString other = otherParserMistake(parser, parsed); !other.isEmpty())
        mistakes << other;
    if (!mistakes.isEmpty())
        return mistake(mistakes.join(QStringLiteral("; ")));
    const QString option = dashed(parser.isSet(o.check) ? o.check : o.repair);
    for (const QCommandLineOption *other : {&o.check, &o.repair, &o.exportPdf, &o.chooseFolder, &o.grade, &o.group,
                                            &o.campus, &o.noCrest, &o.paper, &o.sides}) {
        if (parser.isSet(*other) && dashed(*other) != option)
            return mistake(QStringLiteral("%1 cannot be given with %2").arg(dashed(*other), option));
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        return mistake(QStringLiteral("one folder at most, not %1").arg(positional.size()));
    if (!positional.isEmpty() && !QFileInfo(positional.first()).isDir())
        return mistake(QStringLiteral("'%1' is not a folder").arg(positional.first()));
    CommandLine result;
    result.run = parser.isSet(o.check) ? CommandLine::Run::Check : CommandLine::Run::Repair;
    result.folder = positional.value(0);
    return result;
}

CommandLine windowRequest(const QCommandLineParser &parser, const Options &o, bool parsed)
{
    QStringList ignored; // each line's text after "ignored"
    for (const QString &option : unknownOptions(parser))
        ignored << QLatin1Char(' ') + option;
    if (const QString other = otherParserMistake(parser, parsed); !other.isEmpty())
        ignored << QStringLiteral(": ") + other;
    for (const QCommandLineOption *option : o.exportOnly()) {
        if (parser.isSet(*option))
            ignored << QStringLiteral(" %1, which needs --export-pdf").arg(dashed(*option));
    }
    CommandLine result;
    for (const QString &argument : parser.positionalArguments()) {
        if (!QFileInfo(argument).isDir())
            ignored << QStringLiteral(" '%1', which is not a folder").arg(argument);
        else if (!result.folder.isEmpty())
            ignored << QStringLiteral(" '%1': one folder is opened, '%2'").arg(argument, result.folder);
        else
            result.folder = argument;
    }
    result.chooseFolder = parser.isSet(o.chooseFolder);
    result.quitWhenShown = parser.isSet(o.quitWhenShown);
    for (const QString &line : ignored)
        result.errors += programName + QStringLiteral(": ignored") + line + QLatin1Char('\n');
    return result;
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    const Options o;
    QCommandLineParser parser;
    describe(parser, o);
    const bool parsed = parser.parse(arguments);

    if (parser.isSet(o.help))
        return finish(0, helpText(parser), QString());
    if (parser.isSet(o.version))
        return finish(0, programName + QLatin1Char(' ') + QStringLiteral(TOLVEX_VERSION) + QLatin1Char('\n'),
                      QString());
    if (parser.isSet(o.check) || parser.isSet(o.repair))
        return tableRequest(parser, o, parsed);
    if (parser.isSet(o.exportPdf))
        return exportRequest(parser, o, parsed);
    return windowRequest(parser, o, parsed);
}
