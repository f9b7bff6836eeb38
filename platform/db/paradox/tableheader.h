#pragma once

#include "data/fielddef.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// One field as the records hold it.
struct TableField {
    FieldDef def;       // def.size: bytes in the record (17 for BCD)
    int headerSize = 0; // the size byte of the header (digits after the point for BCD)
    int offset = 0;     // first byte of the field in the record
};

// The header of a Paradox data file (.DB): its raw bytes, kept so that a write changes
// only the bytes that must change, and what they say.
class TableHeader {
public:
    // Parses 'head', the first bytes of a data file of 'fileSize' bytes (at least its
    // header, when the file is that long). Nothing is trusted: every count and size is
    // checked against the file. Throws EDatabaseError naming 'fileName'.
    static TableHeader parse(const QByteArray &head, qint64 fileSize, const QString &fileName);

    // The header of a new, empty Paradox 7 table.
    static TableHeader create(const QVector<FieldDef> &fields, int keyFields, int codePage, const QString &tableName);

    const QByteArray &bytes() const { return m_bytes; }
    int headerSize() const { return int(m_bytes.size()); }
    int recordSize() const { return m_recordSize; }
    int blockSize() const { return m_blockSize; }
    int fileType() const { return m_fileType; }
    bool keyed() const { return m_keyFields > 0; }
    int keyFields() const { return m_keyFields; }
    int keySize() const; // bytes of the key fields, which lead the record
    int version() const { return m_version; }
    int codePage() const { return m_codePage; }
    int numRecords() const;
    int firstBlock() const;
    int fileBlocks() const;
    int lastBlock() const;
    int firstFreeBlock() const;
    qint32 autoInc() const;
    const QVector<TableField> &fields() const { return m_fields; }
    int recordsPerBlock() const { return (m_blockSize - 6) / m_recordSize; }
    int sortOrder() const { return quint8(m_bytes.at(0x29)); }
    int unknown12() const;

    // The same record layout: fields (names, types, sizes), key, record and block size.
    bool sameStructure(const TableHeader &other) const;

    // Header changes of a write: the counters other programs look at to see that the
    // table changed, and the time of the change (Paradox 4 and later).
    void markChanged();
    // The record and block counts of a table whose records fill 'blocks' blocks densely.
    void setLayout(int records, int blocks);
    // The counts and links of a table whose chain of 'used' blocks runs from 'first' to
    // 'last' among 'fileBlocks' blocks, the unused ones listed from 'firstFree'.
    void setBlocks(int records, int used, int fileBlocks, int first, int last, int firstFree);
    void setAutoInc(qint32 value);
    // Takes 'length' bytes at 'at' as they are now on disk (counters other programs
    // advanced); the structure they describe must be the same.
    void overwrite(int at, const char *data, int length);

private:
    QByteArray m_bytes;
    int m_recordSize = 0;
    int m_blockSize = 0;
    int m_fileType = 0;
    int m_keyFields = 0;
    int m_version = 0;
    int m_codePage = 437;
    QVector<TableField> m_fields;
};
