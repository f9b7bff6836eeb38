#pragma once

#include "base/filedescriptor.h"

#include <QString>
#include <memory>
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
    // The lock taken on 'kept', a descriptor of the table held open by the caller, which
    // stays open when the lock is released; null when 'path' no longer names that file
    // (replaced, or removed). Its status holds the file's identity and size but no times:
    // asking a file for its times makes the system stamp its next write with a time of
    // its own, so that every write then also writes the file's inode to the disk at the
    // sync. Throws as the constructor does.
    // 'keptFile' is the fstat of 'kept' when it was opened ('path' in the file system's
    // encoding): the file held open keeps its device and inode.
    static std::unique_ptr<TableLock> onKeptFile(int kept, const struct stat &keptFile, const QByteArray &path,
                                                 Mode mode, const QString &displayName);
    ~TableLock();
    TableLock(const TableLock &) = delete;
    TableLock &operator=(const TableLock &) = delete;

    int fd() const { return m_kept >= 0 ? m_kept : m_fd.get(); }
    // st_dev, st_ino, st_mode, st_nlink and st_size always; the times only when timesKnown().
    const struct stat &status() const { return m_status; }
    bool timesKnown() const { return m_kept < 0; }

private:
    TableLock() = default;

    FileDescriptor m_fd;
    int m_kept = -1;
    struct stat m_status {};
};

// Plain file input and output that either completes or throws EDatabaseError.
namespace fileio {
void readAt(int fd, qint64 offset, char *data, qint64 length, const QString &displayName);
void writeAt(int fd, qint64 offset, const char *data, qint64 length, const QString &displayName);
void sync(int fd, const QString &displayName);
} // namespace fileio
