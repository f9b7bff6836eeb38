/*
 * Turns the program's arguments into a CommandLine before any application object exists.
 * parseCommandLine builds the options, parses once, and hands the parser to one handler in a fixed
 * order: help, version, --check or --repair, the photo import, --export-pdf, --missing-photos,
 * else the window. Each windowless handler first passes windowlessMistake and then adds its own
 * checks; any refusal goes through mistake() with exit code 1. The window handler refuses nothing
 * and names what it ignores in 'errors'. All text passes through translated(), since the toolkit's
 * translators are not installed yet.
 */
#include "commandline.h"

#include "translations.h"

#include "cardpaper.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTranslator>

#include <optional>

namespace {

// The name used in usage, messages and version, whatever path the program was started with.
const QString programName = QStringLiteral("tolvex");

// The help in the desktop's language. The command line is read before the application
// object exists, so before its translators are installed: the translation is asked
// directly.
QString translated(const char *text)
{
    // A missing translation comes back empty, and the English text is used instead.
    const QString found = programTranslation().translate("CommandLine", text);
    return found.isEmpty() ? QString::fromUtf8(text) : found;
}

// The options every run knows, and those that only mean something with --export-pdf.
struct Options {
    // Descriptions are translated when Options is built, so the parser prints help already in the
    // desktop's language.
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            translated(QT_TRANSLATE_NOOP("CommandLine", "Show this help and exit."))};
    QCommandLineOption version{QStringLiteral("version"),
                               translated(QT_TRANSLATE_NOOP("CommandLine", "Show the version and exit."))};
    QCommandLineOption chooseFolder{
        QStringLiteral("choose-folder"),
        translated(QT_TRANSLATE_NOOP("CommandLine",
                                     "When the current folder holds no Estudiantes.DB, open the folder used last, "
                                     "or ask for one (the menu entry starts the program so)."))};
    // A third argument makes the option take a value, named in the help by that word.
    QCommandLineOption exportPdf{
        QStringLiteral("export-pdf"),
        translated(
            QT_TRANSLATE_NOOP("CommandLine", "Write the card sheet to <file> as PDF and exit, without a window.")),
        translated(QT_TRANSLATE_NOOP("CommandLine", "file"))};
    QCommandLineOption grade{
        QStringLiteral("grade"),
        translated(QT_TRANSLATE_NOOP(
            "CommandLine", "With --export-pdf or --import-photos: only the students of this grade (needs --group).")),
        QStringLiteral("N")};
    QCommandLineOption group{
        QStringLiteral("group"),
        translated(QT_TRANSLATE_NOOP("CommandLine",
                                     "With --export-pdf or --import-photos: only the students of this group; a "
                                     "final * matches groups that begin with the rest (needs --grade).")),
        QStringLiteral("G")};
    QCommandLineOption campus{
        QStringLiteral("campus"),
        translated(QT_TRANSLATE_NOOP("CommandLine", "With --export-pdf: the campus printed after \"Sede:\".")),
        translated(QT_TRANSLATE_NOOP("CommandLine", "text"))};
    QCommandLineOption noCrest{
        QStringLiteral("no-crest"),
        translated(QT_TRANSLATE_NOOP("CommandLine", "With --export-pdf: print the cards without the school crest."))};
    QCommandLineOption paper{
        QStringLiteral("paper"),
        translated(QT_TRANSLATE_NOOP("CommandLine",
                                     "With --export-pdf: the paper, carta (the Letter sheet of five cards) or cr80 "
                                     "(one CR80 card of 85.6 x 54 mm per student, for a card printer: a page for "
                                     "the card's front, then one for its back); papel= in tolvex.ini when left out.")),
        translated(QT_TRANSLATE_NOOP("CommandLine", "paper"))};
    QCommandLineOption sides{
        QStringLiteral("sides"),
        translated(QT_TRANSLATE_NOOP("CommandLine",
                                     "With --export-pdf on CR80 cards: both (the default), front or back, the sides "
                                     "of each card printed.")),
        translated(QT_TRANSLATE_NOOP("CommandLine", "sides"))};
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
    QCommandLineOption documents{
        QStringLiteral("doc"),
        translated(QT_TRANSLATE_NOOP("CommandLine",
                                     "With --export-pdf: only the students with these identity documents, from any "
                                     "class, in the register's order (not with --grade or --group).")),
        QStringLiteral("D1,D2,...")};
    QCommandLineOption startAt{
        QStringLiteral("start-at"),
        translated(QT_TRANSLATE_NOOP("CommandLine",
                                     "With --export-pdf: put the first card in place N of the first page (1 is the "
                                     "top one), leaving the places above it blank, for a sheet already partly used.")),
        QStringLiteral("N")};
    QCommandLineOption missingPhotos{
        QStringLiteral("missing-photos"),
        translated(QT_TRANSLATE_NOOP(
            "CommandLine", "List the students without a usable photo (IdFoto empty, the file missing, or a picture "
                           "that cannot be loaded) as CSV on standard output and exit, without a window: those of "
                           "--grade and --group, or of the whole register."))};
    QCommandLineOption importPhotos{
        QStringLiteral("import-photos"),
        translated(QT_TRANSLATE_NOOP("CommandLine",
                                     "Give the students of --grade and --group, in the grid's order, the pictures of "
                                     "<folder> in the order they were taken, and exit, without a window.")),
        translated(QT_TRANSLATE_NOOP("CommandLine", "folder"))};
    QCommandLineOption dryRun{
        QStringLiteral("dry-run"),
        translated(QT_TRANSLATE_NOOP("CommandLine",
                                     "With --import-photos: print the pairing as CSV (NEstudiante;DocIdent;foto) and "
                                     "write nothing."))};
    QCommandLineOption undoImport{
        QStringLiteral("undo-import"),
        translated(QT_TRANSLATE_NOOP("CommandLine",
                                     "Put back the photos and photo names that the last photo import replaced, and "
                                     "exit."))};
    // No description: it serves start-up timing, and the constructor hides it from the help.
    QCommandLineOption quitWhenShown{QStringLiteral("quit-when-shown")};

