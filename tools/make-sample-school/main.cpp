// make-sample-school OUTDIR [--students N] [--photo-kb K] [--csv FILE]
// Writes a school folder that the card program can be started in, and prints the path of
// its tables' folder.

#include "sampleschool.h"

#include "base/exception.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace {

int positiveOption(const QCommandLineParser &parser, const QString &name)
{
    if (!parser.isSet(name))
        return 0;
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (!ok || value < 1) {
        std::fprintf(stderr, "make-sample-school: --%s needs a whole number of at least 1\n", qPrintable(name));
        std::exit(2);
    }
    return value;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes a sample school folder: student table, photos, crest, signature, settings."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("OUTDIR"), QStringLiteral("Folder to write the school into."));
    parser.addOption({QStringLiteral("students"),
                      QStringLiteral("Generate N students in classes of about forty, instead of the "
                                     "sixty-student demonstration school."),
                      QStringLiteral("N")});
    parser.addOption({QStringLiteral("photo-kb"),
                      QStringLiteral("Make every student's photo a file of its own of about K KB."),
                      QStringLiteral("K")});
    parser.addOption({QStringLiteral("csv"),
                      QStringLiteral("Also write the students' names, identity documents, grades and "
                                     "groups to FILE as CSV, for label programs."),
                      QStringLiteral("FILE")});
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    SampleSchool::Options options;
    options.students = positiveOption(parser, QStringLiteral("students"));
    options.photoKb = positiveOption(parser, QStringLiteral("photo-kb"));
    if (parser.isSet(QStringLiteral("csv")))
        options.csvFile = parser.value(QStringLiteral("csv"));
    try {
        const SampleSchool school(parser.positionalArguments().constFirst(), options);
        school.write();
        std::printf("%s\n", qPrintable(school.tablesFolder()));
    } catch (const Exception &e) {
        std::fprintf(stderr, "make-sample-school: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
