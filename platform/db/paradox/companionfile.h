#pragma once

#include <QString>

// The files a table keeps beside it (its primary index, its blob file, its journal) are
// found by the table's name and written where they are: never through a link to a place
// outside the tables' folder, and never when they are not regular files.
namespace companionfile {

// The file beside the table 'tablePath' named after it with the extension 'extension',
// in the letter case found in the folder (the exact spelling first); empty when there is
// none. Entries of every kind are found, so that something odd in the file's place is
// refused by name rather than taken for a missing file.
QString find(const QString &tablePath, const QString &extension);

// Why 'path' must not be used as a companion file of a table in 'folder': a link that
// leads out of the folder (or nowhere), or something that is not a regular file; empty
// when it may be used, or when nothing is there.
QString refusal(const QString &path, const QString &folder);

} // namespace companionfile
