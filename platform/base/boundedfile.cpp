#include "boundedfile.h"

#include "exception.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Reads to the end of the file, but never more than 'most' bytes; room is made for
// 'expected' bytes first. False on a read error.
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
        bytes.truncate(done + std::max<ssize_t>(n, 0));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
    }
    return true;
}

// A file compiled into the program: it is what it claims, only its size is checked.
template<class Failure>
QByteArray readResource(const QString &path, qint64 limit, const Failure &failure)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit)
        throw failure();
    return file.readAll();
}

} // namespace

void readRegularFileStart(const QString &path, qint64 limit, qint64 most, QByteArray &bytes, qint64 *fileSize,
                          const QString &shownName)
{
    bytes.truncate(0);
    const auto failure = [&] {
        return EFOpenError(QStringLiteral("Cannot open file %1").arg(shownName.isEmpty() ? path : shownName));
    };
    if (path.startsWith(QLatin1Char(':'))) {
        bytes = readResource(path, limit, failure);
        *fileSize = bytes.size();
        bytes.truncate(most);
        return;
    }
    const Descriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        throw failure();
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > limit)
        throw failure();
    *fileSize = info.st_size;
    // One byte past the limit shows a file that grew since it was looked at.
    const qint64 wanted = std::min(most, limit + 1);
    if (!readUpTo(fd.get(), bytes, std::min(qint64(info.st_size) + 1, wanted), wanted) || bytes.size() > limit)
        throw failure();
}

QByteArray readRegularFile(const QString &path, qint64 limit, const QString &shownName)
{
    qint64 size = 0;
    QByteArray bytes;
    readRegularFileStart(path, limit, limit + 1, bytes, &size, shownName);
    return bytes;
}
