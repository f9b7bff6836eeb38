#pragma once

#include "base/filedescriptor.h"
#include "data/recordstore.h"
#include "journal.h"
#include "tablelock.h"
#include "tablesnapshot.h"

#include <QStringList>
#include <ctime>
#include <memory>

class BlobFile;
class BlockEditor;
class CodePage;

// RecordStore on a Paradox data file. The snapshot keeps the raw record bytes in one
// buffer and decodes a field only when it is asked for. Writes take the table's
// exclusive lock, check that the file still has the structure it was opened with and
// compare the record on disk with the snapshot first. An update that leaves the record
// where it is rewrites that record alone; a write that moves records (insert, delete, a
// changed key) changes the blocks it touches where they are and rewrites the primary
// index in place, under a rollback journal, so that an interrupted write leaves the old
// table or the new one, and every program that has the files open sees the change.
class ParadoxTable : public RecordStore {
public:
    // 'path' names an existing file; 'displayName' is what messages call it.
    ParadoxTable(const QString &path, const QString &displayName);
    ~ParadoxTable() override;

    QString fileName() const override { return m_displayName; }
    const QVector<FieldDef> &fields() const override { return m_fields; }
    int fieldIndex(const QString &name) const override;
    bool isReadOnly() const override { return m_readOnly; }

    void refresh() override;
    qint64 readCount() const override { return m_reads; }
    int reread(int row, bool *reloaded) override;
    int rowCount() const override { return m_snapshot.rowCount(); }
    QVariant value(int row, int field) const override;
    QString displayText(int row, int field) const override;

    RowPredicate numberEquals(int field, qint64 value) const override;
    RowPredicate textMatches(int field, const QString &text, bool prefix) const override;

    int update(int row, const Record &values) override;
    int insert(int beforeRow, const Record &values) override;
    void remove(int row) override;
    void beginRun() override;
    void endRun() override;

    // The table's primary index, or empty when it has none.
    QString indexFile() const;
    // Writes the primary index anew from the table when it disagrees with the table;
    // true when it did. Throws EDatabaseError when the index cannot be written.
    bool rebuildStaleIndex();

private:
    void adopt(TableSnapshot snapshot);
    void checkRow(int row) const;
    void checkField(int field) const;
    void checkWritable() const;
    // The record bytes 'values' give, starting from 'base' (a record or all zeros).
    QByteArray encodeRecord(const Record &values, const char *base) const;
    // The row of 'record' in 'snapshot', looked up near 'hint'; -1 when it is not there.
    int locate(const TableSnapshot &snapshot, const char *record, int hint) const;
    // The row a key would take in a keyed snapshot; 'duplicate' tells that it is taken.
    int keyPosition(const TableSnapshot &snapshot, const char *record, bool *duplicate) const;
    // Refuses a write that a secondary index of the table would have to follow.
    void checkSecondaryIndexes(const QVector<int> &changedFields) const;
    // The table locked in 'mode', after a change that a stopped writer left half-done
    // has been dealt with (rolled back, or set aside when another program wrote since).
    // A journal that cannot be dealt with here (something else in its place, a folder
    // that cannot be written) makes the table read-only, and the operator is told once.
    std::unique_ptr<TableLock> lockTable(TableLock::Mode mode) const;
    // Deals with a leftover journal under the write lock, telling the operator what was
    // left undone, and brings the index up to date when the table was left as it stands.
    void recoverJournal() const;
    // Makes the table read-only because of a journal that stays, and tells the operator
    // 'notice' the first time.
    void keepJournal(const QString &notice) const;
    // The index file open for writing; throws EDatabaseError naming it when it is a link
    // out of the folder or not a regular file.
    FileDescriptor openIndex(const QString &indexPath) const;
    // The index written anew under the write lock 'writer' when it disagrees with the
    // table's blocks; true when it did.
    bool rebuildStaleIndex(const TableLock &writer) const;
    // The file is the one read and its header (counts, links, change counters and time)
    // is the snapshot's: nobody wrote to it since. Under a lock without times (a run), the
    // file's identity, size and header tell.
    bool unchangedOnDisk(const TableLock &lock) const;
    // The locked file begins with the snapshot's header (its fixed part): counts, links,
    // change counters and time as read.
    bool headerAsRead(const TableLock &lock) const;
    // The locked file is the one the snapshot was read from, not replaced since.
    bool isSnapshotFile(const TableLock &lock) const;
    // Raises RecordChanged, and makes the next re-read read the file.
    [[noreturn]] void throwChanged();
    // Throws TableStructureChanged when 'disk' describes other records than the snapshot.
    void checkStructure(const TableHeader &disk) const;
    // The table as it is on disk now, under the write lock, with the structure opened.
    TableSnapshot readForWrite(const TableLock &lock) const;
    // Writes the blocks 'editor' changed in 'disk', and the primary index when the table
    // has one, under the journal, and makes the result the snapshot.
    void commit(TableSnapshot &disk, BlockEditor &editor, const TableLock &lock);
    // Makes durable an update that reached the file but not the disk.
    void syncPending();
    // The secondary index files beside the table, listed again only when the folder changed.
    QStringList secondaryIndexes() const;

    QString m_path;
    QString m_displayName;
    // The table held open through a run of writes (beginRun); each lock of the run is
    // taken on it, until the path names another file.
    mutable FileDescriptor m_runFile;
    struct stat m_runFileStatus {};
    QByteArray m_nativePath; // m_path in the file system's encoding
    bool m_runWrote = false; // a write of the run left the snapshot's stamp behind the file
    mutable bool m_readOnly = false;
    bool m_canRecover = false;          // the table and its folder can be written
    mutable bool m_journalKept = false; // the operator was told why a journal stays
    bool m_unsynced = false;            // the last update was written but not made durable
    TableSnapshot m_snapshot;
    qint64 m_reads = 0; // snapshots adopted
    QVector<FieldDef> m_fields;
    std::unique_ptr<CodePage> m_codePage;
    std::unique_ptr<BlobFile> m_blobs;
    mutable QStringList m_indexScan;
    mutable timespec m_indexScanTime{};
    mutable bool m_indexScanDated = false;
};
