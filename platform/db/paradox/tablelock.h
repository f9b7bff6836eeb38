#pragma once

#include "base/filedescriptor.h"

#include <QString>
#include <sys/stat.h>

// An open table file holding the advisory lock (flock) that serialises the writers of a
// table: shared for reading a snapshot, exclusive for a write. A writer may have replaced
// the file by a new one (rename) while this one waited, so the lock is taken again until
// the locked file is the one at the path.
class TableLock {
public:
    enum Mode { Read, Write };
    // Throws EDatabaseError naming 'displayName' when the file cannot be opened or the
    // lock is not granted within a few seconds.
    TableLock(const QString &path, Mode mode, const QString &displayName);
    TableLock(const TableLock &) = delete;
    TableLock &operator=(const TableLock &) = delete;

    int fd() const { return m_fd.get(); }
    const struct stat &status() const { return m_status; }

private:
    FileDescriptor m_fd;
    struct stat m_status {};
};

// Plain file input and output that either completes or throws EDatabaseError.
namespace fileio {
void readAt(int fd, qint64 offset, char *data, qint64 length, const QString &displayName);
void writeAt(int fd, qint64 offset, const char *data, qint64 length, const QString &displayName);
void sync(int fd, const QString &displayName);
} // namespace fileio
