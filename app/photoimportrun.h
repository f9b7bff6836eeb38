#pragma once

#include <QString>

struct PhotoImportRequest {
    QString pictures; // the folder of the camera's pictures, absolute
    QString grade;
    QString group;
    bool dryRun = false; // print the pairing, write nothing
    bool undo = false;   // undo the last import instead
};

// The photo import without a window: the forms are created as at start-up, the class
// put in view as the operator would, and the pictures paired and written with their
// default frames. The dry run prints the pairing on standard output as CSV
// (NEstudiante;DocIdent;foto). Pictures left over, students left without one and
// pictures that could not be read are named on standard error. Returns the exit code:
// 0 when the import (or its undoing) was done, 1 when it failed.
int runPhotoImport(const PhotoImportRequest &request);