    Options() { quitWhenShown.setFlags(QCommandLineOption::HiddenFromHelp); }

    // The options a window run ignores with a warning, since they only shape the export.
    QList<const QCommandLineOption *> exportOnly() const
    {
        return {&grade, &group, &campus, &noCrest, &documents, &startAt, &paper, &sides};
    }
    // The valued options that optionWithoutValue checks; --import-photos is left out and checked
    // by importRequest itself.
    QList<const QCommandLineOption *> withValue() const
    {
        return {&exportPdf, &grade, &group, &campus, &documents, &startAt, &paper, &sides};
    }
};

void describe(QCommandLineParser &parser, const Options &o)
{
    parser.setApplicationDescription(translated(QT_TRANSLATE_NOOP(
        "CommandLine", "Student identity cards. Run it in the folder that holds Estudiantes.DB, or name that\n"
                       "folder. With no options the main window opens; with --export-pdf the card sheet is\n"
                       "written to a PDF file without showing a window.")));
    // A single dash before a word reads it as a long option, so -grade 5 means --grade 5.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({o.help, o.version, o.chooseFolder, o.exportPdf, o.grade, o.group, o.campus, o.noCrest,
                       o.documents, o.startAt, o.paper, o.sides, o.missingPhotos, o.check, o.repair, o.quitWhenShown});
    parser.addOptions({o.importPhotos, o.dryRun, o.undoImport});
    // The last argument is the syntax shown for it in the usage line.
    parser.addPositionalArgument(
        translated(QT_TRANSLATE_NOOP("CommandLine", "folder")),
        translated(
            QT_TRANSLATE_NOOP("CommandLine", "The folder that holds the tables; the current folder when left out.")),
        translated(QT_TRANSLATE_NOOP("CommandLine", "[folder]")));
}

QString helpText(const QCommandLineParser &parser)
{
    // The parser's usage line names the program by the path it was started with, or by a
    // placeholder when no application object exists; the help names it as it is installed.
    QString text = parser.helpText();
    // Only the section headings are swapped for translated ones; the option lines stay as the
    // parser built them.
    text.replace(QStringLiteral("\nOptions:\n"),
                 QLatin1Char('\n') + translated(QT_TRANSLATE_NOOP("CommandLine", "Options:")) + QLatin1Char('\n'));
    text.replace(QStringLiteral("\nArguments:\n"),
                 QLatin1Char('\n') + translated(QT_TRANSLATE_NOOP("CommandLine", "Arguments:")) + QLatin1Char('\n'));
    // Everything from the parser's first newline on is kept, so only its usage line is replaced by
    // one naming programName.
    return translated(QT_TRANSLATE_NOOP("CommandLine", "Usage: %1 [options] [folder]")).arg(programName) +
           text.mid(text.indexOf(QLatin1Char('\n')));
}

