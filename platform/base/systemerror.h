#pragma once

#include <QString>

// The reason of a failed system call, in the program's language: the usual reasons of a
// file that cannot be read or written ("No space left on device", "Permission denied")
// are translated; any other is the system's own text.
QString systemErrorText(int errorNumber);
