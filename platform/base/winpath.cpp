#include "winpath.h"

#include "filestamp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QStringList>

#include <optional>
#include <sys/stat.h>

QString toNativeSeparators(const QString &windowsPath)
{
    QString path = windowsPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

namespace {

// A folder's names as they are, and by their case-folded spelling (the first in name
// order for each), with the stamp of the folder they were read from.
struct FolderNames {
    FileStamp stamp;
    QSet<QString> exact;
    QHash<QString, QString> byFoldedName;

    // The entry named 'part', exactly or else case-insensitively; empty when none.
    QString match(const QString &part) const
    {
        return exact.contains(part) ? part : byFoldedName.value(part.toCaseFolded());
    }
};

// Folder listings are read once and kept until the folder changes (a listing whose
// folder had changed too recently to be trusted is read again at each look),
// so a name whose letter case differs on disk costs one look-up, not a listing. A
// folder is known by its identity too, so a relative name met again after the current
// directory changed is listed anew.
class FolderCache {
public:
    // The entry of folder 'dir' named 'part', exactly or else case-insensitively, from the
    // folder's listing, read now unless a trusted one is kept; empty when none.
    QString match(const QString &dir, const QString &part)
    {
        struct stat info {};
        if (::stat(QFile::encodeName(dir).constData(), &info) != 0)
            return {};
        const QMutexLocker locked(&m_lock);
        FolderNames &names = m_folders[dir];
        if (!isCurrent(names, info))
            list(names, dir, info);
        return names.match(part);
    }

    // The same from a kept listing only, when the folder is still as it was listed;
    // nullopt when no trusted listing of it is kept.
    std::optional<QString> matchListed(const QString &dir, const QString &part)
    {
        {
            const QMutexLocker locked(&m_lock);
            if (!m_folders.contains(dir))
                return std::nullopt;
        }
        struct stat info {};
        if (::stat(QFile::encodeName(dir).constData(), &info) != 0)
            return std::nullopt;
        const QMutexLocker locked(&m_lock);
        const auto names = m_folders.constFind(dir);
        if (names == m_folders.cend() || !isCurrent(*names, info))
            return std::nullopt;
        return names->match(part);
    }

private:
    static bool isCurrent(const FolderNames &names, const struct stat &info)
    {
        return names.stamp.settled() && names.stamp.unchanged(FileStamp(info));
    }

    static void list(FolderNames &names, const QString &dir, const struct stat &info)
    {
        names.stamp = FileStamp(info);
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
    }

    QMutex m_lock;
    QHash<QString, FolderNames> m_folders;
};

FolderCache &folderCache()
{
    static FolderCache cache;
    return cache;
}

// The entry of folder 'dir' named 'part', exactly or else case-insensitively; empty when none.
QString matchEntry(const QString &dir, const QString &part)
{
    return folderCache().match(dir.isEmpty() ? QStringLiteral(".") : dir, part);
}

// The file named by 'path' found in the kept listing of its folder, when the folder is
// named exactly and was listed before: a photo whose name differs in letter case from
// the file (a camera's "1001.JPG") costs what an exact name costs.
std::optional<QString> fromListedFolder(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString leaf = path.mid(slash + 1);
    if (leaf.isEmpty() || leaf == QLatin1String(".") || leaf == QLatin1String(".."))
        return std::nullopt;
    const QString dir = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : path.left(slash);
    const std::optional<QString> found = folderCache().matchListed(dir, leaf);
    if (!found || found->isEmpty())
        return std::nullopt;
    return slash < 0 ? *found : path.left(slash + 1) + *found;
}

} // namespace

QString resolveWindowsPath(const QString &windowsPath)
{
    const QString path = toNativeSeparators(windowsPath);
    if (const std::optional<QString> listed = fromListedFolder(path))
        return *listed;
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
