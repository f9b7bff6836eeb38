#include "winpath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QStringList>

#include <ctime>
#include <sys/stat.h>

QString toNativeSeparators(const QString &windowsPath)
{
    QString path = windowsPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

namespace {

// A folder's names as they are, and by their case-folded spelling (the first in name
// order for each), with the identity and modification time of the folder they were
// read from.
struct FolderNames {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    bool trusted = false;
    QSet<QString> exact;
    QHash<QString, QString> byFoldedName;

    // The entry named 'part', exactly or else case-insensitively; empty when none.
    QString match(const QString &part) const
    {
        return exact.contains(part) ? part : byFoldedName.value(part.toCaseFolded());
    }
};

// A change within this time of a listing may leave the folder's modification time as
// it was (file systems stamp times in coarse ticks): such a listing is not kept.
constexpr time_t UntrustedAgeSeconds = 2;

bool sameTime(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Folder listings are read once and kept until the folder's modification time changes,
// so a name whose letter case differs on disk costs one look-up, not a listing. A
// folder is known by its identity too, so a relative name met again after the current
// directory changed is listed anew.
FolderNames namesOf(const QString &dir)
{
    static QMutex lock;
    static QHash<QString, FolderNames> folders;
    struct stat info {};
    if (::stat(QFile::encodeName(dir).constData(), &info) != 0)
        return {};
    const QMutexLocker locked(&lock);
    FolderNames &names = folders[dir];
    if (names.trusted && names.device == info.st_dev && names.inode == info.st_ino &&
        sameTime(names.modified, info.st_mtim))
        return names;

    names.device = info.st_dev;
    names.inode = info.st_ino;
    names.modified = info.st_mtim;
    names.trusted = info.st_mtim.tv_sec + UntrustedAgeSeconds < ::time(nullptr);
    names.exact.clear();
    names.byFoldedName.clear();
    const QStringList entries =
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        names.exact.insert(entry);
        const QString folded = entry.toCaseFolded();
        if (!names.byFoldedName.contains(folded)) // the first in name order wins
            names.byFoldedName.insert(folded, entry);
    }
    return names;
}

// The entry of folder 'dir' named 'part', exactly or else case-insensitively; empty when none.
QString matchEntry(const QString &dir, const QString &part)
{
    return namesOf(dir.isEmpty() ? QStringLiteral(".") : dir).match(part);
}

} // namespace

QString resolveWindowsPath(const QString &windowsPath)
{
    const QString path = toNativeSeparators(windowsPath);
    // The name as written is preferred: when it exists, no folder needs to be listed.
    if (QFileInfo::exists(path))
        return path;
    const bool absolute = path.startsWith(QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);

    QString resolved = absolute ? QStringLiteral("/") : QString();
    bool matching = true;
    for (const QString &part : parts) {
        QString name = part;
        if (matching && part != QLatin1String(".") && part != QLatin1String("..")) {
            const QString found = matchEntry(resolved == QLatin1String("/") ? QStringLiteral("/") : resolved, part);
            if (found.isEmpty())
                matching = false;
            else
                name = found;
        }
        if (resolved.isEmpty() || resolved == QLatin1String("/"))
            resolved += name;
        else
            resolved += QLatin1Char('/') + name;
    }
    return resolved.isEmpty() ? path : resolved;
}
