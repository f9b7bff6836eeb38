#pragma once

#include <QString>

class QSettings;

// The folder a file dialog of one kind ("pdf", "report") starts in: the one a file of that
// kind was last saved to or opened from, in this run or, with a store set, in an earlier
// one; the first time the user's Documents folder. Never the folder the program runs in:
// that is the shared tables' folder, which other programs read and where the operator's
// files do not belong.
class LastFolder {
public:
    static QString startIn(const QString &kind);
    // Remembers the folder of 'fileName' for the dialogs of this kind.
    static void used(const QString &kind, const QString &fileName);
    // Where the folders are kept across runs (the program's settings); none: for the run
    // only. The store must outlive its use.
    static void setStore(QSettings *settings);
};
