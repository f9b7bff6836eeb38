#include "journal.h"

#include "base/exception.h"
#include "paradoxformat.h"
#include "tablelock.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace paradox;

namespace {

// Layout: the magic, then for each file its name (in the table's folder), its size
// before the change and the regions it had where the change writes; then the length of
// all that, its checksum and the commit mark. Numbers are little-endian.
const QByteArray Magic("TVXJRNL1");
const QByteArray CommitMark("COMMIT\0\0", 8);
constexpr int TrailerSize = 8 + 4 + 8;

quint32 checksum(const char *data, qsizetype length)
{
    quint32 h = 2166136261u;
    for (qsizetype i = 0; i < length; ++i)
        h = (h ^ quint8(data[i])) * 16777619u;
    return h;
}

void appendLe(QByteArray &out, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

quint64 readLe(const char *p, int bytes)
{
    quint64 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | quint8(p[i]);
    return v;
}

QString systemError()
{
    return QString::fromLocal8Bit(strerror(errno));
}

void syncFolder(const QString &tablePath)
{
    const int dir =
        ::open(QFile::encodeName(QFileInfo(tablePath).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
}

struct Region {
    qint64 offset;
    QByteArray bytes;
};

struct JournaledFile {
    QString name;
    qint64 size;
    std::vector<Region> regions;
};

// The bytes of 'change' that its writes will overwrite, as the file holds them now.
JournaledFile original(const FileChange &change, const QString &displayName)
{
    struct stat st {};
    if (fstat(change.fd, &st) != 0)
        throw EDatabaseError(QStringLiteral("Cannot read table '%1': %2").arg(displayName, systemError()));
    JournaledFile f{QFileInfo(change.path).fileName(), qint64(st.st_size), {}};
    for (const FileWrite &w : change.writes) {
        const qint64 length = std::clamp<qint64>(f.size - w.offset, 0, w.bytes.size());
        QByteArray bytes(length, Qt::Uninitialized);
        fileio::readAt(change.fd, w.offset, bytes.data(), length, displayName);
        f.regions.push_back({w.offset, bytes});
    }
    return f;
}

QByteArray encode(const std::vector<JournaledFile> &files)
{
    QByteArray out = Magic;
    appendLe(out, files.size(), 4);
    for (const JournaledFile &f : files) {
        const QByteArray name = QFile::encodeName(f.name);
        appendLe(out, quint64(name.size()), 2);
        out.append(name);
        appendLe(out, quint64(f.size), 8);
        appendLe(out, f.regions.size(), 4);
        for (const Region &r : f.regions) {
            appendLe(out, quint64(r.offset), 8);
            appendLe(out, quint64(r.bytes.size()), 4);
            out.append(r.bytes);
        }
    }
    const qsizetype body = out.size();
    appendLe(out, quint64(body), 8);
    appendLe(out, checksum(out.constData(), body), 4);
    out.append(CommitMark);
    return out;
}

// A file a journal of the table may name: the table itself or one of its companion
// files in the same folder, never a path elsewhere.
bool belongsToTable(const QString &name, const QString &tablePath)
{
    return !name.contains(QLatin1Char('/')) && !name.startsWith(QLatin1Char('.')) &&
           QFileInfo(name).completeBaseName().compare(QFileInfo(tablePath).completeBaseName(), Qt::CaseInsensitive) ==
               0;
}

// The files of a complete journal of the table at 'tablePath'; false for one that is
// cut short or otherwise not what encode() wrote for it.
bool decode(const QByteArray &journal, const QString &tablePath, std::vector<JournaledFile> *files)
{
    const qsizetype size = journal.size();
    if (size < Magic.size() + 4 + TrailerSize || !journal.startsWith(Magic) || !journal.endsWith(CommitMark))
        return false;
    const char *trailer = journal.constData() + size - TrailerSize;
    const qsizetype body = qsizetype(readLe(trailer, 8));
    if (body != size - TrailerSize || readLe(trailer + 8, 4) != checksum(journal.constData(), body))
        return false;
    const char *p = journal.constData() + Magic.size();
    const char *end = journal.constData() + body;
    const auto take = [&](int bytes, quint64 *value) {
        if (end - p < bytes)
            return false;
        *value = readLe(p, bytes);
        p += bytes;
        return true;
    };
    quint64 fileCount = 0;
    if (!take(4, &fileCount))
        return false;
    for (quint64 i = 0; i < fileCount; ++i) {
        quint64 nameLength = 0, fileSize = 0, regionCount = 0;
        if (!take(2, &nameLength) || end - p < qint64(nameLength))
            return false;
        JournaledFile f{QFile::decodeName(QByteArray(p, qsizetype(nameLength))), 0, {}};
        p += nameLength;
        if (!belongsToTable(f.name, tablePath))
            return false;
        if (!take(8, &fileSize) || !take(4, &regionCount))
            return false;
        f.size = qint64(fileSize);
        for (quint64 r = 0; r < regionCount; ++r) {
            quint64 offset = 0, length = 0;
            if (!take(8, &offset) || !take(4, &length) || end - p < qint64(length))
                return false;
            f.regions.push_back({qint64(offset), QByteArray(p, qsizetype(length))});
            p += length;
        }
        files->push_back(f);
    }
    return p == end;
}

void writeNew(const QString &path, const QByteArray &contents, const QString &displayName)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw EDatabaseError(QStringLiteral("Cannot write table '%1': %2").arg(displayName, systemError()));
    try {
        fileio::writeAt(fd, 0, contents.constData(), contents.size(), displayName);
        fileio::sync(fd, displayName);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

void truncateTo(int fd, qint64 size, const QString &displayName)
{
    struct stat st {};
    if (fstat(fd, &st) == 0 && st.st_size == size)
        return;
    if (ftruncate(fd, off_t(size)) != 0)
        throw EDatabaseError(QStringLiteral("Cannot write table '%1': %2").arg(displayName, systemError()));
}

// Puts the journaled bytes of 'files' back into the table's folder.
void restore(const QString &tablePath, const std::vector<JournaledFile> &files, const QString &displayName)
{
    const QString folder = QFileInfo(tablePath).absolutePath() + QLatin1Char('/');
    for (const JournaledFile &f : files) {
        const int fd = ::open(QFile::encodeName(folder + f.name).constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT)
                continue;
            throw EDatabaseError(QStringLiteral("Cannot write table '%1': %2").arg(displayName, systemError()));
        }
        try {
            for (const Region &r : f.regions)
                fileio::writeAt(fd, r.offset, r.bytes.constData(), r.bytes.size(), displayName);
            truncateTo(fd, f.size, displayName);
            fileio::sync(fd, displayName);
        } catch (...) {
            ::close(fd);
            throw;
        }
        ::close(fd);
    }
}

void removeJournal(const QString &tablePath, const QString &displayName)
{
    const QString path = journal::pathFor(tablePath);
    if (unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        throw EDatabaseError(
            QStringLiteral("Cannot write table '%1': cannot remove '%2': %3").arg(displayName, path, systemError()));
    syncFolder(tablePath);
}

} // namespace

namespace journal {

QString pathFor(const QString &tablePath)
{
    return tablePath + QStringLiteral("-journal");
}

bool exists(const QString &tablePath)
{
    return access(QFile::encodeName(pathFor(tablePath)).constData(), F_OK) == 0;
}

void apply(const QString &tablePath, const std::vector<FileChange> &changes, const QString &displayName)
{
    std::vector<JournaledFile> files;
    for (const FileChange &c : changes)
        files.push_back(original(c, displayName));
    const QString journalPath = pathFor(tablePath);
    try {
        writeNew(journalPath, encode(files), displayName);
    } catch (...) {
        unlink(QFile::encodeName(journalPath).constData());
        throw;
    }
    syncFolder(tablePath);
    try {
        for (const FileChange &c : changes) {
            for (const FileWrite &w : c.writes)
                fileio::writeAt(c.fd, w.offset, w.bytes.constData(), w.bytes.size(), displayName);
            truncateTo(c.fd, c.size, displayName);
            fileio::sync(c.fd, displayName);
        }
    } catch (...) {
        // The journal stays when the old bytes cannot be put back now: the next one to
        // open the table puts them back.
        try {
            restore(tablePath, files, displayName);
            removeJournal(tablePath, displayName);
        } catch (const Exception &) {
        }
        throw;
    }
    removeJournal(tablePath, displayName);
}

void rollBack(const QString &tablePath, const QString &displayName)
{
    // Only a regular file is read as a journal: anything else in its place is dropped.
    const int fd = ::open(QFile::encodeName(pathFor(tablePath)).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    QByteArray contents;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        contents.resize(qsizetype(st.st_size));
        try {
            fileio::readAt(fd, 0, contents.data(), contents.size(), displayName);
        } catch (...) {
            ::close(fd);
            throw;
        }
    }
    ::close(fd);
    std::vector<JournaledFile> files;
    if (decode(contents, tablePath, &files))
        restore(tablePath, files, displayName);
    removeJournal(tablePath, displayName);
}

} // namespace journal
