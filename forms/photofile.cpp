#include "photofile.h"

// Builds a student's photo path in the relative imagenes folder, adding .jpg when the identifier
// lacks it.
QString studentPhotoFolder()
{
    return QStringLiteral(".\\imagenes\\");
}

QString studentPhotoFile(const QString &idFoto)
{
    if (idFoto.isEmpty())
        return QString();
    QString name = idFoto;
    if (!name.toLower().contains(QLatin1String(".jpg")))
        name += QLatin1String(".jpg");
    return studentPhotoFolder() + name;
}
