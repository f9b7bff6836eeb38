/*
 * Prints the missing-photo CSV without a window. It checks the class arguments, creates the
 * program's forms, puts the class in view and prints the list only when nothing failed. A thrown
 * Exception and one handed to the guard's reporter both set the same flag and go to standard
 * error.
 */
#include "missingphotolist.h"

#include "programforms.h"
#include "tapplication.h"

#include "main.h"
#include "missingphotos.h"

#include "base/exception.h"
#include "base/exceptionguard.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>

namespace {

void printError(const QString &message)
{
    std::fprintf(stderr, "%s\n", qUtf8Printable(TApplication::withFullStop(message)));
}

} // namespace

int runMissingPhotoList(const QString &grade, const QString &group)
{
    // Only one of the two given is refused: grade "5" with no group returns 1 before any form
    // exists.
    if (grade.isEmpty() != group.isEmpty()) {
        printError(QCoreApplication::translate("BatchExport", "--grade and --group are given together or not at all"));
        return 1;
    }
    bool failed = false;
    const auto printFailure = [&failed](const Exception &failure) {
        failed = true;
        printError(failure.message());
    };
    ExceptionGuard::setReporter(printFailure);

    std::unique_ptr<ProgramForms> forms;
    QString list;
    try {
        forms = std::make_unique<ProgramForms>();
        FrmMain->showClass(grade, group);
        list = MissingPhotos::csv(MissingPhotos::find(*FrmMain->TblEstudiantes));
    } catch (const Exception &failure) {
        printFailure(failure);
    }
    // The forms are released before the flag is read, so a failure reported while they are
    // destroyed still gives 1.
    forms.reset();
    if (failed)
        return 1;
    std::fputs(list.toUtf8().constData(), stdout);
    return 0;
}
