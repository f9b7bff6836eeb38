/*
 * Presents a Paradox data file as a RecordStore that works from an in-memory snapshot of header
 * and records and writes through to disk under file locks. Reads decode from the snapshot, while
 * refresh and reread compare the file's stamp and header bytes with it to skip needless reloads.
 * Each change encodes the new record against the snapshot's bytes, takes the write lock, checks
 * that the file still has the structure it was encoded for, and finds the record on disk again by
 * its bytes. Updates that keep the key write in place; inserts, deletions and key changes go
 * through a BlockEditor and commit, which journals the data file together with a rebuilt primary
 * index and adopts the result. Taking a lock first deals with any journal an interrupted writer
 * left, recovering it where possible and otherwise making the table view-only, and beginRun and
 * endRun let a series of operations share one open descriptor.
 */
#include "paradoxtable.h"

#include "base/codepage.h"
#include "base/exception.h"
#include "base/operatornotice.h"
#include "blobfile.h"
#include "blockeditor.h"
#include "companionfile.h"
#include "fieldcodec.h"
#include "journal.h"
#include "paradoxformat.h"
#include "primaryindex.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace paradox;

namespace {

bool writable(const QByteArray &path, int mode)
{
    // AT_EACCESS tests with the effective user and group, the ones an open by this process is
    // judged by.
    return faccessat(AT_FDCWD, path.constData(), mode, AT_EACCESS) == 0;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("ParadoxTable", text);
}

bool isEmptyValue(const QVariant &v)
{
    // Only an invalid variant, an empty string or an empty byte array count as empty; a zero
    // number or false does not.
    if (!v.isValid())
        return true;
    if (v.typeId() == QMetaType::QString)
        return v.toString().isEmpty();
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray().isEmpty();
    return false;
}

} // namespace

ParadoxTable::ParadoxTable(const QString &path, const QString &displayName) : m_displayName(displayName)
{
    const QFileInfo info(path);
    // The canonical path resolves links so two names of one file act as one table; it is empty for
    // a file that does not exist, hence the absolute path as fallback.
    m_path = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    const QString folder = QFileInfo(m_path).absolutePath();
    // Undoing an interrupted change needs write access to the file and to its folder; without both
    // the table opens read-only.
    m_canRecover = writable(QFile::encodeName(m_path), W_OK) && writable(QFile::encodeName(folder), W_OK | X_OK);
    m_readOnly = !m_canRecover;
    {
        // The first snapshot is read under a shared lock, and taking that lock also handles any
        // journal left behind.
        const auto lock = lockTable(TableLock::Read);
        adopt(TableSnapshot::read(lock->fd(), m_displayName));
    }
    // Without a blob file of any letter case, the name it would have is what a value
    // that needs it names.
    const QString blobs = companionfile::find(m_path, QStringLiteral("MB"));
    m_blobs = std::make_unique<BlobFile>(
        blobs.isEmpty() ? folder + QLatin1Char('/') + QFileInfo(m_path).completeBaseName() + QStringLiteral(".MB")
                        : blobs);
}

ParadoxTable::~ParadoxTable() = default;

void ParadoxTable::adopt(TableSnapshot snapshot)
{
    const int codePage = snapshot.header.codePage();
    // The code page is rebuilt only when its number changes. If CodePage cannot be built for the
    // number, the exception leaves the previous snapshot in place.
    if (!m_codePage || m_codePage->number() != codePage) {
        try {
            m_codePage = std::make_unique<CodePage>(codePage);
        } catch (const Exception &) {
            throw EDatabaseError(
                QCoreApplication::translate("ParadoxTable", "Table '%1' uses code page %2, which cannot be read here")
                    .arg(m_displayName)
                    .arg(codePage));
        }
    }
    m_snapshot = std::move(snapshot);
    // Counts every adopted snapshot, whether it came from a read or from a commit.
    ++m_reads;
    m_fields.clear();
    for (const TableField &f : m_snapshot.header.fields())
        m_fields.append(f.def);
}

