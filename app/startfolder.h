#pragma once

#include <QString>
#include <functional>

class QSettings;

// The tables' folder for a start from the desktop menu, where the working folder is the
// user's home rather than the school's tables.
namespace StartFolder {

// The settings key under which the folder of the last start is remembered.
QString settingsKey();
// The folder chooser's title, in the office's language.
QString dialogTitle();
// Its title when it asks again after a folder without the student table.
QString retryTitle();

// The folder holds the student table, under any letter case.
bool holdsStudentTable(const QString &folder);

// Asks for a folder: returns it, or an empty string when the operator cancels.
using Chooser = std::function<QString(const QString &title, const QString &startIn)>;
// The toolkit's folder chooser, opened in 'startIn'.
QString askInDialog(const QString &title, const QString &startIn);

// The folder to start in: 'current' when it holds the student table; else the remembered
// folder when it still holds it; else the one the operator chooses, asked starting in the
// remembered folder (or the home folder), and asked again, from the folder chosen, while
// that folder holds no student table. Empty when the operator cancels.
QString settle(const QString &current, const QSettings &settings, const Chooser &choose);

// Remembers 'folder' as the one to open next time.
void remember(QSettings &settings, const QString &folder);

} // namespace StartFolder
