/*
 * Implements TableLock with POSIX calls. The constructor opens the table, takes a flock with
 * non-blocking retries under one ten-second deadline, and reopens when a writer renamed another
 * file over the path meanwhile. onKeptFile() instead locks a descriptor the caller keeps open, and
 * checks with a statx that asks for no times that the path still names that file. The fileio
 * functions wrap pread, pwrite and fsync, retrying after EINTR and partial transfers, and throw
 * EDatabaseError on any other outcome.
 */
#include "tablelock.h"

#include "base/exception.h"
#include "base/lockwait.h"
#include "dbtrace.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <QCoreApplication>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Shared by both lock paths. The elapsed time passed to the log and to wait.round() is this minus
// the time remaining.
constexpr int LockTimeoutMs = 10000;

QString systemError()
{
    // Reads errno, so it must be called before anything else that may change errno.
    return QString::fromLocal8Bit(strerror(errno));
}

// Waits for the lock on 'fd' until 'deadline'.
void takeLock(int fd, TableLock::Mode mode, const QByteArray &path, const QString &displayName,
              const QDeadlineTimer &deadline, LockWait::Scope &wait)
{
    int waitMs = 1;
    bool waited = false;
    // Polls with LOCK_NB and a back-off of 1, 2, 4, 8, 16, then 20 ms between tries.
    while (flock(fd, (mode == TableLock::Write ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired() ||
            wait.round(LockTimeoutMs - deadline.remainingTime())) {
            qCInfo(dbTrace).noquote() << "lock on" << QFile::decodeName(path) << "not granted after"
                                      << LockTimeoutMs - deadline.remainingTime() << "ms";
            throw EDatabaseError(
                QCoreApplication::translate("ParadoxTable", "Table '%1' is locked by another user").arg(displayName));
        }
        waited = true;
        QThread::msleep(waitMs);
        waitMs = qMin(waitMs * 2, 20);
    }
    // Only a lock that needed a wait is logged.
    if (waited)
        qCInfo(dbTrace).noquote() << "lock on" << QFile::decodeName(path) << "granted after a wait of"
                                  << LockTimeoutMs - deadline.remainingTime() << "ms";
}

// The identity, kind, links and size of a file, without its times; false when it
// cannot be looked at.
bool identityOf(const char *path, struct stat *status)
{
    // Asks only for type, mode, inode, link count and size, leaving the times out as the header
    // explains.
    struct statx info {};
    if (statx(AT_FDCWD, path, 0, STATX_TYPE | STATX_MODE | STATX_INO | STATX_NLINK | STATX_SIZE, &info) != 0)
        return false;
    *status = {};
    // Rebuilds st_dev from major and minor so it compares equal to the st_dev that fstat gave for
    // the kept descriptor.
    status->st_dev = makedev(info.stx_dev_major, info.stx_dev_minor);
    status->st_ino = info.stx_ino;
    status->st_mode = info.stx_mode;
    status->st_nlink = info.stx_nlink;
    status->st_size = off_t(info.stx_size);
    return true;
}

} // namespace

TableLock::TableLock(const QString &path, Mode mode, const QString &displayName)
{
    const QByteArray native = QFile::encodeName(path);
    // One deadline for all retries, so repeated replacements of the file do not extend the wait.
    const QDeadlineTimer deadline(LockTimeoutMs);
    LockWait::Scope wait;
    for (;;) {
        // Without blocking: a name that leads to a pipe must not make the program wait.
        FileDescriptor fd(::open(native.constData(), (mode == Write ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC));
        if (!fd)
            throw EDatabaseError(QCoreApplication::translate("ParadoxTable", "Cannot open table '%1': %2")
                                     .arg(displayName, systemError()));
        // Directories, devices and the like are refused before any lock is taken on them.
        if (struct stat opened{}; fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode))
            throw EDatabaseError(
                QCoreApplication::translate("ParadoxTable", "Cannot open table '%1': not a regular file")
                    .arg(displayName));
        takeLock(fd.get(), mode, native, displayName, deadline, wait);
        struct stat locked {};
        struct stat current {};
        if (fstat(fd.get(), &locked) != 0)
            throw EDatabaseError(QCoreApplication::translate("ParadoxTable", "Cannot read table '%1': %2")
                                     .arg(displayName, systemError()));
        // When the path now names another file, or no file, the loop ends this iteration. That
        // drops fd and the lock it holds, then opens the path again, until the file opened and
        // locked is the one at the path.
        if (stat(native.constData(), &current) == 0 && current.st_ino == locked.st_ino &&
            current.st_dev == locked.st_dev) {
            m_fd = std::move(fd);
            m_status = locked;
            return;
        }
    }
}

std::unique_ptr<TableLock> TableLock::onKeptFile(int kept, const struct stat &keptFile, const QByteArray &path,
                                                 Mode mode, const QString &displayName)
{
    const QDeadlineTimer deadline(LockTimeoutMs);
    LockWait::Scope wait;
    takeLock(kept, mode, path, displayName, deadline, wait);
    // The private constructor leaves m_fd empty, so fd() returns the kept descriptor.
    std::unique_ptr<TableLock> lock(new TableLock);
    lock->m_kept = kept;
    // The path names the file held open (so the file is still linked there), and its
    // size is the open file's.
    if (!identityOf(path.constData(), &lock->m_status) || lock->m_status.st_ino != keptFile.st_ino ||
        lock->m_status.st_dev != keptFile.st_dev)
        return nullptr; // unlocks
    return lock;
}

TableLock::~TableLock()
{
    // Only a lock on a kept descriptor is undone here, since that descriptor stays open. No unlock
    // call is made for an owned descriptor.
    if (m_kept >= 0)
        flock(m_kept, LOCK_UN);
}

namespace fileio {

void readAt(int fd, qint64 offset, char *data, qint64 length, const QString &displayName)
{
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = pread(fd, data + done, size_t(length - done), off_t(offset + done));
        // An interrupted read is simply retried.
        if (n < 0 && errno == EINTR)
            continue;
        // A return of 0 means end of file before 'length' bytes. It is reported as a read failure,
        // so a read past the end never succeeds partially.
        if (n <= 0)
            throw EDatabaseError(
                QCoreApplication::translate("ParadoxTable", "Cannot read table '%1'").arg(displayName));
        done += n;
    }
}

void writeAt(int fd, qint64 offset, const char *data, qint64 length, const QString &displayName)
{
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = pwrite(fd, data + done, size_t(length - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes is also treated as failure, so the loop cannot spin.
        if (n <= 0)
            throw EDatabaseError(QCoreApplication::translate("ParadoxTable", "Cannot write table '%1': %2")
                                     .arg(displayName, systemError()));
        done += n;
    }
}

void sync(int fd, const QString &displayName)
{
    // Any fsync failure is reported as a write failure, since the data may not be on disk.
    if (fsync(fd) != 0)
        throw EDatabaseError(
            QCoreApplication::translate("ParadoxTable", "Cannot write table '%1': %2").arg(displayName, systemError()));
}

} // namespace fileio
