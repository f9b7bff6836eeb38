/*
 * Runs the photo import from the command line. Grade and group are checked unless undoing, and the
 * main window alone is created. The run then undoes the last import, prints the planned pairing,
 * or saves it. A failure, whether thrown or reported through the scoped reporter, sets one flag
 * and is printed on standard error after the program's name. The flag alone decides the exit code.
 */
#include "photoimportrun.h"

#include "tapplication.h"

#include "main.h"
#include "photoimporter.h"
#include "photoplan.h"
#include "picturefolder.h"

#include "base/exception.h"
#include "base/scopedreporter.h"
#include "db/ttable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <memory>

namespace {

void printError(const QString &message)
{
    std::fprintf(stderr, "tolvex: %s\n", qUtf8Printable(message));
}

// A CSV field: in quotes, its quotes doubled, when it holds the separator, a quote or a
// line break.
QString csvField(const QString &text)
{
    // Text without ';', '"' or a line break comes back unchanged. a;b becomes "a;b", and say "hi"
    // becomes "say ""hi""".
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void printPairing(const PhotoPlan &plan)
{
    QString csv = QStringLiteral("NEstudiante;DocIdent;foto\n");
    for (int s = 0; s < plan.students().size(); ++s) {
        const ClassStudent &student = plan.students()[s];
        // A negative index means the student got no picture, which leaves the file column empty.
        const int picture = plan.pictureOf(s);
        const QString file = picture < 0 ? QString() : QFileInfo(plan.pictures()[picture].path).fileName();
        csv += csvField(student.name) + QLatin1Char(';') + csvField(student.document) + QLatin1Char(';') +
               csvField(file) + QLatin1Char('\n');
    }
    std::fputs(qUtf8Printable(csv), stdout);
}

void reportUnpaired(const PhotoPlan &plan)
{
    for (int picture : plan.leftOver())
        printError(QCoreApplication::translate("PhotoImport", "no student for the picture %1")
                       .arg(QFileInfo(plan.pictures()[picture].path).fileName()));
    for (int s = 0; s < plan.students().size(); ++s) {
        if (plan.pictureOf(s) < 0)
            printError(QCoreApplication::translate("PhotoImport", "no picture for %1").arg(plan.students()[s].name));
    }
}

void runImport(const PhotoImportRequest &request)
{
    // Undo goes straight to the student table: no folder check and no class put in view.
    if (request.undo) {
        PhotoImporter::undoLast(*FrmMain->TblEstudiantes);
        return;
    }
    if (!QFileInfo(request.pictures).isDir())
        throw Exception(QCoreApplication::translate("PhotoImport", "%1 is not a folder")
                            .arg(QDir::toNativeSeparators(request.pictures)));
    FrmMain->showClass(request.grade, request.group);
    TTable &table = *FrmMain->TblEstudiantes;
    // An empty view means the grade and group match no student, so there is nothing to pair.
    if (table.isEmpty())
        throw Exception(QCoreApplication::translate("PhotoImport", "Grade %1, group %2 has no student")
                            .arg(request.grade, request.group));
    const PhotoPlan plan(PhotoPlan::studentsInView(table), PictureFolder::inOrderOfTaking(request.pictures));
    if (request.dryRun) {
        printPairing(plan);
        reportUnpaired(plan);
        return;
    }
    const ImportOutcome outcome = PhotoImporter::save(table, plan);
    // Unpaired pictures and students are named after the save as in the dry run. Unreadable
    // pictures are known only from the save's outcome.
    reportUnpaired(plan);
    for (const QString &reason : outcome.unreadable)
        printError(reason);
}

} // namespace

int runPhotoImport(const PhotoImportRequest &request)
{
    // Any run other than undo without both grade and group ends with 1 before any window is
    // created.
    if (!request.undo && (request.grade.isEmpty() || request.group.isEmpty())) {
        printError(QCoreApplication::translate("PhotoImport", "--import-photos needs --grade and --group"));
        return 1;
    }
    bool failed = false;
    const auto printFailure = [&failed](const Exception &failure) {
        failed = true;
        printError(TApplication::withFullStop(failure.message()));
    };
    const ScopedReporter reporter(printFailure);
    // The main window alone holds the register; the card report is not needed.
    std::unique_ptr<TFrmMain> form;
    try {
        form = std::make_unique<TFrmMain>();
        // FrmMain is set here because runImport reaches the table through it.
        FrmMain = form.get();
        runImport(request);
    } catch (const Exception &failure) {
        printFailure(failure);
    }
    // The window goes before the flag is read, so a failure reported while it is destroyed still
    // gives 1.
    form.reset();
    return failed ? 1 : 0;
}
