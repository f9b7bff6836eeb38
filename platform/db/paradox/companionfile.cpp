/*
 * Finds a table's companion files by name and decides whether one may be used. A link must resolve
 * into the tables' folder, and the entry must end at a regular file. find lists the folder itself
 * to look for an exact or case-insensitive match. refusal checks the entry with lstat, realpath
 * and stat, and logs each refusal to the database trace.
 */
#include "companionfile.h"

#include "dbtrace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QCoreApplication>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace {

QString reasonToRefuse(const QString &path, const QString &folder)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat entry {};
    // An entry lstat cannot see gives no reason, so a missing file is not refused here.
    if (lstat(native.constData(), &entry) != 0)
        return {};
    if (S_ISLNK(entry.st_mode)) {
        char target[PATH_MAX];
        // realpath resolves every link in the chain and fails when the final target is missing.
        if (!realpath(native.constData(), target))
            return QCoreApplication::translate("ParadoxTable", "'%1' is a link to a file that does not exist")
                .arg(path);
        const QString resolved = QFile::decodeName(target);
        // Both sides are fully resolved, so a folder reached through a link still compares equal.
        if (QFileInfo(resolved).absolutePath() != QFileInfo(folder).canonicalFilePath())
            return QCoreApplication::translate("ParadoxTable", "'%1' is a link to '%2', outside the tables' folder")
                .arg(path, resolved);
        // stat of the target supplies the type checked below; for an entry that is not a link, the
        // lstat result is used.
        if (::stat(target, &entry) != 0)
            return QCoreApplication::translate("ParadoxTable", "'%1' cannot be read").arg(path);
    }
    if (!S_ISREG(entry.st_mode))
        return QCoreApplication::translate("ParadoxTable", "'%1' is not a regular file").arg(path);
    return {};
}

} // namespace

namespace companionfile {

QString find(const QString &tablePath, const QString &extension)
{
    const QFileInfo info(tablePath);
    const QString wanted = info.completeBaseName() + QLatin1Char('.') + extension;
    const QStringList entries =
        info.absoluteDir().entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    QString found;
    for (const QString &entry : entries) {
        if (entry == wanted)
            return info.absolutePath() + QLatin1Char('/') + entry;
        // Entries come sorted by name, so the first case-insensitive match in that order is kept
        // unless an exact one turns up.
        if (found.isEmpty() && entry.compare(wanted, Qt::CaseInsensitive) == 0)
            found = entry;
    }
    return found.isEmpty() ? QString() : info.absolutePath() + QLatin1Char('/') + found;
}

QString refusal(const QString &path, const QString &folder)
{
    const QString why = reasonToRefuse(path, folder);
    if (!why.isEmpty())
        qCInfo(dbTrace).noquote() << "refused:" << why;
    return why;
}

} // namespace companionfile
