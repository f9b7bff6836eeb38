/*
 * Remembers the last folder for each kind of file dialog, in a process-wide map for the run and,
 * once setStore is called, in the settings under "folders/<kind>". startIn tries the run's folder,
 * then the stored one, then Documents, then the home folder.
 */
#include "lastfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>

namespace {

struct Folders {
    QHash<QString, QString> thisRun;
    QSettings *store = nullptr;
};

Folders &folders()
{
    static Folders f;
    return f;
}

QString key(const QString &kind)
{
    return QStringLiteral("folders/") + kind;
}

bool usable(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // Canonical paths are compared, so a link to the program's current folder, or a path to it
    // with "..", is refused too.
    return QFileInfo(folder).canonicalFilePath() != QFileInfo(QDir::currentPath()).canonicalFilePath();
}

} // namespace

QString LastFolder::startIn(const QString &kind)
{
    Folders &f = folders();
    if (const QString folder = f.thisRun.value(kind); usable(folder))
        return folder;
    if (f.store) {
        if (const QString folder = f.store->value(key(kind)).toString(); usable(folder))
            return folder;
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return usable(documents) ? documents : QDir::homePath();
}

void LastFolder::used(const QString &kind, const QString &fileName)
{
    const QString folder = QFileInfo(fileName).absolutePath();
    Folders &f = folders();
    f.thisRun.insert(kind, folder);
    if (f.store)
        f.store->setValue(key(kind), folder);
}

void LastFolder::setStore(QSettings *settings)
{
    folders().store = settings;
}
