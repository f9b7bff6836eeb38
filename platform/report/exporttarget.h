#pragma once

#include "base/exception.h"

#include <QString>

// An export writes a new file and renames it over its target, which would put a regular
// file in the place of a device, a pipe, a socket or a folder. Throws EReportError
// "Cannot write file %1: it is not a regular file" (or "it is a folder") when
// 'fileName' leads, through links too, to something that is there and is not a regular
// file; a name that leads to nothing passes.
void requireRegularTarget(const QString &fileName);

// The failure of a write to 'fileName': "Cannot write file %1: %2" with the reason in the
// program's language, a full disk named as "No space left on device". 'error' is the
// errno of the failed call, 0 when unknown; 'said' is what the writer said, the reason
// when no errno is known (none when it is empty too).
EReportError writeFailure(const QString &fileName, int error, const QString &said);
