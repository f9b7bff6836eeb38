#pragma once

#include <QString>

// File names in tables and settings come from a Windows world: '\' separates folders
// and letter case does not matter. resolveWindowsPath() turns such a name, relative to
// the current directory or absolute, into the name of the file on this disk: each part
// is matched exactly when that entry exists, otherwise without regard to letter case
// (the first match in name order). When no entry matches, the remaining parts are kept
// as written, so the caller's open fails on the name the operator would recognise.
QString resolveWindowsPath(const QString &windowsPath);

// The path with '\' turned into '/', nothing else changed.
QString toNativeSeparators(const QString &windowsPath);
