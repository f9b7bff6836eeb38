#pragma once

#include <QList>
#include <QString>

class TTable;

// A student of the view whose card would print without a photo, and why.
struct MissingPhoto {
    int row = -1; // in the view
    QString name;
    QString document;
    QString grade;
    QString group;
    QString photoId;
    QString reason;
};

// The students without a usable photo: an empty IdFoto, no file for it in the photo
// folder, or a file whose picture cannot be loaded (decoded as the photo box would).
namespace MissingPhotos {

// The students of the table's view without a usable photo, in view order. The cursor
// does not move.
QList<MissingPhoto> find(const TTable &table);
// The list as CSV: a title line "NEstudiante;DocIdent;IGrado;IGrupo;IdFoto;motivo" and
// one line per student, a field holding ';', '"' or a line break in double quotes.
QString csv(const QList<MissingPhoto> &students);

} // namespace MissingPhotos
