#include "journal.h"

#include "base/exception.h"
#include "base/filedescriptor.h"
#include "dbtrace.h"
#include "tablelock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Layout: the magic, then for each file its name (in the table's folder), its sizes
// before and after the change and its regions: where each lies, whether the change
// writes it or cuts it off, the bytes it held before the change and, for a written one,
// a checksum of every sector the change writes into it. Then the length of all that, its
// checksum and the commit mark. Numbers are little-endian.
//
// The format of earlier versions (OldMagic) has no sizes after and no checksums: for each
// file its name, its size before and the regions it had where the change wrote.
const QByteArray Magic("TVXJRNL2");
const QByteArray OldMagic("TVXJRNL1");
const QByteArray CommitMark("COMMIT\0\0", 8);
constexpr int TrailerSize = 8 + 4 + 8;
// A write interrupted by a crash or a kill leaves each sector of it whole, old or new.
constexpr qint64 SectorSize = 512;
// What a journal may hold beyond the bytes of the table and its index: its own header,
// the names, the region descriptions and the sector checksums.
constexpr qint64 HeaderAllowance = 64 * 1024;
// A journal of the old format may make a rollback cut at most this much off the table:
// one change adds a block or two at most.
constexpr qint64 OldFormatGrowth = 64 * 1024;

// Larger than any table or index file.
constexpr quint64 MaxFileSize = quint64(1) << 40;

enum RegionKind : char { Written = 0, CutOff = 1 };