QString dashed(const QCommandLineOption &option)
{
    // The long name is last for --help and the only one for the rest, so messages say --help
    // rather than -h.
    return QStringLiteral("--") + option.names().constLast();
}

CommandLine finish(int exitCode, const QString &output, const QString &errors)
{
    CommandLine result;
    // Finish tells the caller to print output and errors and end with exitCode, starting nothing.
    result.run = CommandLine::Run::Finish;
    result.exitCode = exitCode;
    result.output = output;
    result.errors = errors;
    return result;
}

CommandLine mistake(const QString &message)
{
    // Example: mistake("one folder at most, not 2") gives exit code 1, nothing on standard output,
    // and on standard error "tolvex: one folder at most, not 2" followed by a line pointing to
    // --help.
    return finish(
        1, QString(),
        programName + QStringLiteral(": ") + message + QLatin1Char('\n') +
            translated(QT_TRANSLATE_NOOP("CommandLine", "Run '%1 --help' for the options.")).arg(programName) +
            QLatin1Char('\n'));
}

// The parser takes the argument after an option that needs a value even when that
// argument is the next option ("--export-pdf --grade 5"); such an option has no value.
QString optionWithoutValue(const QCommandLineParser &parser, const Options &o)
{
    for (const QCommandLineOption *option : o.withValue()) {
        if (!parser.isSet(*option))
            continue;
        const QString value = parser.value(*option);
        // Example: with --export-pdf --grade 5 the parser takes --grade as the file name, so the
        // value starts with -- and "--export-pdf needs a value" results; an empty value such as
        // --campus= is refused the same way.
        if (value.isEmpty() || value.startsWith(QStringLiteral("--")))
            return dashed(*option);
    }
    return {};
}

// The identity documents of --doc, each once, in the order given; empty when one of
// them is empty.
QStringList documentsOf(const QString &value)
{
    QStringList documents;
    // Example: "A1, B2,A1" gives A1 and B2. "A1,,B2" or a trailing comma gives an empty list,
    // which exportRequest refuses; so does an unset --doc, whose empty value is ignored there.
    for (const QString &part : value.split(QLatin1Char(','))) {
        const QString document = part.trimmed();
        if (document.isEmpty())
            return {};
        if (!documents.contains(document))
            documents.append(document);
    }
    return documents;
}

// The place of --start-at, or 0 when it is not a whole number of at least 1.
int placeOf(const QString &value)
{
    bool ok = false;
    // " 3 " is trimmed to 3. Text or a fraction fails toInt, and 0 or a negative fails the range,
    // all giving 0, so 0 alone marks a refusal.
    const int place = value.trimmed().toInt(&ok);
    return ok && place >= 1 ? place : 0;
}

