#pragma once

#include "base/filestamp.h"
#include "tableheader.h"

#include <QByteArray>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

// A data block of the chain: its number in the file (from 1) and the records it holds.
struct DataBlock {
    int number = 0;
    int count = 0;
};

// The records of a data file at one moment, in table order (the order of the block
// chain, which is key order in a keyed table), with where each lies in the file.
struct TableSnapshot {
    TableHeader header;
    QByteArray records;            // rowCount() records of header.recordSize() bytes
    std::vector<quint32> offsets;  // file offset of each record
    std::vector<DataBlock> blocks; // the block chain, in table order
    // The file as it was when it was read.
    FileStamp stamp;

    void identify(const struct stat &status) { stamp = FileStamp(status); }
    // The file read, not replaced since.
    bool isFile(const struct stat &status) const { return stamp.sameFile(FileStamp(status)); }
    // The file read, with the size and modification time it had then.
    bool sameSizeAndTime(const struct stat &status) const { return stamp.unchanged(FileStamp(status)); }
    // Known to differ from the file: isFile() is false until identify() is called again.
    void markStale() { stamp = FileStamp(); }

    int rowCount() const { return int(offsets.size()); }
    const char *record(int row) const { return records.constData() + qsizetype(row) * header.recordSize(); }

    // Reads the open data file 'fd'. Throws EDatabaseError naming 'displayName' when it is
    // not a data file, is encrypted or damaged: no count in the file is trusted, and a
    // header whose counts or block links disagree with the blocks is refused. A last
    // block cut short is read when every record it counts is present.
    static TableSnapshot read(int fd, const QString &displayName);

    // The snapshot of a file written by image() from these records.
    static TableSnapshot fromRecords(const TableHeader &header, QByteArray records);

    // The file offsets of the records, from the block chain.
    void placeRecords();

    // The whole file for this header and records, packed densely in blocks; the header's
    // counts are set to match.
    static QByteArray image(TableHeader &header, const QByteArray &records);
};