quint64 checksum64(const char *data, qsizetype length)
{
    quint64 h = 14695981039346656037ull;
    for (qsizetype i = 0; i < length; ++i)
        h = (h ^ quint8(data[i])) * 1099511628211ull;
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
    const FileDescriptor dir(
        ::open(QFile::encodeName(QFileInfo(tablePath).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir)
        fsync(dir.get());
}

// The sectors of the file that the region [offset, offset + length) touches, each cut to
// the region: [first, end) pairs.
std::vector<std::pair<qint64, qint64>> sectorsOf(qint64 offset, qint64 length)
{
    std::vector<std::pair<qint64, qint64>> out;
    const qint64 end = offset + length;
    for (qint64 a = offset; a < end;) {
        const qint64 b = std::min(end, (a / SectorSize + 1) * SectorSize);
        out.emplace_back(a, b);
        a = b;
    }
    return out;
}

qint64 sectorCount(qint64 offset, qint64 length)
{
    return length <= 0 ? 0 : (offset + length - 1) / SectorSize - offset / SectorSize + 1;
}

struct Region {
    qint64 offset = 0;
    qint64 length = 0;
    RegionKind kind = Written;
    QByteArray old;              // the bytes of [offset, offset + length) the file had
    std::vector<quint64> sealed; // a checksum of each sector the change writes
};

struct JournaledFile {
    QString name;
    qint64 sizeBefore = 0;
    qint64 sizeAfter = -1; // unknown in the old format
    std::vector<Region> regions;
};

struct Journal {
    bool oldFormat = false;
    std::vector<JournaledFile> files;
};

QByteArray readBytes(int fd, qint64 offset, qint64 length, qint64 fileSize, const QString &displayName)
{
    const qint64 present = std::clamp<qint64>(fileSize - offset, 0, length);
    QByteArray bytes(present, Qt::Uninitialized);
    fileio::readAt(fd, offset, bytes.data(), present, displayName);
    return bytes;
}

// What the change will overwrite and cut off of one file, as the file holds it now.
JournaledFile original(const FileChange &change, const QString &displayName)
{
    struct stat st {};
    if (fstat(change.fd, &st) != 0)
        throw EDatabaseError(
            QCoreApplication::translate("ParadoxTable", "Cannot read table '%1': %2").arg(displayName, systemError()));
    JournaledFile f{QFileInfo(change.path).fileName(), qint64(st.st_size), change.size, {}};
    for (const FileWrite &w : change.writes) {
        Region r{w.offset,
                 w.bytes.size(),
                 Written,
                 readBytes(change.fd, w.offset, w.bytes.size(), f.sizeBefore, displayName),
                 {}};
        for (const auto &[a, b] : sectorsOf(w.offset, w.bytes.size()))
            r.sealed.push_back(checksum64(w.bytes.constData() + (a - w.offset), b - a));
        f.regions.push_back(std::move(r));
    }
    if (change.size < f.sizeBefore) {
        const qint64 length = f.sizeBefore - change.size;
        f.regions.push_back(
            {change.size, length, CutOff, readBytes(change.fd, change.size, length, f.sizeBefore, displayName), {}});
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
        appendLe(out, quint64(f.sizeBefore), 8);
        appendLe(out, quint64(f.sizeAfter), 8);
        appendLe(out, f.regions.size(), 4);
        for (const Region &r : f.regions) {
            appendLe(out, quint64(r.offset), 8);
            appendLe(out, quint64(r.length), 4);
            out.append(r.kind);
            appendLe(out, quint64(r.old.size()), 4);
            out.append(r.old);
            for (const quint64 sum : r.sealed)
                appendLe(out, sum, 8);
        }
    }
    const qsizetype body = out.size();
    appendLe(out, quint64(body), 8);
    appendLe(out, journal::checksum(out.constData(), body), 4);
    out.append(CommitMark);
    return out;
}

// A file a journal of the table may name: the table itself or its primary index, in the
// same folder, each once.
bool belongsToTable(const QString &name, const QString &tablePath, const std::vector<JournaledFile> &named)
{
    const QFileInfo table(tablePath);
    const bool index = QFileInfo(name).completeBaseName().compare(table.completeBaseName(), Qt::CaseInsensitive) == 0 &&
                       QFileInfo(name).suffix().compare(QStringLiteral("PX"), Qt::CaseInsensitive) == 0;
    const bool known = name == table.fileName() || index;
    return known && !name.contains(QLatin1Char('/')) &&
           std::none_of(named.begin(), named.end(), [&](const JournaledFile &f) { return f.name == name; });
}

// The regions of one file are what one change does: in order, apart, within what the
// file had or gets, each holding the old bytes it had; a rollback grows or cuts the
// file only where the journal holds the bytes (or the checksums) for it.
bool consistent(const JournaledFile &f, bool oldFormat)
{
    qint64 end = 0;
    for (const Region &r : f.regions) {
        if (r.offset < end || r.length < (oldFormat ? 0 : 1))
            return false;
        end = r.offset + r.length;
        if (r.old.size() != std::clamp<qint64>(f.sizeBefore - r.offset, 0, r.length))
            return false;
        if (oldFormat)
            continue;
        if (r.kind == Written && end > f.sizeAfter)
            return false;
        if (r.kind == CutOff && (r.offset < f.sizeAfter || end > f.sizeBefore))
            return false;
    }
    if (oldFormat)
        return f.sizeBefore >= 0;
    // Every byte between the two sizes lies in a region.
    qint64 covered = std::min(f.sizeBefore, f.sizeAfter);
    for (const Region &r : f.regions) {
        if (r.offset <= covered)
            covered = std::max(covered, r.offset + r.length);
    }
    return f.sizeBefore >= 0 && f.sizeAfter >= 0 && covered >= std::max(f.sizeBefore, f.sizeAfter);
}

enum class Decoded { Complete, Incomplete, Unknown, Inconsistent };

// The files of a complete journal of the table at 'tablePath'.
Decoded decode(const QByteArray &bytes, const QString &tablePath, Journal *journal)
{
    const qsizetype size = bytes.size();
    const bool old = bytes.startsWith(OldMagic);
    const QByteArray &magic = old ? OldMagic : Magic;
    // A journal whose writer stopped before it was whole begins as one.
    if (!bytes.startsWith(magic))
        return magic.startsWith(bytes) ? Decoded::Incomplete : Decoded::Unknown;
    if (size < magic.size() + 4 + TrailerSize || !bytes.endsWith(CommitMark))
        return Decoded::Incomplete;
    const char *trailer = bytes.constData() + size - TrailerSize;
    const qsizetype body = qsizetype(readLe(trailer, 8));
    if (body != size - TrailerSize || readLe(trailer + 8, 4) != journal::checksum(bytes.constData(), body))
        return Decoded::Incomplete;
    journal->oldFormat = old;
    const char *p = bytes.constData() + magic.size();
    const char *end = bytes.constData() + body;
    const auto take = [&](int n, quint64 *value) {
        if (end - p < n)
            return false;
        *value = readLe(p, n);
        p += n;
        return true;
    };
    const auto takeBytes = [&](quint64 n, QByteArray *out) {
        if (quint64(end - p) < n)
            return false;
        *out = QByteArray(p, qsizetype(n));
        p += n;
        return true;
    };
    quint64 fileCount = 0;
    if (!take(4, &fileCount) || fileCount > 2)
        return Decoded::Inconsistent;
    for (quint64 i = 0; i < fileCount; ++i) {
        quint64 nameLength = 0, sizeBefore = 0, sizeAfter = 0, regionCount = 0;
        QByteArray name;
        if (!take(2, &nameLength) || !takeBytes(nameLength, &name))
            return Decoded::Inconsistent;
        JournaledFile f{QFile::decodeName(name), 0, -1, {}};
        if (!belongsToTable(f.name, tablePath, journal->files) || !take(8, &sizeBefore) ||
            (!old && !take(8, &sizeAfter)) || !take(4, &regionCount) || sizeBefore > MaxFileSize ||
            sizeAfter > MaxFileSize)
            return Decoded::Inconsistent;
        f.sizeBefore = qint64(sizeBefore);
        f.sizeAfter = old ? -1 : qint64(sizeAfter);
        for (quint64 n = 0; n < regionCount; ++n) {
            Region r;
            quint64 offset = 0, length = 0, kind = Written, oldLength = 0;
            if (!take(8, &offset) || !take(4, &length) || offset > MaxFileSize)
                return Decoded::Inconsistent;
            r.offset = qint64(offset);
            if (old) {
                if (!takeBytes(length, &r.old))
                    return Decoded::Inconsistent;
                r.length = r.old.size();
            } else {
                r.length = qint64(length);
                if (!take(1, &kind) || kind > CutOff || !take(4, &oldLength) || !takeBytes(oldLength, &r.old))
                    return Decoded::Inconsistent;
                r.kind = RegionKind(kind);
                if (r.kind == Written) {
                    const qint64 sectors = sectorCount(r.offset, r.length);
                    if (sectors > (end - p) / 8)
                        return Decoded::Inconsistent;
                    for (qint64 s = 0; s < sectors; ++s) {
                        quint64 sum = 0;
                        take(8, &sum);
                        r.sealed.push_back(sum);
                    }
                }
            }
            f.regions.push_back(std::move(r));
        }
        if (old && f.regions.empty() && f.sizeBefore == 0)
            return Decoded::Inconsistent;
        if (!consistent(f, old))
            return Decoded::Inconsistent;
        journal->files.push_back(std::move(f));
    }
    return p == end ? Decoded::Complete : Decoded::Inconsistent;
}

// A journaled file opened for reading or writing, never through a link; none when it is
// not there; throws when something other than a regular file is.
FileDescriptor openJournaled(const QString &path, bool forWriting)
{
    FileDescriptor fd(::open(QFile::encodeName(path).constData(),
                             (forWriting ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd) {
        if (errno == ENOENT)
            return fd;
        throw EDatabaseError(
            QCoreApplication::translate("ParadoxTable", "'%1' cannot be opened: %2").arg(path, systemError()));
    }
    struct stat st {};
    if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        throw EDatabaseError(QCoreApplication::translate("ParadoxTable", "'%1' is not a regular file").arg(path));
    return fd;
}

qint64 sizeOf(int fd)
{
    struct stat st {};
    return fstat(fd, &st) == 0 ? qint64(st.st_size) : -1;
}

// Whether one file holds, in every sector the change meant to write or cut off, either
// what it held before or what the change made of it; 'why' says where it does not.
bool holdsOnlyTheChange(int fd, const JournaledFile &f, const QString &displayName, QString *why)
{
    const qint64 size = sizeOf(fd);
    if (size < std::min(f.sizeBefore, f.sizeAfter) || size > std::max(f.sizeBefore, f.sizeAfter)) {
        *why = QCoreApplication::translate("ParadoxTable", "%1 holds %2 bytes, the change left it with %3 or %4")
                   .arg(f.name)
                   .arg(size)
                   .arg(f.sizeBefore)
                   .arg(f.sizeAfter);
        return false;
    }
    for (const Region &r : f.regions) {
        const auto sectors = sectorsOf(r.offset, r.length);
        for (size_t s = 0; s < sectors.size(); ++s) {
            const auto [a, b] = sectors[s];
            const QByteArray present = readBytes(fd, a, b - a, size, displayName);
            if (present.isEmpty())
                continue; // not written yet past the old end, or cut off already
            const qint64 oldLength = std::clamp<qint64>(f.sizeBefore - a, 0, b - a);
            if (present.size() == oldLength &&
                memcmp(present.constData(), r.old.constData() + (a - r.offset), size_t(oldLength)) == 0)
                continue;
            if (r.kind == Written && present.size() == b - a &&
                checksum64(present.constData(), present.size()) == r.sealed[s])
                continue;
            *why = QCoreApplication::translate("ParadoxTable", "%1 holds other bytes at %2").arg(f.name).arg(a);
            return false;
        }
    }
    return true;
}

// Old bytes everywhere: the change never reached the file.
bool untouched(int fd, const JournaledFile &f, const QString &displayName)
{
    const qint64 size = sizeOf(fd);
    if (size != f.sizeBefore)
        return false;
    for (const Region &r : f.regions) {
        if (readBytes(fd, r.offset, r.length, size, displayName) != r.old)
            return false;
    }
    return true;
}

// Puts the old bytes of 'f' back into the open file and gives it its old size.
void putBack(int fd, const JournaledFile &f, const QString &displayName)
{
    for (const Region &r : f.regions)
        fileio::writeAt(fd, r.offset, r.old.constData(), r.old.size(), displayName);
    if (sizeOf(fd) != f.sizeBefore && ftruncate(fd, off_t(f.sizeBefore)) != 0)
        throw EDatabaseError(
            QCoreApplication::translate("ParadoxTable", "Cannot write table '%1': %2").arg(displayName, systemError()));
    fileio::sync(fd, displayName);
}

QString folderOf(const QString &tablePath)
{
    return QFileInfo(tablePath).absolutePath() + QLatin1Char('/');
}

// The journal's bytes, when it is a regular file no larger than 'limit'.
Decoded readJournal(const QString &tablePath, qint64 limit, const QString &displayName, Journal *journal, QString *why)
{
    const FileDescriptor fd(::open(QFile::encodeName(journal::pathFor(tablePath)).constData(),
                                   O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd)
        return Decoded::Unknown;
    struct stat st {};
    if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        *why = QCoreApplication::translate("ParadoxTable", "not a regular file");
        return Decoded::Inconsistent;
    }
    const qint64 size = qint64(st.st_size);
    if (size > limit) {
        *why =
            QCoreApplication::translate("ParadoxTable", "%1 bytes, more than the table and its index hold").arg(size);
        return Decoded::Inconsistent;
    }
    QByteArray bytes(size, Qt::Uninitialized);
    fileio::readAt(fd.get(), 0, bytes.data(), size, displayName);
    return decode(bytes, tablePath, journal);
}

journal::Finding examineJournal(const QString &tablePath, const QString &indexPath, const QString &displayName,
                                Journal *journal)
{
    using journal::Finding;
    switch (journal::presence(tablePath)) {
    case journal::Presence::None:
        return {Finding::Nothing, {}};
    case journal::Presence::NotAFile:
        return {Finding::NotAFile, {}};
    case journal::Presence::File:
        break;
    }
    const auto fileSize = [](const QString &path) {
        struct stat st {};
        return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_size) : 0;
    };
    const qint64 limit = fileSize(tablePath) + fileSize(indexPath) + HeaderAllowance;
    QString why;
    switch (readJournal(tablePath, limit, displayName, journal, &why)) {
    case Decoded::Incomplete:
        return {Finding::Incomplete, {}};
    case Decoded::Unknown:
        return {Finding::Refused, QCoreApplication::translate("ParadoxTable", "not a journal of this program")};
    case Decoded::Inconsistent:
        return {Finding::Refused,
                why.isEmpty() ? QCoreApplication::translate("ParadoxTable", "not a change that a table's change makes")
                              : why};
    case Decoded::Complete:
        break;
    }
    bool allUntouched = true;
    for (const JournaledFile &f : journal->files) {
        FileDescriptor file;
        try {
            file = openJournaled(folderOf(tablePath) + f.name, false);
        } catch (const EDatabaseError &e) {
            return {Finding::NotAFile, e.message()};
        }
        if (!file)
            continue;
        const int fd = file.get();
        if (journal->oldFormat) {
            // Only the table itself can be told from the old format's sizes: a change never
            // made it shorter, nor much longer.
            const bool table = f.name == QFileInfo(tablePath).fileName();
            const qint64 size = sizeOf(fd);
            if (table && (size < f.sizeBefore || size - f.sizeBefore > OldFormatGrowth))
                return {Finding::Refused,
                        QCoreApplication::translate("ParadoxTable", "%1 holds %2 bytes, the journal %3")
                            .arg(f.name)
                            .arg(size)
                            .arg(f.sizeBefore)};
        } else if (!holdsOnlyTheChange(fd, f, displayName, &why)) {
            return {Finding::Foreign, why};
        }
        allUntouched = allUntouched && untouched(fd, f, displayName);
    }
    if (allUntouched)
        return {Finding::Unchanged, {}};
    return {journal->oldFormat ? Finding::OldFormat : Finding::Undo, {}};
}

void removeJournal(const QString &tablePath, const QString &displayName)
{
    const QString path = journal::pathFor(tablePath);
    if (unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        throw EDatabaseError(
            QCoreApplication::translate("ParadoxTable", "Cannot write table '%1': cannot remove '%2': %3")
                .arg(displayName, path, systemError()));
    syncFolder(tablePath);
}

// Renames the journal to a dated name beside it, one that no file has; returns the name.
QString setAside(const QString &tablePath, const QString &displayName)
{
    const QString path = journal::pathFor(tablePath);
    const QString dated =
        path + QLatin1Char('-') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 1;; ++n) {
        const QString target = n == 1 ? dated : dated + QStringLiteral("-%1").arg(n);
        struct stat st {};
        if (lstat(QFile::encodeName(target).constData(), &st) == 0)
            continue;
        if (rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) != 0)
            throw EDatabaseError(
                QCoreApplication::translate("ParadoxTable", "Cannot write table '%1': cannot rename '%2': %3")
                    .arg(displayName, path, systemError()));
        syncFolder(tablePath);
        return target;
    }
}

void restore(const QString &tablePath, const Journal &journal, const QString &displayName)
{
    for (const JournaledFile &f : journal.files) {
        const FileDescriptor fd = openJournaled(folderOf(tablePath) + f.name, true);
        if (fd)
            putBack(fd.get(), f, displayName);
    }
}

QString noticeFor(const journal::Finding &finding, const QString &displayName, const QString &journalPath,
                  const QString &keptAs)
{
    using journal::Finding;
    switch (finding.kind) {
    case Finding::Foreign:
        return QCoreApplication::translate(
                   "Journal",
                   "An interrupted change to the table '%1' was found and not undone, because another program has "
                   "changed the table since. The journal was kept as '%2'.")
            .arg(displayName, keptAs);
    case Finding::OldFormat:
        return QCoreApplication::translate(
                   "Journal",
                   "An interrupted change to the table '%1' was found in a journal of an earlier version, which "
                   "cannot tell another program's changes from its own; the table reads whole as it is and was "
                   "left so. The journal was kept as '%2'.")
            .arg(displayName, keptAs);
    case Finding::Refused:
        return QCoreApplication::translate(
                   "Journal",
                   "The journal '%1' of the table '%2' does not describe a change of the table (%3); it was not "
                   "used and was kept as '%4'.")
            .arg(journalPath, displayName, finding.detail, keptAs);
    default:
        return {};
    }
}

} // namespace

namespace journal {

quint32 checksum(const char *data, qsizetype length)
{
    quint32 h = 2166136261u;
    for (qsizetype i = 0; i < length; ++i)
        h = (h ^ quint8(data[i])) * 16777619u;
    return h;
}

QString pathFor(const QString &tablePath)
{
    return tablePath + QStringLiteral("-journal");
}

Presence presence(const QString &tablePath)
{
    struct stat st {};
    if (lstat(QFile::encodeName(pathFor(tablePath)).constData(), &st) != 0)
        return errno == ENOENT ? Presence::None : Presence::NotAFile;
    return S_ISREG(st.st_mode) ? Presence::File : Presence::NotAFile;
}

void apply(const QString &tablePath, const std::vector<FileChange> &changes, const QString &displayName)
{
    std::vector<JournaledFile> files;
    for (const FileChange &c : changes)
        files.push_back(original(c, displayName));
    const QString journalPath = pathFor(tablePath);
    FileDescriptor fd(
        ::open(QFile::encodeName(journalPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd)
        throw EDatabaseError(
            QCoreApplication::translate("ParadoxTable", "Cannot write table '%1': cannot create '%2': %3")
                .arg(displayName, journalPath, systemError()));
    try {
        const QByteArray bytes = encode(files);
        fileio::writeAt(fd.get(), 0, bytes.constData(), bytes.size(), displayName);
        fileio::sync(fd.get(), displayName);
    } catch (...) {
        unlink(QFile::encodeName(journalPath).constData());
        throw;
    }
    fd.close();
    syncFolder(tablePath);
    try {
        for (const FileChange &c : changes) {
            for (const FileWrite &w : c.writes)
                fileio::writeAt(c.fd, w.offset, w.bytes.constData(), w.bytes.size(), displayName);
            if (sizeOf(c.fd) != c.size && ftruncate(c.fd, off_t(c.size)) != 0)
                throw EDatabaseError(QCoreApplication::translate("ParadoxTable", "Cannot write table '%1': %2")
                                         .arg(displayName, systemError()));
        }
        for (const FileChange &c : changes)
            fileio::sync(c.fd, displayName);
    } catch (...) {
        // The journal stays when the old bytes cannot be put back now: the next one to
        // open the table puts them back.
        try {
            for (size_t i = 0; i < changes.size(); ++i)
                putBack(changes[i].fd, files[i], displayName);
            removeJournal(tablePath, displayName);
        } catch (const Exception &) {
        }
        throw;
    }
    removeJournal(tablePath, displayName);
}

Finding examine(const QString &tablePath, const QString &indexPath, const QString &displayName)
{
    Journal journal;
    return examineJournal(tablePath, indexPath, displayName, &journal);
}

Outcome recover(const QString &tablePath, const QString &indexPath, const QString &displayName,
                const std::function<bool()> &tableReadsWhole)
{
    Journal journal;
    Outcome outcome{examineJournal(tablePath, indexPath, displayName, &journal), {}, {}};
    switch (outcome.finding.kind) {
    case Finding::Nothing:
    case Finding::NotAFile:
        return outcome;
    case Finding::Incomplete:
    case Finding::Unchanged:
        removeJournal(tablePath, displayName);
        qCInfo(dbTrace).noquote() << "journal" << pathFor(tablePath) << "removed: the change it began never reached"
                                  << displayName;
        return outcome;
    case Finding::Undo:
        restore(tablePath, journal, displayName);
        removeJournal(tablePath, displayName);
        qCInfo(dbTrace).noquote() << "journal" << pathFor(tablePath) << "rolled back: an interrupted change to"
                                  << displayName << "was undone";
        return outcome;
    case Finding::OldFormat:
        if (!tableReadsWhole()) {
            restore(tablePath, journal, displayName);
            removeJournal(tablePath, displayName);
            qCInfo(dbTrace).noquote() << "journal" << pathFor(tablePath)
                                      << "of an earlier version rolled back: the table did not read whole";
            return outcome;
        }
        break;
    case Finding::Foreign:
    case Finding::Refused:
        break;
    }
    outcome.keptAs = setAside(tablePath, displayName);
    qCInfo(dbTrace).noquote() << "journal" << pathFor(tablePath) << "set aside as" << outcome.keptAs
                              << (outcome.finding.detail.isEmpty()
                                      ? QString()
                                      : QStringLiteral("(%1)").arg(outcome.finding.detail));
    outcome.notice = noticeFor(outcome.finding, displayName, pathFor(tablePath), outcome.keptAs);
    return outcome;
}

} // namespace journal
