#pragma once

#include "filedescriptor.h"

#include <QByteArray>
#include <QString>

// A name that the operator or a data file gives can point anywhere: at a pipe that never
// ends, a device, a folder or a file of any size. Every reader of outside files reads
// through readRegularFile() with a size limit suited to its kind of file.
//
// Every failure is an EFOpenError "Cannot open file %1" naming 'shownName' (the path when
// empty), whose reason() says why: the system's reason for a file that cannot be opened
// or read, "it is not a regular file", "it is a folder" or "it is larger than ...", and
// whose missing() is true when nothing at all is at the path (not even a dangling link).

// The bytes of the file 'path' when it is a regular file of at most 'limit' bytes. The
// file is opened without blocking, so a pipe or a device never makes the caller wait,
// and its kind and size are taken from the open descriptor, so the name cannot be
// switched to another file in between. A name starting with ':' is a file compiled
// into the program (a Qt resource) and read as such.
QByteArray readRegularFile(const QString &path, qint64 limit, const QString &shownName = {});

// The first 'most' bytes of such a file (all of it when it is shorter), with the same
// checks, into 'bytes', whose memory is used again when it has room; '*fileSize' is set
// to the size of the whole file.
void readRegularFileStart(const QString &path, qint64 limit, qint64 most, QByteArray &bytes, qint64 *fileSize,
                          const QString &shownName = {});

// Opens 'path' for reading with the same checks, for a reader that reads parts of the
// file as it needs them. Returns the descriptor and sets '*fileSize' to the file's size.
FileDescriptor openRegularFile(const QString &path, qint64 limit, qint64 *fileSize, const QString &shownName = {});
