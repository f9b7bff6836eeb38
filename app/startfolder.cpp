/*
 * Settles the school's tables folder for a start from the desktop. It takes the current folder,
 * else the one remembered in settings, else one the operator picks. The picker is asked again
 * until the chosen folder holds Estudiantes.DB or the operator cancels. remember stores the
 * folder, made absolute, under the key that settle reads.
 */
#include "startfolder.h"

#include "base/winpath.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

namespace StartFolder {

QString settingsKey()
{
    return QStringLiteral("tablesFolder");
}

QString dialogTitle()
{
    return QStringLiteral("Elija la carpeta de las tablas del colegio");
}

QString retryTitle()
{
    return QStringLiteral("Esa carpeta no tiene Estudiantes.DB: elija la carpeta de las tablas del colegio, "
                          "la que está dos niveles debajo de la carpeta images");
}

bool holdsStudentTable(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    // It must be a regular file: a folder named Estudiantes.DB does not count.
    return QFileInfo(resolveWindowsPath(QDir(folder).filePath(QStringLiteral("Estudiantes.DB")))).isFile();
}

QString askInDialog(const QString &title, const QString &startIn)
{
    return QFileDialog::getExistingDirectory(nullptr, title, startIn);
}

QString settle(const QString &current, const QSettings &settings, const Chooser &choose)
{
    if (holdsStudentTable(current))
        return current;
    const QString remembered = settings.value(settingsKey()).toString();
    if (holdsStudentTable(remembered))
        return remembered;
    // A remembered folder that lost the table still serves as the starting point if it exists.
    // Otherwise the dialog opens in the home folder.
    QString startIn = !remembered.isEmpty() && QFileInfo(remembered).isDir() ? remembered : QDir::homePath();
    QString title = dialogTitle();
    for (;;) {
        const QString chosen = choose(title, startIn);
        // Cancelling returns the empty string at once; the loop has no other way out.
        if (chosen.isEmpty() || holdsStudentTable(chosen))
            return chosen;
        // A wrong folder is asked again, from where the operator was, saying what is missing.
        title = retryTitle();
        startIn = chosen;
    }
}

void remember(QSettings &settings, const QString &folder)
{
    settings.setValue(settingsKey(), QDir(folder).absolutePath());
    settings.sync();
}

} // namespace StartFolder
