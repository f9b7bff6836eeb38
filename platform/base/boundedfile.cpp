#include "boundedfile.h"

#include "exception.h"
#include "systemerror.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// What every failure says, naming the file.
class Failure {
public:
    Failure(const QString &path, const QString &shownName)
        : m_path(path), m_message(QStringLiteral("Cannot open file %1").arg(shownName.isEmpty() ? path : shownName))
    {}

    EFOpenError because(const QString &reason) const { return EFOpenError(m_message, reason); }

    // The system refused: 'error' is its errno.
    EFOpenError system(int error) const
    {
        struct stat entry {};
        const bool nothingThere = error == ENOENT && ::lstat(QFile::encodeName(m_path).constData(), &entry) != 0;
        return EFOpenError(m_message, systemErrorText(error), nothingThere);
    }

    EFOpenError tooLarge(qint64 limit) const
    {
        return because(QCoreApplication::translate("BoundedFile", "it is larger than %1")
                           .arg(QLocale().formattedDataSize(limit, 0, QLocale::DataSizeTraditionalFormat)));
    }

    EFOpenError notRegular(mode_t mode) const
    {
        return because(S_ISDIR(mode) ? QCoreApplication::translate("BoundedFile", "it is a folder")
                                     : QCoreApplication::translate("BoundedFile", "it is not a regular file"));
    }

private:
    QString m_path;
    QString m_message;
};

// Reads to the end of the file, but never more than 'most' bytes; room is made for
// 'expected' bytes first. False, with errno set, on a read error.
bool readUpTo(int fd, QByteArray &bytes, qint64 expected, qint64 most)
{
    constexpr qint64 Chunk = 64 * 1024;
    bytes.reserve(std::min(expected, most));
    while (bytes.size() < most) {
        const qint64 done = bytes.size();
        // The room reserved is used up before the buffer grows: a file of the expected
        // size is read, and its end seen, without moving the bytes.
        const qint64 room = qint64(bytes.capacity());
        bytes.resize(std::min(most, done < room ? room : done + Chunk));
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        const int error = errno;
        bytes.truncate(done + std::max<ssize_t>(n, 0));
        if (n < 0 && error == EINTR)
            continue;
        if (n < 0) {
            errno = error;
            return false;
        }
        if (n == 0)
            break;
    }
    return true;
}

// A file compiled into the program: it is what it claims, only its size is checked.
QByteArray readResource(const QString &path, qint64 limit, const Failure &failure)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw failure.system(ENOENT);
    if (file.size() > limit)
        throw failure.tooLarge(limit);
    return file.readAll();
}

FileDescriptor openChecked(const QString &path, qint64 limit, qint64 *fileSize, const Failure &failure)
{
    FileDescriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        throw failure.system(errno);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        throw failure.system(errno);
    if (!S_ISREG(info.st_mode))
        throw failure.notRegular(info.st_mode);
    if (info.st_size > limit)
        throw failure.tooLarge(limit);
    *fileSize = info.st_size;
    return fd;
}

} // namespace

FileDescriptor openRegularFile(const QString &path, qint64 limit, qint64 *fileSize, const QString &shownName)
{
    return openChecked(path, limit, fileSize, Failure(path, shownName));
}

void readRegularFileStart(const QString &path, qint64 limit, qint64 most, QByteArray &bytes, qint64 *fileSize,
                          const QString &shownName)
{
    bytes.truncate(0);
    const Failure failure(path, shownName);
    if (path.startsWith(QLatin1Char(':'))) {
        bytes = readResource(path, limit, failure);
        *fileSize = bytes.size();
        bytes.truncate(most);
        return;
    }
    const FileDescriptor fd(openChecked(path, limit, fileSize, failure));
    // One byte past the limit shows a file that grew since it was looked at.
    const qint64 wanted = std::min(most, limit + 1);
    if (!readUpTo(fd.get(), bytes, std::min(*fileSize + 1, wanted), wanted))
        throw failure.system(errno);
    if (bytes.size() > limit)
        throw failure.tooLarge(limit);
}

QByteArray readRegularFile(const QString &path, qint64 limit, const QString &shownName)
{
    qint64 size = 0;
    QByteArray bytes;
    readRegularFileStart(path, limit, limit + 1, bytes, &size, shownName);
    return bytes;
}
