#pragma once

#include <QString>

// The folder of the students' photos, below the working directory: ".\imagenes\".
QString studentPhotoFolder();

// The file of a student's photo from the student's IdFoto: the photo folder followed by
// the identifier, with ".jpg" added when the identifier holds no ".jpg" anywhere (in any
// letter case). Empty for an empty identifier: the student has no photo. The photo box
// of the main window and the photo on the card take the photo from this one name.
QString studentPhotoFile(const QString &idFoto);
