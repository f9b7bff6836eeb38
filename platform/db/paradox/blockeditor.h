#pragma once

#include "tablesnapshot.h"

#include <QByteArray>
#include <QString>
#include <map>
#include <set>
#include <vector>

// Bytes to be written at one place of a file.
struct FileWrite {
    qint64 offset = 0;
    QByteArray bytes;
};

// Inserts and deletes records of a data file where they lie, as the file format has
// them: the records of the block they touch move within it, a full block is split into
// a block taken from the free list or added at the end of the file, and a block left
// empty goes back to the free list. The snapshot (read under the write lock) is changed
// in memory; writes() then gives the blocks and the header that carry the change.
class BlockEditor {
public:
    // 'fd' is the data file the snapshot was read from, for the links of its free blocks.
    BlockEditor(TableSnapshot &snapshot, int fd, const QString &displayName);

    // 'record' becomes row 'row' (0 to rowCount()).
    void insert(int row, const QByteArray &record);
    void remove(int row);

    // The header and the changed blocks, in file order; the header in the snapshot is
    // updated to match.
    std::vector<FileWrite> writes();

private:
    struct Position {
        size_t block; // index into the chain
        int first;    // the block's first row
    };
    // The block of the chain holding 'row' (the last block for row == rowCount()).
    Position find(int row) const;
    // A block for the chain: the first free one, or a new one at the end of the file.
    int takeBlock();
    void releaseBlock(int number);
    void touch(size_t chainIndex);

    TableSnapshot &m_snapshot;
    int m_fd;
    QString m_displayName;
    int m_fileBlocks;
    int m_firstFree;
    std::set<int> m_touched;    // blocks of the chain whose bytes or links changed
    std::map<int, int> m_freed; // blocks freed, with the free block that follows each
};
