/*
 * Turns an IdFoto into a file in the photo folder, checks that such a file keeps a JPEG extension
 * and stays inside that folder, and picks a new IdFoto from a student's document. pathOf and
 * holdsJpeg both build on fileOf; newPhotoId asks the caller's 'taken' whether a name is already
 * in use.
 */
#include "photonames.h"

#include <QRegularExpression>
#include <QStringList>

namespace PhotoNames {

QString folder()
{
    return QStringLiteral(".\\imagenes\\");
}

QString fileOf(const QString &photoId)
{
    if (photoId.toLower().contains(QLatin1String(".jpg")))
        return photoId;
    return photoId + QLatin1String(".jpg");
}

QString pathOf(const QString &photoId)
{
    return photoId.isEmpty() ? QString() : folder() + fileOf(photoId);
}

bool holdsJpeg(const QString &photoId)
{
    const QString file = fileOf(photoId);
    // "a.jpg.png" keeps its name in fileOf, so its suffix is "png" and it is refused.
    const QString suffix = file.mid(file.lastIndexOf(QLatin1Char('.')) + 1).toLower();
    if (suffix != QLatin1String("jpg") && suffix != QLatin1String("jpeg"))
        return false;
    // A colon marks a drive, as in "C:x.jpg".
    if (file.contains(QLatin1Char(':')))
        return false;
    // An empty part comes from a leading, trailing or doubled separator, so a path starting at the
    // root is refused.
    const QStringList parts = file.split(QRegularExpression(QStringLiteral("[\\\\/]")));
    for (const QString &part : parts) {
        if (part.isEmpty() || part == QLatin1String("..") || part == QLatin1String("."))
            return false;
    }
    return true;
}

QString newPhotoId(const QString &document, int maxLength, const std::function<bool(const QString &)> &taken)
{
    // Letters, digits, '-' and '_' make a file name on every system.
    QString base;
    for (const QChar c : document.trimmed()) {
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))
            base += c;
    }
    if (base.isEmpty())
        base = QStringLiteral("foto");
    // The loop ends only when 'taken' accepts a candidate. With document "12.345" and maxLength 6,
    // the base is "12345": first "12345", then "1234-2". At least one character of the base is
    // always kept.
    for (int n = 1;; ++n) {
        const QString suffix = n == 1 ? QString() : QStringLiteral("-%1").arg(n);
        const QString candidate = base.left(std::max(1, maxLength - int(suffix.size()))) + suffix;
        if (!taken(candidate))
            return candidate;
    }
}

} // namespace PhotoNames
