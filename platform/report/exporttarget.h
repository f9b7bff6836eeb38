#pragma once

#include <QString>

// An export writes a new file and renames it over its target, which would put a regular
// file in the place of a device, a pipe, a socket or a folder. Throws EReportError
// "Cannot write file %1: it is not a regular file" (or "it is a folder") when
// 'fileName' leads, through links too, to something that is there and is not a regular
// file; a name that leads to nothing passes.
void requireRegularTarget(const QString &fileName);

// The reason for a failed write in the program's language, "No space left on device"
// named as such; 'error' is the errno of the failed call, 0 when unknown, and
// 'fallback' what the writer said instead.
QString writeFailureReason(int error, const QString &fallback);
