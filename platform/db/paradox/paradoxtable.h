#pragma once

#include "data/recordstore.h"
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
    // has been rolled back.
    std::unique_ptr<TableLock> lockTable(TableLock::Mode mode) const;
    // The file is the one read and its header (counts, links, change counters and time)
    // is the snapshot's: nobody wrote to it since.
    bool unchangedOnDisk(const TableLock &lock) const;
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
    QString siblingFile(const QStringList &extensions) const;
    // The secondary index files beside the table, listed again only when the folder changed.
    QStringList secondaryIndexes() const;

    QString m_path;
    QString m_displayName;
    bool m_readOnly = false;
    bool m_unsynced = false; // the last update was written but not made durable
    TableSnapshot m_snapshot;
    qint64 m_reads = 0; // snapshots adopted
    QVector<FieldDef> m_fields;
    std::unique_ptr<CodePage> m_codePage;
    std::unique_ptr<BlobFile> m_blobs;
    mutable QStringList m_indexScan;
    mutable timespec m_indexScanTime{};
    mutable bool m_indexScanDated = false;
};
