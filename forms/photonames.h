#pragma once

#include <QString>
#include <functional>

// How a student's photo file is named: the folder of photos and the file an IdFoto
// value names there, and the IdFoto given to a student who has none.
namespace PhotoNames {

// The photo folder, as the program names it (relative to the tables' folder).
QString folder();

// The file name an IdFoto names in the photo folder: the value with ".jpg" added when
// ".jpg" occurs nowhere in it (in any letter case). "1234" gives "1234.jpg", "foto.png"
// gives "foto.png.jpg", "ANA.JPG" stays as it is.
QString fileOf(const QString &photoId);

// The path of the photo an IdFoto names: the folder and the file; empty for an empty
// IdFoto (the student has no photo). The photo box and the card's photo both take it.
QString pathOf(const QString &photoId);

// Whether a JPEG written to the file an IdFoto names is found again as that student's
// photo: the file's extension is jpg or jpeg, and the name stays inside the photo folder
// (no absolute path, drive or "..").
bool holdsJpeg(const QString &photoId);

// An IdFoto for a student who has none: the identity document where it makes a file
// name that 'taken' refuses not, otherwise the document (or "foto" when it has no
// letter or digit) followed by "-2", "-3" and so on. At most 'maxLength' characters.
QString newPhotoId(const QString &document, int maxLength, const std::function<bool(const QString &)> &taken);

} // namespace PhotoNames