// The options the parser does not know, as the operator typed them.
QStringList unknownOptions(const QCommandLineParser &parser)
{
    QStringList options;
    // The parser drops the dashes: a one-letter name gets one back and any longer name two.
    for (const QString &name : parser.unknownOptionNames())
        options << translated(QT_TRANSLATE_NOOP("CommandLine", "unknown option '%1'"))
                       .arg((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
    return options;
}

// The parser's sentence about anything else it could not read (a value missing or not
// expected), or nothing.
QString otherParserMistake(const QCommandLineParser &parser, bool parsed)
{
    // With unknown options the parser's own error text would repeat what unknownOptions already
    // names, so nothing is returned then.
    if (parsed || !parser.unknownOptionNames().isEmpty())
        return {};
    // The parser's sentences come from the toolkit's own translation, which is not loaded
    // before the application object exists: the two that it writes for a value are ours too.
    const QString text = parser.errorText();
    // Built once. Each English sentence is matched whole, and its captured option name is carried
    // into the translated one.
    static const QList<std::pair<QRegularExpression, const char *>> known{
        {QRegularExpression(QStringLiteral("^Missing value after '(.*)'\\.$")),
         QT_TRANSLATE_NOOP("CommandLine", "Missing value after '%1'.")},
        {QRegularExpression(QStringLiteral("^Unexpected value after '(.*)'\\.$")),
         QT_TRANSLATE_NOOP("CommandLine", "Unexpected value after '%1'.")}};
    for (const auto &[pattern, sentence] : known) {
        if (const QRegularExpressionMatch match = pattern.match(text); match.hasMatch())
            return translated(sentence).arg(match.captured(1));
    }
    // Any other sentence is passed on as the parser wrote it.
    return text;
}

// The mistakes that a run without a window refuses whatever it does: an option it does
// not know or that lacks its value, the folder chooser, more than one folder or one
// that is not a folder. 'mode' is the option that makes the run windowless.
std::optional<CommandLine> windowlessMistake(const QCommandLineParser &parser, const Options &o, bool parsed,
                                             const QString &mode)
{
    // Unknown options and the parser's other mistake are joined with "; " into one message, so all
    // are told in a single run.
    QStringList mistakes = unknownOptions(parser);
    if (const QString other = otherParserMistake(parser, parsed); !other.isEmpty())
        mistakes << other;
    if (!mistakes.isEmpty())
        return mistake(mistakes.join(QStringLiteral("; ")));
    // Checked after the parser's own mistakes, so a value the parser already found missing is told
    // once, in its words.
    const QString withoutValue = optionWithoutValue(parser, o);
    if (!withoutValue.isEmpty())
        return mistake(translated(QT_TRANSLATE_NOOP("CommandLine", "%1 needs a value")).arg(withoutValue));
    if (parser.isSet(o.chooseFolder))
        return mistake(
            translated(QT_TRANSLATE_NOOP("CommandLine", "--choose-folder asks in a window, and %1 shows none"))
                .arg(mode));
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        return mistake(
            translated(QT_TRANSLATE_NOOP("CommandLine", "one folder at most, not %1")).arg(positional.size()));
    // Only the first positional is looked at, since a second was refused just above.
    if (!positional.isEmpty() && !QFileInfo(positional.first()).isDir())
        return mistake(translated(QT_TRANSLATE_NOOP("CommandLine", "'%1' is not a folder")).arg(positional.first()));
    return std::nullopt;
}

CommandLine missingPhotosRequest(const QCommandLineParser &parser, const Options &o, bool parsed)
{
    // The list shares grade and group with the export but refuses the options that only shape the
    // card sheet.
    if (auto refused = windowlessMistake(parser, o, parsed, dashed(o.missingPhotos)))
        return *refused;
    for (const QCommandLineOption *option : {&o.campus, &o.noCrest, &o.documents, &o.startAt}) {
        if (parser.isSet(*option))
            return mistake(
                translated(QT_TRANSLATE_NOOP("CommandLine", "%1 is for the card sheet; --missing-photos prints a list"))
                    .arg(dashed(*option)));
    }
    CommandLine result;
    result.run = CommandLine::Run::MissingPhotos;
    // value(0) is empty when no folder was given, meaning the current one.
    result.folder = parser.positionalArguments().value(0);
    result.exportRequest.grade = parser.value(o.grade);
    result.exportRequest.group = parser.value(o.group);
    return result;
}

CommandLine exportRequest(const QCommandLineParser &parser, const Options &o, bool parsed)
{
    if (auto refused = windowlessMistake(parser, o, parsed, dashed(o.exportPdf)))
        return *refused;
    // Reached only with --export-pdf set, since parseCommandLine tries the export before
    // --missing-photos.
    if (parser.isSet(o.missingPhotos))
        return mistake(translated(QT_TRANSLATE_NOOP(
            "CommandLine", "--missing-photos prints a list, not the card sheet; give it without --export-pdf")));
    const QStringList positional = parser.positionalArguments();

    // --doc picks from the whole register, so a class filter beside it is refused rather than
    // combined.
    if (parser.isSet(o.documents) && (parser.isSet(o.grade) || parser.isSet(o.group)))
        return mistake(translated(QT_TRANSLATE_NOOP(
            "CommandLine", "--doc chooses the students itself; it is not given with --grade or --group")));
    const QStringList documents = documentsOf(parser.value(o.documents));
    // Set but empty after documentsOf means one part was empty, as in "--doc A1,,B2".
    if (parser.isSet(o.documents) && documents.isEmpty())
        return mistake(translated(QT_TRANSLATE_NOOP(
            "CommandLine", "--doc needs identity documents separated by commas, none of them empty")));
    // Without --start-at the first card takes place 1, the top of the page.
    const int startAt = parser.isSet(o.startAt) ? placeOf(parser.value(o.startAt)) : 1;
    if (startAt == 0)
        return mistake(translated(
            QT_TRANSLATE_NOOP("CommandLine", "--start-at needs a place on the page: a whole number from 1")));

    CardPaper::Paper paper = CardPaper::Paper::Sheet;
    if (parser.isSet(o.paper) && !CardPaper::paperOf(parser.value(o.paper), &paper))
        return mistake(translated(QT_TRANSLATE_NOOP("CommandLine", "--paper takes carta or cr80, not '%1'"))
                           .arg(parser.value(o.paper)));
    CardPaper::Sides sides = CardPaper::Sides::Both;
    if (parser.isSet(o.sides) && !CardPaper::sidesOf(parser.value(o.sides), &sides))
        return mistake(translated(QT_TRANSLATE_NOOP("CommandLine", "--sides takes both, front or back, not '%1'"))
                           .arg(parser.value(o.sides)));
    // Needs --paper given and naming carta. Without --paper, --sides is left for runBatchExport to
    // check against the paper tolvex.ini chooses.
    if (parser.isSet(o.sides) && parser.isSet(o.paper) && paper == CardPaper::Paper::Sheet)
        return mistake(translated(QT_TRANSLATE_NOOP(
            "CommandLine", "--sides is for CR80 cards; the Letter sheet prints both sides of every card")));

    CommandLine result;
    result.run = CommandLine::Run::ExportPdf;
    result.exportRequest.documents = documents;
    result.exportRequest.startAt = startAt;
    result.folder = positional.value(0);
    // Made absolute now, from the current folder at the time of the call, so a later change of
    // folder does not move the output.
    result.exportRequest.pdfFile = QFileInfo(parser.value(o.exportPdf)).absoluteFilePath();
    result.exportRequest.grade = parser.value(o.grade);
    result.exportRequest.group = parser.value(o.group);
    result.exportRequest.campus = parser.value(o.campus);
    result.exportRequest.crest = !parser.isSet(o.noCrest);
    // Passed on trimmed and in lower case; empty when not given, so the batch run keeps the ini's
    // paper and both sides.
    result.exportRequest.paper = parser.value(o.paper).trimmed().toLower();
    result.exportRequest.sides = parser.value(o.sides).trimmed().toLower();
    return result;
}

// --check or --repair, each alone with at most a folder.
CommandLine tableRequest(const QCommandLineParser &parser, const Options &o, bool parsed)
{
    // With both set, messages name --check, and the loop below refuses --repair as given with it.
    const QString option = dashed(parser.isSet(o.check) ? o.check : o.repair);
    if (auto refused = windowlessMistake(parser, o, parsed, option))
        return *refused;
    // Any of these beside the chosen option is refused; the chosen one is skipped by comparing its
    // dashed name.
    for (const QCommandLineOption *other : {&o.check, &o.repair, &o.exportPdf, &o.chooseFolder, &o.grade, &o.group,
                                            &o.campus, &o.noCrest, &o.paper, &o.sides}) {
        if (parser.isSet(*other) && dashed(*other) != option)
            return mistake(
                translated(QT_TRANSLATE_NOOP("CommandLine", "%1 cannot be given with %2")).arg(dashed(*other), option));
    }
    CommandLine result;
    result.run = parser.isSet(o.check) ? CommandLine::Run::Check : CommandLine::Run::Repair;
    result.folder = parser.positionalArguments().value(0);
    return result;
}

CommandLine importRequest(const QCommandLineParser &parser, const Options &o, bool parsed)
{
    // Messages name --undo-import when it is set, else --import-photos.
    if (auto refused =
            windowlessMistake(parser, o, parsed, dashed(parser.isSet(o.undoImport) ? o.undoImport : o.importPhotos)))
        return *refused;
    // --import-photos is not in withValue, so its value swallowing the next option is caught here.
    if (parser.isSet(o.importPhotos) && parser.value(o.importPhotos).startsWith(QStringLiteral("--")))
        return mistake(translated(QT_TRANSLATE_NOOP("CommandLine", "--import-photos needs a value")));
    for (const QCommandLineOption *other : {&o.exportPdf, &o.campus, &o.noCrest}) {
        if (parser.isSet(*other))
            return mistake(translated(QT_TRANSLATE_NOOP("CommandLine", "%1 does not go with the photo import"))
                               .arg(dashed(*other)));
    }
    const bool undo = parser.isSet(o.undoImport);
    // Undo puts back the last import as a whole, so any option that chooses what to import is
    // refused with it.
    if (undo &&
        (parser.isSet(o.importPhotos) || parser.isSet(o.dryRun) || parser.isSet(o.grade) || parser.isSet(o.group)))
        return mistake(translated(QT_TRANSLATE_NOOP("CommandLine", "--undo-import takes no other option")));
    // An import must name its class: both --grade and --group are needed, not one.
    if (!undo && (!parser.isSet(o.grade) || !parser.isSet(o.group)))
        return mistake(translated(QT_TRANSLATE_NOOP("CommandLine", "--import-photos needs --grade and --group")));
    CommandLine result;
    result.run = CommandLine::Run::ImportPhotos;
    result.folder = parser.positionalArguments().value(0);
    result.importRequest.undo = undo;
    // An undo has no folder of pictures, so the path stays empty.
    if (!undo)
        result.importRequest.pictures = QFileInfo(parser.value(o.importPhotos)).absoluteFilePath();
    result.importRequest.grade = parser.value(o.grade);
    result.importRequest.group = parser.value(o.group);
    result.importRequest.dryRun = parser.isSet(o.dryRun);
    return result;
}

CommandLine windowRequest(const QCommandLineParser &parser, const Options &o, bool parsed)
{
    // A window run starts whatever was passed, since a launcher may add anything; each thing left
    // unused becomes a line in 'errors' instead of a refusal.
    QStringList ignored;
    for (const QString &option : unknownOptions(parser))
        ignored << translated(QT_TRANSLATE_NOOP("CommandLine", "ignored %1")).arg(option);
    if (const QString other = otherParserMistake(parser, parsed); !other.isEmpty())
        ignored << translated(QT_TRANSLATE_NOOP("CommandLine", "ignored: %1")).arg(other);
    for (const QCommandLineOption *option : o.exportOnly()) {
        if (parser.isSet(*option))
            ignored << translated(QT_TRANSLATE_NOOP("CommandLine", "ignored %1, which needs --export-pdf"))
                           .arg(dashed(*option));
    }
    CommandLine result;
    // Only the first existing folder is opened. Example: with folders a and b, a opens and b is
    // named as ignored; a name that is no folder is ignored wherever it stands.
    for (const QString &argument : parser.positionalArguments()) {
        if (!QFileInfo(argument).isDir())
            ignored
                << translated(QT_TRANSLATE_NOOP("CommandLine", "ignored '%1', which is not a folder")).arg(argument);
        else if (!result.folder.isEmpty())
            ignored << translated(QT_TRANSLATE_NOOP("CommandLine", "ignored '%1': one folder is opened, '%2'"))
                           .arg(argument, result.folder);
        else
            result.folder = argument;
    }
    result.chooseFolder = parser.isSet(o.chooseFolder);
    result.quitWhenShown = parser.isSet(o.quitWhenShown);
    // Each ignored item gets its own line, prefixed with the program name.
    for (const QString &line : ignored)
        result.errors += programName + QStringLiteral(": ") + line + QLatin1Char('\n');
    return result;
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    const Options o;
    QCommandLineParser parser;
    describe(parser, o);
    // The result is kept rather than acted on, so help and version still answer after a failed
    // parse, and each handler decides what a failure means.
    const bool parsed = parser.parse(arguments);

    // Help and version win over everything else on the line, mistakes included.
    if (parser.isSet(o.help))
        return finish(0, helpText(parser), QString());
    if (parser.isSet(o.version))
        return finish(0, programName + QLatin1Char(' ') + QStringLiteral(TOLVEX_VERSION) + QLatin1Char('\n'),
                      QString());
    // Table runs are tried before the import and the export, so either one given with --export-pdf
    // is refused by tableRequest.
    if (parser.isSet(o.check) || parser.isSet(o.repair))
        return tableRequest(parser, o, parsed);
    if (parser.isSet(o.importPhotos) || parser.isSet(o.undoImport))
        return importRequest(parser, o, parsed);
    if (parser.isSet(o.exportPdf))
        return exportRequest(parser, o, parsed);
    if (parser.isSet(o.missingPhotos))
        return missingPhotosRequest(parser, o, parsed);
    // With none of the windowless options set, the main window starts.
    return windowRequest(parser, o, parsed);
}
