/*
 * Lists the folder's files in name order and keeps those CameraPicture accepts by name. Each keeps
 * its Exif time of taking and its modification time. A stable sort then orders them by the time of
 * taking.
 */
#include "picturefolder.h"

#include "graphics/camerapicture.h"
#include "graphics/exifdatetime.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace PictureFolder {

QVector<FolderPicture> inOrderOfTaking(const QString &folder)
{
    QVector<FolderPicture> pictures;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        if (!CameraPicture::isReadable(file.fileName()))
            continue;
        pictures.append(
            {file.absoluteFilePath(), ExifDateTime::takenFromFile(file.absoluteFilePath()), file.lastModified()});
    }
    // A picture without an Exif time sorts by its file's time: a file modified at 09:59 with no
    // Exif time comes before one with an Exif time of 10:00.
    const auto timeOf = [](const FolderPicture &p) { return p.taken.isValid() ? p.taken : p.modified; };
    std::stable_sort(pictures.begin(), pictures.end(), [&](const FolderPicture &a, const FolderPicture &b) {
        if (timeOf(a) != timeOf(b))
            return timeOf(a) < timeOf(b);
        if (a.modified != b.modified)
            return a.modified < b.modified;
        return QFileInfo(a.path).fileName() < QFileInfo(b.path).fileName();
    });
    return pictures;
}

} // namespace PictureFolder