int ParadoxTable::fieldIndex(const QString &name) const
{
    // Case-insensitive; the first match wins and -1 means no field has that name.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void ParadoxTable::checkRow(int row) const
{
    // Messages count from 1, so row 0 is reported as record 1.
    if (row < 0 || row >= rowCount())
        throw EDatabaseError(
            QCoreApplication::translate("ParadoxTable", "Table '%1' has no record %2").arg(m_displayName).arg(row + 1));
}

void ParadoxTable::checkField(int field) const
{
    if (field < 0 || field >= m_fields.size())
        throw EDatabaseError(QCoreApplication::translate("ParadoxTable", "Table '%1' has no field %2")
                                 .arg(m_displayName)
                                 .arg(field + 1));
}

void ParadoxTable::checkWritable() const
{
    if (m_readOnly)
        throw EDatabaseError(QStringLiteral("Table is read only."));
}

void ParadoxTable::refresh()
{
    const auto lock = lockTable(TableLock::Read);
    // Reading the records again is the cost of a filter change on a large register: it
    // is skipped while the file is the one read, unchanged by its size, dates and header,
    // and its modification time was old enough at that read to be trusted.
    if (m_snapshot.stamp.settled() && unchangedOnDisk(*lock))
        return;
    // Otherwise the whole file is read again; unlike a write, this accepts a changed structure.
    adopt(TableSnapshot::read(lock->fd(), m_displayName));
}

QVariant ParadoxTable::value(int row, int field) const
{
    // Both bounds are checked first, so the snapshot's record pointer is never taken for a row it
    // lacks.
    checkRow(row);
    checkField(field);
    return decodeValue(m_snapshot.header.fields()[field], m_snapshot.record(row), *m_codePage, *m_blobs);
}

QString ParadoxTable::displayText(int row, int field) const
{
    checkRow(row);
    checkField(field);
    return paradox::displayText(m_snapshot.header.fields()[field], m_snapshot.record(row), *m_codePage);
}

RecordStore::RowPredicate ParadoxTable::numberEquals(int field, qint64 value) const
{
    checkField(field);
    const TableField f = m_snapshot.header.fields()[field];
    const auto never = [](int) { return false; };
    // Compares the stored bytes: the value is encoded once, as the field stores it.
    const auto sameBytes = [this, f](QByteArray wanted) {
        return [this, f, wanted](int row) {
            return row >= 0 && row < rowCount() &&
                   memcmp(m_snapshot.record(row) + f.offset, wanted.constData(), size_t(wanted.size())) == 0;
        };
    };
    switch (f.def.type) {
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::Autoinc: {
        // A two-byte field accepts magnitudes up to 32767 and a four-byte one up to 2147483647. A
        // value outside that, such as 40000 for a Short field, can match no row.
        const qint64 limit = f.def.size == 2 ? 32767 : 2147483647;
        if (value < -limit || value > limit)
            return never;
        QByteArray wanted(f.def.size, '\0');
        encodeInteger(wanted.data(), f.def.size, value);
        return sameBytes(wanted);
    }
    case FieldType::Number:
    case FieldType::Currency: {
        QByteArray wanted(8, '\0');
        encodeDouble(wanted.data(), double(value));
        // Zero is also matched when held as -0.0, which encodes to bytes of its own.
        if (value != 0)
            return sameBytes(wanted);
        QByteArray negativeZero(8, '\0');
        encodeDouble(negativeZero.data(), -0.0);
        const auto positive = sameBytes(wanted);
        const auto negative = sameBytes(negativeZero);
        return [positive, negative](int row) { return positive(row) || negative(row); };
    }
    default:
        // Other types compare their shown text parsed in the C locale after trimming, so shown
        // text ' 42 ' matches 42. Blank fields never match.
        return [this, f, value](int row) {
            if (row < 0 || row >= rowCount() || isNull(f, m_snapshot.record(row)))
                return false;
            bool ok = false;
            const double d =
                QLocale::c().toDouble(paradox::displayText(f, m_snapshot.record(row), *m_codePage).trimmed(), &ok);
            return ok && d == double(value);
        };
    }
}

RecordStore::RowPredicate ParadoxTable::textMatches(int field, const QString &text, bool prefix) const
{
    checkField(field);
    const TableField f = m_snapshot.header.fields()[field];
    // Empty text as a prefix matches every row; as a whole value it matches only blank fields.
    if (text.isEmpty()) {
        if (prefix)
            return [](int) { return true; };
        return [this, f](int row) { return row >= 0 && row < rowCount() && isNull(f, m_snapshot.record(row)); };
    }
    if (f.def.type != FieldType::Alpha) {
        // Non-Alpha fields compare their shown text, case-sensitively.
        return [this, f, text, prefix](int row) {
            if (row < 0 || row >= rowCount())
                return false;
            const QString shown = paradox::displayText(f, m_snapshot.record(row), *m_codePage);
            return prefix ? shown.startsWith(text) : shown == text;
        };
    }
    QByteArray wanted;
    try {
        // Alpha fields compare the encoded bytes with the stored ones, so no row has to be
        // decoded.
        wanted = m_codePage->encode(text);
    } catch (const EConvertError &) {
        return [](int) { return false; }; // no stored text holds that character
    }
    // Text longer than the field cannot be stored in it, and a NUL would only compare against the
    // padding after shorter text; either way nothing matches.
    if (wanted.size() > f.def.size || wanted.contains('\0'))
        return [](int) { return false; };
    const int n = int(wanted.size());
    const bool whole = n == f.def.size;
    return [this, f, wanted, n, prefix, whole](int row) {
        if (row < 0 || row >= rowCount())
            return false;
        const char *p = m_snapshot.record(row) + f.offset;
        // A whole-value match needs the stored text to end where the wanted one does: a NUL at
        // p[n], or wanted filling the field. 'Ann' then matches 'Ann' but not 'Anna' unless prefix
        // is set.
        return memcmp(p, wanted.constData(), size_t(n)) == 0 && (prefix || whole || p[n] == 0);
    };
}

QByteArray ParadoxTable::encodeRecord(const Record &values, const char *base) const
{
    const QVector<TableField> &fields = m_snapshot.header.fields();
    if (values.size() != fields.size())
        throw EDatabaseError(QCoreApplication::translate("ParadoxTable", "Table '%1' has %2 fields, the record %3")
                                 .arg(m_displayName)
                                 .arg(fields.size())
                                 .arg(values.size()));
    // Starts from the base record's bytes, so every field skipped below keeps exactly what was
    // stored.
    QByteArray record(base, m_snapshot.header.recordSize());
    for (int i = 0; i < fields.size(); ++i) {
        const TableField &f = fields[i];
        const QVariant &v = values[i];
        // A field that keeps its value keeps its bytes.
        if (isNull(f, base) && isEmptyValue(v))
            continue;
        if (isStoredInBlobFile(f.def.type)) {
            // Blob-file values are compared decoded, so an unchanged memo keeps its stored
            // reference instead of being encoded again.
            if (!isNull(f, base) && decodeValue(f, base, *m_codePage, *m_blobs) == v)
                continue;
        } else if (!isNull(f, base)) {
            const QVariant old = decodeValue(f, base, *m_codePage, *m_blobs);
            // The type must match as well as the value, so a value given as another type is always
            // encoded again.
            if (old == v && old.typeId() == v.typeId())
                continue;
        }
        encodeValue(f, v, *m_codePage, record.data());
    }
    return record;
}

// Searches outward from the hint (hint, hint+1, hint-1, hint+2, …) for a record with identical
// bytes, so a record that moved little is found after few comparisons. The result is -1 when none
// matches, including in an empty table.
int ParadoxTable::locate(const TableSnapshot &snapshot, const char *record, int hint) const
{
    const int count = snapshot.rowCount();
    const size_t size = size_t(snapshot.header.recordSize());
    // Clamped so that a hint past the end of a shorter disk snapshot still starts inside it; with
    // no rows it becomes 0.
    hint = qBound(0, hint, qMax(0, count - 1));
    for (int d = 0; d <= count; ++d) {
        if (hint + d < count && memcmp(snapshot.record(hint + d), record, size) == 0)
            return hint + d;
        if (d > 0 && hint - d >= 0 && memcmp(snapshot.record(hint - d), record, size) == 0)
            return hint - d;
        // Stops once both directions have run past the ends.
        if (hint + d >= count && hint - d < 0)
            break;
    }
    return -1;
}

int ParadoxTable::keyPosition(const TableSnapshot &snapshot, const char *record, bool *duplicate) const
{
    const size_t keySize = size_t(snapshot.header.keySize());
    const int count = snapshot.rowCount();
    *duplicate = false;
    // The whole table is searched for the key: a table whose key order differs from
    // byte order (a national sort order) must still never get a duplicate key.
    for (int r = 0; r < count; ++r) {
        if (memcmp(snapshot.record(r), record, keySize) == 0) {
            *duplicate = true;
            return r;
        }
    }
    // Lower-bound binary search: the new record goes before the first key that is not less than
    // its own. With keys 10, 20, 30, a new 25 gets position 2 (mid 1 raises low to 2, mid 2 lowers
    // high to 2).
    int low = 0;
    int high = count;
    while (low < high) {
        const int mid = (low + high) / 2;
        if (memcmp(snapshot.record(mid), record, keySize) < 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

QString ParadoxTable::indexFile() const
{
    // The .PX in any letter case; empty when there is none.
    return companionfile::find(m_path, QStringLiteral("PX"));
}

QStringList ParadoxTable::secondaryIndexes() const
{
    // Secondary index suffixes: X or Y followed by two hexadecimal digits, or by G and one, as in
    // X02 or YG1.
    static const QRegularExpression pattern(QStringLiteral("^(X|Y)([0-9A-F]{2}|G[0-9A-F])$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QFileInfo info(m_path);
    // The folder is listed again only when its entries changed since the last look.
    struct stat folder {};
    const bool dated = ::stat(QFile::encodeName(info.absolutePath()).constData(), &folder) == 0;
    // The cache is used only when stat succeeded both now and at the last scan, and the nanosecond
    // parts of the times must agree as well.
    if (dated && m_indexScanDated && folder.st_mtim.tv_sec == m_indexScanTime.tv_sec &&
        folder.st_mtim.tv_nsec == m_indexScanTime.tv_nsec)
        return m_indexScan;
    QStringList found;
    // Hidden files count too. An entry is kept only if it has the table's base name, in any letter
    // case, and an index suffix.
    const QStringList entries = info.absoluteDir().entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &entry : entries) {
        const QFileInfo e(entry);
        if (e.completeBaseName().compare(info.completeBaseName(), Qt::CaseInsensitive) == 0 &&
            pattern.match(e.suffix()).hasMatch())
            found.append(entry);
    }
    m_indexScan = found;
    // Stored even when stat failed, and with dated false the next call lists the folder again.
    m_indexScanDated = dated;
    m_indexScanTime = folder.st_mtim;
    return found;
}

void ParadoxTable::checkSecondaryIndexes(const QVector<int> &changedFields) const
{
    for (const QString &index : secondaryIndexes()) {
        // A single-field index names its field by number (hexadecimal) in its extension;
        // of a composite index (G) the fields cannot be told, so it covers them all.
        const QString ext = QFileInfo(index).suffix().mid(1);
        bool named = false;
        // mid(1) drops the X or Y: 'X0A' leaves '0A', field 10, index 9; 'XG1' leaves 'G1', and
        // field is -1.
        const int field = ext.startsWith(QLatin1Char('G'), Qt::CaseInsensitive) ? -1 : ext.toInt(&named, 16) - 1;
        // The change is refused when no changed fields are given (insert and remove pass none),
        // when the suffix is not a number, when it names no existing field, or when it names a
        // changed one.
        const bool covered =
            changedFields.isEmpty() || !named || field < 0 || field >= m_fields.size() || changedFields.contains(field);
        if (covered)
            throw EDatabaseError(
                QStringLiteral("Table '%1' has the secondary index '%2', which this program cannot keep "
                               "up to date; the change was not written")
                    .arg(m_displayName, index));
    }
}

std::unique_ptr<TableLock> ParadoxTable::lockTable(TableLock::Mode mode) const
{
    // No writer holds a journal while anyone else holds the lock: one found now was left
    // by a writer that stopped, and is dealt with under the write lock.
    for (;;) {
        std::unique_ptr<TableLock> lock;
        if (m_runFile) {
            lock = TableLock::onKeptFile(m_runFile.get(), m_runFileStatus, m_nativePath, mode, m_displayName);
            // Another file at the path: the run goes on with locks of the usual kind, which
            // see the new file as the program always has.
            if (!lock)
                m_runFile = FileDescriptor();
        }
        if (!lock)
            lock = std::make_unique<TableLock>(m_path, mode, m_displayName);
        const journal::Presence presence = journal::presence(m_path);
        if (presence == journal::Presence::None)
            return lock;
        // Recovery needs the write lock, so the lock held here is released first. m_journalKept
        // stops further attempts once the table was made view-only.
        if (presence == journal::Presence::File && m_canRecover && !m_journalKept) {
            lock.reset();
            recoverJournal();
            continue;
        }
        const QString path = journal::pathFor(m_path);
        // Where recovery is not possible, the table becomes view-only with a notice. A reader
        // still gets its lock, a writer is refused below.
        keepJournal(presence == journal::Presence::NotAFile
                        ? tr("'%1' is in the place of the journal of the table '%2' and is not a regular file (a "
                             "link, a folder or a device); the table can only be viewed until it is removed.")
                              .arg(path, m_displayName)
                        : tr("The table '%1' holds an interrupted change ('%2'), which can be undone only where the "
                             "table and its folder can be written; the table can only be viewed here.")
                              .arg(m_displayName, path));
        if (mode == TableLock::Write)
            throw EDatabaseError(QStringLiteral("Table is read only."));
        return lock;
    }
}

void ParadoxTable::keepJournal(const QString &notice) const
{
    // Read-only is set on every call, but the operator is told only once per table object.
    m_readOnly = true;
    if (m_journalKept)
        return;
    m_journalKept = true;
    OperatorNotice::tell(notice);
}

void ParadoxTable::recoverJournal() const
{
    // The exclusive lock keeps everyone else out while the half-done change is examined and
    // undone.
    const TableLock writer(m_path, TableLock::Write, m_displayName);
    // Lets the journal code ask whether the file as it stands reads as a whole table, turning a
    // read error into false.
    const auto readsWhole = [&] {
        try {
            TableSnapshot::read(writer.fd(), m_displayName);
            return true;
        } catch (const EDatabaseError &) {
            return false;
        }
    };
    const journal::Outcome outcome = journal::recover(m_path, indexFile(), m_displayName, readsWhole);
    if (outcome.finding.kind == journal::Finding::NotAFile) {
        keepJournal(tr("The table '%1' holds an interrupted change that cannot be undone: %2; the table can only be "
                       "viewed until that is mended.")
                        .arg(m_displayName, outcome.finding.detail));
        return;
    }
    // Without a kept result no notice is given and the index is left as it is.
    if (outcome.keptAs.isEmpty())
        return;
    // The table stays as the other program left it; the index follows it.
    OperatorNotice::tell(outcome.notice);
    rebuildStaleIndex(writer);
}

FileDescriptor ParadoxTable::openIndex(const QString &indexPath) const
{
    const QString folder = QFileInfo(m_path).absolutePath();
    if (const QString why = companionfile::refusal(indexPath, folder); !why.isEmpty())
        throw EDatabaseError(
            QCoreApplication::translate("ParadoxTable", "Cannot write table '%1': its index %2; nothing was written")
                .arg(m_displayName, why));
    // O_NONBLOCK keeps the open from waiting on a special file, and the fstat check then refuses
    // anything that is not a regular file.
    FileDescriptor fd(::open(QFile::encodeName(indexPath).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (!fd || fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode))
        throw EDatabaseError(
            QCoreApplication::translate("ParadoxTable", "Cannot write table '%1': its index '%2' cannot be opened")
                .arg(m_displayName, indexPath));
    return fd;
}

bool ParadoxTable::rebuildStaleIndex(const TableLock &writer) const
{
    TableSnapshot disk = TableSnapshot::read(writer.fd(), m_displayName);
    // Unkeyed tables, and keyed ones without a .PX, have nothing to rebuild.
    const QString indexPath = disk.header.keyed() ? indexFile() : QString();
    if (indexPath.isEmpty())
        return false;
    const FileDescriptor index = openIndex(indexPath);
    const int indexFd = index.get();
    struct stat status {};
    fstat(indexFd, &status);
    // An index of a table lists at most 65535 blocks of the table's block size.
    const qint64 largest = 0x800 + qint64(0xFFFF) * disk.header.blockSize();
    // At most the largest possible index is read, so a larger file cannot force a larger buffer;
    // such a file always fails the test below and is rebuilt.
    QByteArray current(std::min<qint64>(status.st_size, largest), Qt::Uninitialized);
    fileio::readAt(indexFd, 0, current.data(), current.size(), m_displayName);
    if (status.st_size <= largest && primaryindex::disagreement(disk, current).isEmpty())
        return false;
    // The current index's first CommonHeaderSize bytes are passed along as the header the rebuilt
    // index builds on.
    const QByteArray rebuilt = primaryindex::build(disk, current.left(CommonHeaderSize), indexPath);
    // Goes through the journal as a single write of the whole index at offset 0, with the file cut
    // to the rebuilt size.
    journal::apply(m_path, {{indexPath, indexFd, {{0, rebuilt}}, rebuilt.size()}}, m_displayName);
    return true;
}

bool ParadoxTable::rebuildStaleIndex()
{
    // The public form checks write access and takes the write lock itself; recovery calls the
    // other form under its own lock.
    checkWritable();
    const auto lock = lockTable(TableLock::Write);
    return rebuildStaleIndex(*lock);
}

void ParadoxTable::throwChanged()
{
    // The next re-read then reads the file whatever its dates and header say.
    m_snapshot.markStale();
    throw RecordChanged();
}

void ParadoxTable::checkStructure(const TableHeader &disk) const
{
    if (!disk.sameStructure(m_snapshot.header))
        throw TableStructureChanged(
            QCoreApplication::translate("ParadoxTable", "The structure of table '%1' has changed; nothing was written")
                .arg(m_displayName));
}

TableSnapshot ParadoxTable::readForWrite(const TableLock &lock) const
{
    TableSnapshot disk = TableSnapshot::read(lock.fd(), m_displayName);
    checkStructure(disk.header);
    return disk;
}

void ParadoxTable::commit(TableSnapshot &disk, BlockEditor &editor, const TableLock &lock)
{
    disk.header.markChanged();
    struct stat status {};
    if (fstat(lock.fd(), &status) != 0)
        throw EDatabaseError(QCoreApplication::translate("ParadoxTable", "Cannot read table '%1'").arg(m_displayName));
    // The new size is the larger of the current one and the end of the furthest write: 2048 bytes
    // at 4096 in a 5000-byte file give 6144.
    FileChange table{m_path, lock.fd(), editor.writes(), qint64(status.st_size)};
    for (const FileWrite &w : table.writes)
        table.size = qMax(table.size, w.offset + w.bytes.size());
    std::vector<FileChange> changes{table};

    const QString indexPath = disk.header.keyed() ? indexFile() : QString();
    FileDescriptor openedIndex;
    if (!indexPath.isEmpty()) {
        openedIndex = openIndex(indexPath);
        const int indexFd = openedIndex.get();
        QByteArray previous(CommonHeaderSize, '\0');
        // A short read of the old index header hands the builder an empty previous header instead.
        if (pread(indexFd, previous.data(), size_t(previous.size()), 0) != previous.size())
            previous.clear();
        const QByteArray index = primaryindex::build(disk, previous, indexPath);
        changes.push_back({indexPath, indexFd, {{0, index}}, index.size()});
    }
    // The table and its index go to journal::apply as one set of changes.
    journal::apply(m_path, changes, m_displayName);
    m_unsynced = false;
    struct stat written {};
    // The snapshot takes the file's new stamp so a later refresh can skip rereading; if fstat
    // fails, it keeps the stamp from its read.
    if (fstat(lock.fd(), &written) == 0)
        disk.identify(written);
    adopt(std::move(disk));
}

bool ParadoxTable::isSnapshotFile(const TableLock &lock) const
{
    // A file held open keeps its inode number: no other file can take it meanwhile.
    if (!lock.timesKnown())
        return m_snapshot.stamp.sameInode(lock.status());
    // With times known, the full identity check applies.
    return m_snapshot.isFile(lock.status());
}

bool ParadoxTable::unchangedOnDisk(const TableLock &lock) const
{
    // Without known times, the inode and the size stand in for the size-and-time comparison.
    const bool sameFile = lock.timesKnown() ? m_snapshot.sameSizeAndTime(lock.status())
                                            : m_snapshot.stamp.sameInode(lock.status()) &&
                                                  m_snapshot.stamp.size() == lock.status().st_size;
    return sameFile && headerAsRead(lock);
}

bool ParadoxTable::headerAsRead(const TableLock &lock) const
{
    const int fixedSize = qMin(m_snapshot.header.headerSize(), ExtendedHeaderSize);
    // The header's fixed part, at most ExtendedHeaderSize bytes, is compared; a file shorter than
    // that cannot be the one read.
    if (lock.status().st_size < fixedSize)
        return false;
    char fixed[ExtendedHeaderSize];
    fileio::readAt(lock.fd(), 0, fixed, fixedSize, m_displayName);
    return memcmp(fixed, m_snapshot.header.bytes().constData(), size_t(fixedSize)) == 0;
}

int ParadoxTable::reread(int row, bool *reloaded)
{
    checkRow(row);
    *reloaded = false;
    // The record's bytes and file offset are saved before the snapshot may be replaced, to find
    // the record again afterwards.
    const QByteArray old(m_snapshot.record(row), m_snapshot.header.recordSize());
    const quint32 offset = m_snapshot.offsets[size_t(row)];
    {
        const auto lock = lockTable(TableLock::Read);
        // An unchanged file leaves the row as it was, and nothing is read.
        if (unchangedOnDisk(*lock))
            return row;
        TableSnapshot disk = TableSnapshot::read(lock->fd(), m_displayName);
        // Unlike refresh, a changed structure throws here rather than being adopted.
        checkStructure(disk.header);
        adopt(std::move(disk));
        *reloaded = true;
    }
    const int found = locate(m_snapshot, old.constData(), row);
    if (found >= 0)
        return found;
    // Changed by another program: the same key, or in an unkeyed table the same place.
    for (int r = 0; r < rowCount(); ++r) {
        const bool same = m_snapshot.header.keyed()
                              ? memcmp(m_snapshot.record(r), old.constData(), size_t(m_snapshot.header.keySize())) == 0
                              : m_snapshot.offsets[size_t(r)] == offset;
        if (same)
            return r;
    }
    // -1 when the record is gone from the table.
    return -1;
}

void ParadoxTable::syncPending()
{
    const auto lock = lockTable(TableLock::Write);
    fileio::sync(lock->fd(), m_displayName);
    m_unsynced = false;
}

int ParadoxTable::update(int row, const Record &values)
{
    checkWritable();
    checkRow(row);
    const int recordSize = m_snapshot.header.recordSize();
    const QByteArray old(m_snapshot.record(row), recordSize);
    const QByteArray updated = encodeRecord(values, old.constData());
    // Nothing to write; only a sync left unfinished by an earlier update is tried again.
    if (updated == old) {
        if (m_unsynced)
            syncPending();
        return row;
    }
    QVector<int> changed;
    // Collects the fields whose bytes differ, for the secondary-index check.
    for (int i = 0; i < m_fields.size(); ++i) {
        const TableField &f = m_snapshot.header.fields()[i];
        if (memcmp(old.constData() + f.offset, updated.constData() + f.offset, size_t(f.def.size)) != 0)
            changed.append(i);
    }
    checkSecondaryIndexes(changed);
    const bool keyChanged = m_snapshot.header.keyed() &&
                            memcmp(old.constData(), updated.constData(), size_t(m_snapshot.header.keySize())) != 0;

    const auto lock = lockTable(TableLock::Write);
    // The header as it is now: the structure must be the one the record was encoded for.
    QByteArray head(m_snapshot.header.headerSize(), Qt::Uninitialized);
    // Reads as much of the header as the file holds, in case the file is shorter than the
    // snapshot's header.
    fileio::readAt(lock->fd(), 0, head.data(), qMin<qint64>(head.size(), lock->status().st_size), m_displayName);
    // A header with the very bytes of the snapshot's describes its structure.
    if (lock->status().st_size < head.size() || head != m_snapshot.header.bytes()) {
        // A header that gives the expected size is parsed and compared by structure. Otherwise
        // readForWrite reads the whole file and refuses it.
        if (le16(head.constData() + HeaderSizeAt) == head.size())
            checkStructure(TableHeader::parse(head, lock->status().st_size, m_displayName));
        else
            readForWrite(*lock); // refuses it
    }
    // The record is still where the snapshot read it when the file is the same one, with
    // the same counts and block links, and holds the same bytes there; other bytes there
    // mean that another user changed the record. Otherwise another program moved records
    // (or damaged the header): the file is read again, checked, and the record looked for.
    const char *mine = m_snapshot.header.bytes().constData();
    // The bytes from NumRecordsAt to Unknown12At hold the counts and block links; together with
    // the first free block they decide whether records can have moved.
    const bool sameLayout =
        memcmp(head.constData() + NumRecordsAt, mine + NumRecordsAt, Unknown12At - NumRecordsAt) == 0 &&
        memcmp(head.constData() + FirstFreeBlockAt, mine + FirstFreeBlockAt, 2) == 0;
    bool inPlace = false;
    // Only for an unchanged key: a new key can move the record and takes the BlockEditor path.
    if (!keyChanged && sameLayout && isSnapshotFile(*lock)) {
        QByteArray current(recordSize, Qt::Uninitialized);
        fileio::readAt(lock->fd(), m_snapshot.offsets[size_t(row)], current.data(), recordSize, m_displayName);
        inPlace = current == old;
        // Other bytes at the same place mean another user changed the record.
        if (!inPlace)
            throwChanged();
    }
    if (!inPlace) {
        TableSnapshot disk = readForWrite(*lock);
        // Records moved or the file was replaced, so the old record is found on disk by its bytes.
        const int diskRow = locate(disk, old.constData(), row);
        if (diskRow < 0)
            throwChanged();
        if (keyChanged) {
            BlockEditor editor(disk, lock->fd(), m_displayName);
            // The record leaves its place and is inserted where its new key sorts; a new key
            // already held by another record is refused.
            editor.remove(diskRow);
            bool duplicate = false;
            const int position = keyPosition(disk, updated.constData(), &duplicate);
            if (duplicate)
                throw EDatabaseError(QStringLiteral("Key violation."));
            editor.insert(position, updated);
            commit(disk, editor, *lock);
            return position;
        }
        // The key is the same but records moved: the fresh snapshot is adopted and the row follows
        // the record.
        adopt(std::move(disk));
        row = diskRow;
    }

    // The record in place, then the header's change counters and time, then to disk.
    // What was written is what the snapshot holds from here on, even when it cannot be
    // made durable: a retry then only has to make it so.
    const int fixedSize = qMin(m_snapshot.header.headerSize(), ExtendedHeaderSize);
    TableHeader header = m_snapshot.header;
    // The fixed header comes from the bytes on disk, so markChanged continues from the counters
    // the file now holds.
    header.overwrite(0, head.constData(), fixedSize);
    header.markChanged();
    fileio::writeAt(lock->fd(), m_snapshot.offsets[size_t(row)], updated.constData(), recordSize, m_displayName);
    memcpy(m_snapshot.records.data() + qsizetype(row) * recordSize, updated.constData(), size_t(recordSize));
    // Only the change counter's two bytes, and for versions above 4 the update time, are written
    // back.
    fileio::writeAt(lock->fd(), ChangeCount1At, header.bytes().constData() + ChangeCount1At, 2, m_displayName);
    if (header.version() > 4)
        fileio::writeAt(lock->fd(), UpdateTimeAt, header.bytes().constData() + UpdateTimeAt, 4, m_displayName);
    m_snapshot.header = header;
    // In a run the file's times are left unasked until the run ends (endRun).
    struct stat written {};
    // In a run only a flag is set; endRun asks for the times.
    if (!lock->timesKnown())
        m_runWrote = true;
    else if (fstat(lock->fd(), &written) == 0)
        m_snapshot.identify(written);
    // Set before the sync so that a failed sync leaves it true, and the next update with no change
    // retries it.
    m_unsynced = true;
    fileio::sync(lock->fd(), m_displayName);
    m_unsynced = false;
    return row;
}

int ParadoxTable::insert(int beforeRow, const Record &values)
{
    checkWritable();
    // beforeRow equal to rowCount means appending at the end.
    if (beforeRow < 0 || beforeRow > rowCount())
        throw EDatabaseError(QCoreApplication::translate("ParadoxTable", "Table '%1' has no record %2")
                                 .arg(m_displayName)
                                 .arg(beforeRow + 1));
    const int recordSize = m_snapshot.header.recordSize();
    const QByteArray blank(recordSize, '\0');
    QByteArray record = encodeRecord(values, blank.constData());
    // An insert fills every field, so any secondary index refuses it.
    checkSecondaryIndexes({});

    const auto lock = lockTable(TableLock::Write);
    TableSnapshot disk = readForWrite(*lock);
    TableHeader &header = disk.header;
    // An Autoinc field left blank takes the next number of the table's counter.
    for (int i = 0; i < header.fields().size(); ++i) {
        const TableField f = header.fields()[i];
        if (f.def.type != FieldType::Autoinc)
            continue;
        if (isNull(f, record.constData())) {
            const qint32 next = header.autoInc() + 1;
            encodeInteger(record.data() + f.offset, 4, next);
            header.setAutoInc(next);
        } else if (values[i].toInt() > header.autoInc()) {
            header.setAutoInc(values[i].toInt());
        }
    }
    // An unkeyed record goes to the end unless it is placed before an existing row.
    int position = disk.rowCount();
    if (header.keyed()) {
        bool duplicate = false;
        position = keyPosition(disk, record.constData(), &duplicate);
        if (duplicate)
            throw EDatabaseError(QStringLiteral("Key violation."));
    } else if (beforeRow < rowCount()) {
        // The row it goes before is found on disk by its bytes; if that row is gone, the same
        // index is used, capped at the disk's row count.
        const int anchor = locate(disk, m_snapshot.record(beforeRow), beforeRow);
        position = anchor >= 0 ? anchor : qMin(beforeRow, disk.rowCount());
    }
    BlockEditor editor(disk, lock->fd(), m_displayName);
    editor.insert(position, record);
    commit(disk, editor, *lock);
    return position;
}

void ParadoxTable::remove(int row)
{
    checkWritable();
    checkRow(row);
    checkSecondaryIndexes({});
    const QByteArray old(m_snapshot.record(row), m_snapshot.header.recordSize());

    const auto lock = lockTable(TableLock::Write);
    TableSnapshot disk = readForWrite(*lock);
    // The record is looked for on disk by its bytes; if it is gone, RecordChanged is thrown and
    // nothing is removed.
    const int diskRow = locate(disk, old.constData(), row);
    if (diskRow < 0)
        throwChanged();
    BlockEditor editor(disk, lock->fd(), m_displayName);
    editor.remove(diskRow);
    commit(disk, editor, *lock);
}

void ParadoxTable::beginRun()
{
    // A nested beginRun is ignored and the descriptor already open is kept.
    if (m_runFile)
        return;
    m_nativePath = QFile::encodeName(m_path);
    // Opened read-only for a read-only table, otherwise for reading and writing, to serve the
    // run's writes.
    FileDescriptor fd(::open(m_nativePath.constData(), (m_readOnly ? O_RDONLY : O_RDWR) | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    // Without it each lock opens the file by its name, as outside a run.
    if (!fd || fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return;
    m_runFile = std::move(fd);
    m_runFileStatus = status;
    m_runWrote = false;
}

void ParadoxTable::endRun()
{
    m_runFile = FileDescriptor();
    // Without writes in the run, the snapshot's stamp still holds.
    if (!m_runWrote)
        return;
    m_runWrote = false;
    // The snapshot takes the file's stamp as it is after the run's writes, when the
    // header shows that nobody wrote since; otherwise the next look reads the file.
    try {
        const auto lock = lockTable(TableLock::Read);
        if (m_snapshot.stamp.sameInode(lock->status()) && headerAsRead(*lock)) {
            m_snapshot.identify(lock->status());
            return;
        }
    } catch (const Exception &) {
    }
    m_snapshot.markStale();
}
