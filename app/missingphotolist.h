#pragma once

#include <QString>

// Prints the students without a usable photo as CSV on standard output, without
// showing a window: the students of one class (grade and group both given, as the
// operator types them into the boxes) or of the whole register. A failure prints the
// error box's text on standard error. Returns the exit code: 0 once the list is
// printed (also when it is empty), 1 on failure.
int runMissingPhotoList(const QString &grade, const QString &group);
