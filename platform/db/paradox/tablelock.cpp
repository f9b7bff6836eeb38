#include "tablelock.h"

#include "base/exception.h"
#include "base/lockwait.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr int LockTimeoutMs = 10000;

QString systemError()
{
    return QString::fromLocal8Bit(strerror(errno));
}

} // namespace

TableLock::TableLock(const QString &path, Mode mode, const QString &displayName)
{
    const QByteArray native = QFile::encodeName(path);
    const QDeadlineTimer deadline(LockTimeoutMs);
    LockWait::Scope wait;
    for (;;) {
        const int fd = ::open(native.constData(), (mode == Write ? O_RDWR : O_RDONLY) | O_CLOEXEC);
        if (fd < 0)
            throw EDatabaseError(QStringLiteral("Cannot open table '%1': %2").arg(displayName, systemError()));
        int waitMs = 1;
        while (flock(fd, (mode == Write ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired()
                || wait.round(LockTimeoutMs - deadline.remainingTime())) {
                ::close(fd);
                throw EDatabaseError(QStringLiteral("Table '%1' is locked by another user").arg(displayName));
            }
            QThread::msleep(waitMs);
            waitMs = qMin(waitMs * 2, 20);
        }
        struct stat locked {};
        struct stat current {};
        if (fstat(fd, &locked) != 0) {
            ::close(fd);
            throw EDatabaseError(QStringLiteral("Cannot read table '%1': %2").arg(displayName, systemError()));
        }
        if (stat(native.constData(), &current) == 0 && current.st_ino == locked.st_ino
            && current.st_dev == locked.st_dev) {
            m_fd = fd;
            m_status = locked;
            return;
        }
        ::close(fd);
    }
}

TableLock::~TableLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

namespace fileio {

void readAt(int fd, qint64 offset, char *data, qint64 length, const QString &displayName)
{
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = pread(fd, data + done, size_t(length - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw EDatabaseError(QStringLiteral("Cannot read table '%1'").arg(displayName));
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
        if (n <= 0)
            throw EDatabaseError(QStringLiteral("Cannot write table '%1': %2").arg(displayName, systemError()));
        done += n;
    }
}

void sync(int fd, const QString &displayName)
{
    if (fsync(fd) != 0)
        throw EDatabaseError(QStringLiteral("Cannot write table '%1': %2").arg(displayName, systemError()));
}

int replaceFile(const QString &path, const QByteArray &contents, const struct stat &like,
                const QString &displayName)
{
    const QFileInfo info(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    QByteArray temp = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                                        + QStringLiteral(".XXXXXX"));
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        throw EDatabaseError(QStringLiteral("Cannot write table '%1': %2").arg(displayName, systemError()));
    try {
        if (flock(fd, LOCK_EX | LOCK_NB) != 0)
            throw EDatabaseError(QStringLiteral("Cannot write table '%1': %2").arg(displayName, systemError()));
        if (fchmod(fd, like.st_mode & 07777) != 0)
            throw EDatabaseError(QStringLiteral("Cannot write table '%1': %2").arg(displayName, systemError()));
        if (fchown(fd, like.st_uid, like.st_gid) != 0 && geteuid() == 0)
            throw EDatabaseError(QStringLiteral("Cannot write table '%1': %2").arg(displayName, systemError()));
        writeAt(fd, 0, contents.constData(), contents.size(), displayName);
        sync(fd, displayName);
        if (rename(temp.constData(), QFile::encodeName(path).constData()) != 0)
            throw EDatabaseError(QStringLiteral("Cannot write table '%1': %2").arg(displayName, systemError()));
    } catch (...) {
        ::close(fd);
        unlink(temp.constData());
        throw;
    }
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
    return fd;
}

} // namespace fileio
