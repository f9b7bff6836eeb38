#pragma once

#include "photoplan.h"

#include <QString>
#include <QStringList>

class TTable;

// What a photo import did.
struct ImportOutcome {
    int saved = 0;          // photos written
    QStringList unreadable; // for each picture that could not be read: the reason
};

// Writes the photos of a plan into the photo folder (of the current directory, which
// holds the tables) and the IdFoto values of the students who had none into the register,
// and undoes the last import. A photo file that would be replaced is first moved to the
// folder "anteriores" inside the photo folder, under its name and the date. The import is
// all or nothing: when a file or a record cannot be written, what was done is put back
// and the failure raised.
namespace PhotoImporter {

// The folder, inside the photo folder, of the photos set aside.
QString keptFolderName();

// Processes each student's picture as the plan says (upright, turned, cut to the frame,
// scaled down, JPEG) and writes it; 'table' is the cursor on the class the plan was made
// of. A picture that cannot be read is named in the outcome and gives its student no
// photo. Throws Exception on a failure to write, after putting everything back.
ImportOutcome save(TTable &table, const PhotoPlan &plan);

// Whether there is an import to undo.
bool canUndo();

// Puts back the files and IdFoto values the last import replaced; a photo changed since
// the import is kept in the folder of set-aside photos rather than deleted. The table is
// walked unfiltered and its filter switched on again as it was. Throws Exception when
// there is nothing to undo, or when the register cannot be written (nothing is changed
// then), or, at the end, naming the set-aside photos that could not be put back (the
// record is kept then, so that undoing again puts them back).
void undoLast(TTable &table);

} // namespace PhotoImporter
