#include "winpath.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

QString toNativeSeparators(const QString &windowsPath)
{
    QString path = windowsPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

namespace {

// The entry of folder 'dir' named 'part', exactly or else case-insensitively; empty when none.
QString matchEntry(const QString &dir, const QString &part)
{
    const QString exact = dir.isEmpty() ? part : dir + QLatin1Char('/') + part;
    if (QFileInfo::exists(exact))
        return part;
    QDir folder(dir.isEmpty() ? QStringLiteral(".") : dir);
    const QStringList entries =
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(part, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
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
