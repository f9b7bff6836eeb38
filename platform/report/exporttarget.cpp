/*
 * Turns an unfit export target, or a failed write to one, into an EReportError whose message names
 * the file and gives the reason where one is known.
 */
#include "exporttarget.h"

#include "base/systemerror.h"

#include <QCoreApplication>
#include <QFile>

#include <sys/stat.h>

void requireRegularTarget(const QString &fileName)
{
    struct stat target {};
    // A failed stat, as for a name that leads to nothing, passes just as a regular file does; stat
    // follows links, so a link to a folder is refused.
    if (::stat(QFile::encodeName(fileName).constData(), &target) != 0 || S_ISREG(target.st_mode))
        return;
    const QString why = S_ISDIR(target.st_mode) ? QCoreApplication::translate("TQuickRep", "it is a folder")
                                                : QCoreApplication::translate("TQuickRep", "it is not a regular file");
    throw EReportError(QCoreApplication::translate("TQuickRep", "Cannot write file %1: %2").arg(fileName, why));
}

EReportError writeFailure(const QString &fileName, int error, const QString &said)
{
    const QString reason = error != 0 ? systemErrorText(error) : said;
    if (reason.isEmpty())
        return EReportError(QCoreApplication::translate("TQuickRep", "Cannot write file %1").arg(fileName));
    return EReportError(QCoreApplication::translate("TQuickRep", "Cannot write file %1: %2").arg(fileName, reason));
}
