/*
 * Keeps a table's record bytes and its chain of data blocks in step while rows are inserted and
 * removed, then turns the change into file writes. Each edit changes the snapshot's records and
 * block counts in memory. It marks in m_touched the chain blocks whose contents or links changed.
 * It takes blocks from, or returns them to, a free list held in m_firstFree and m_freed. writes()
 * is called after the edits and builds every touched block, every freed block and the header from
 * that state.
 */
#include "blockeditor.h"

#include "base/exception.h"
#include "paradoxformat.h"
#include "tablelock.h"

#include <QScopeGuard>

#include <QCoreApplication>
#include <algorithm>

using namespace paradox;

// The block count and the head of the free list start from the header; takeBlock and releaseBlock
// change only these copies until writes() stores them back.
BlockEditor::BlockEditor(TableSnapshot &snapshot, int fd, const QString &displayName)
    : m_snapshot(snapshot), m_fd(fd), m_displayName(displayName), m_fileBlocks(snapshot.header.fileBlocks()),
      m_firstFree(snapshot.header.firstFreeBlock())
{}

BlockEditor::Position BlockEditor::find(int row) const
{
    // Walks the chain summing counts. Example: counts 4, 4, 2 and row 9 give block 2 with first
    // row 8. Row 10, one past the end, also lands in block 2 because it is the last.
    int first = 0;
    const std::vector<DataBlock> &blocks = m_snapshot.blocks;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (row < first + blocks[i].count || i + 1 == blocks.size())
            return {i, first};
        first += blocks[i].count;
    }
    // Only reached with an empty chain.
    return {0, 0};
}

int BlockEditor::takeBlock()
{
    // Blocks released during this edit come first: the head is the last one released, and its
    // recorded follower becomes the new head.
    const auto freedHere = m_freed.find(m_firstFree);
    if (freedHere != m_freed.end()) {
        const int number = m_firstFree;
        m_firstFree = freedHere->second;
        m_freed.erase(freedHere);
        return number;
    }
    // A free block is used when it is one: inside the file, not in the chain, empty.
    // A free list that says otherwise is left alone and the file grows instead.
    if (m_firstFree > 0 && m_firstFree <= m_fileBlocks) {
        const int number = m_firstFree;
        const bool inChain = std::any_of(m_snapshot.blocks.begin(), m_snapshot.blocks.end(),
                                         [number](const DataBlock &b) { return b.number == number; });
        // A block's header holds the next link at byte 0 and, at byte 4, the offset of its last
        // record; a negative offset marks the block empty.
        char head[BlockHeaderSize];
        fileio::readAt(m_fd, m_snapshot.header.headerSize() + qint64(number - 1) * m_snapshot.header.blockSize(), head,
                       BlockHeaderSize, m_displayName);
        if (!inChain && qint16(le16(head + 4)) < 0) {
            // The free block's next link becomes the head; a link beyond the end of the file ends
            // the list.
            m_firstFree = le16(head);
            if (m_firstFree > m_fileBlocks)
                m_firstFree = 0;
            return number;
        }
    }
    // The file grows by one block. Links are 16 bits wide, so 0xFFFF is the last block number that
    // can be stored.
    m_firstFree = 0;
    if (m_fileBlocks >= 0xFFFF)
        throw EDatabaseError(QCoreApplication::translate("ParadoxTable", "Table '%1' is full").arg(m_displayName));
    return ++m_fileBlocks;
}

void BlockEditor::releaseBlock(int number)
{
    // Freed blocks are chained in memory in front of the current head; nothing touches the file
    // until writes().
    m_freed[number] = m_firstFree;
    m_firstFree = number;
}

void BlockEditor::touch(size_t chainIndex)
{
    // Indexes past the end of the chain are ignored, so callers may touch a neighbour that does
    // not exist.
    if (chainIndex < m_snapshot.blocks.size())
        m_touched.insert(m_snapshot.blocks[chainIndex].number);
}

void BlockEditor::insert(int row, const QByteArray &record)
{
    const int recordSize = m_snapshot.header.recordSize();
    const int capacity = m_snapshot.header.recordsPerBlock();
    std::vector<DataBlock> &blocks = m_snapshot.blocks;
    // Records are kept contiguous in chain order, so a row's byte offset is the row times the
    // record size.
    m_snapshot.records.insert(qsizetype(row) * recordSize, record);
    // placeRecords runs on every exit, including when takeBlock throws because the table is full.
    const auto placed = qScopeGuard([this] { m_snapshot.placeRecords(); });
    if (blocks.empty()) {
        blocks.push_back({takeBlock(), 1});
        touch(0);
        return;
    }
    Position at = find(row);
    // At the boundary of two blocks the record may end the earlier one instead.
    if (row == at.first && at.block > 0 && blocks[at.block - 1].count < capacity) {
        // Example with capacity 4: counts 3 and 4 and row 3 find block 1 at first row 3. Block 0
        // has room, so it takes the record and its count becomes 4.
        --at.block;
        at.first -= blocks[at.block].count;
    }
    DataBlock &target = blocks[at.block];
    if (target.count < capacity) {
        ++target.count;
        touch(at.block);
        return;
    }
    // A full block is split: records appended at the end of the table start a new block
    // of their own, so that a table filled in order stays packed; otherwise the records
    // are shared half and half.
    const int total = target.count + 1;
    // Appending means the row is one past the last record of the last block. Example with capacity
    // 10 and a full block: appending keeps 10 and the new block gets 1, while an insert inside
    // keeps 11 / 2 = 5 and the new block gets 6.
    const bool appending = at.block + 1 == blocks.size() && row == at.first + target.count;
    const int keep = appending ? capacity : total / 2;
    const DataBlock added{takeBlock(), total - keep};
    blocks[at.block].count = keep;
    // The new block follows the split one in the chain, so every later block moves up one index.
    blocks.insert(blocks.begin() + qsizetype(at.block) + 1, added);
    touch(at.block);
    touch(at.block + 1);
    touch(at.block + 2); // its back link
}

void BlockEditor::remove(int row)
{
    const int recordSize = m_snapshot.header.recordSize();
    std::vector<DataBlock> &blocks = m_snapshot.blocks;
    const Position at = find(row);
    const auto placed = qScopeGuard([this] { m_snapshot.placeRecords(); });
    m_snapshot.records.remove(qsizetype(row) * recordSize, recordSize);
    if (--blocks[at.block].count > 0) {
        touch(at.block);
        return;
    }
    const int number = blocks[at.block].number;
    // An emptied block leaves the chain and is later written as a free block, not a chain block.
    m_touched.erase(number);
    releaseBlock(number);
    blocks.erase(blocks.begin() + qsizetype(at.block));
    // The previous block's next link changes, and so does the back link of the following block,
    // which now has the same index.
    if (at.block > 0)
        touch(at.block - 1);
    touch(at.block);
}

std::vector<FileWrite> BlockEditor::writes()
{
    TableHeader &header = m_snapshot.header;
    const int recordSize = header.recordSize();
    const int blockSize = header.blockSize();
    const std::vector<DataBlock> &blocks = m_snapshot.blocks;
    const auto blockOffset = [&](int number) { return header.headerSize() + qint64(number - 1) * blockSize; };

    // The first row and chain position of each block, by block number, so that touched blocks can
    // be laid out from their numbers.
    std::map<int, int> firstRow;
    std::map<int, size_t> chainIndex;
    int rows = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        firstRow[blocks[i].number] = rows;
        chainIndex[blocks[i].number] = i;
        rows += blocks[i].count;
    }

    std::vector<FileWrite> out;
    for (const int number : m_touched) {
        const auto found = chainIndex.find(number);
        if (found == chainIndex.end())
            continue;
        const size_t i = found->second;
        QByteArray block(blockSize, '\0');
        // Next link, then previous link (0 at either end of the chain), then the offset of the
        // last record: count 3 with 20-byte records gives 40.
        putLe16(block.data(), quint16(i + 1 < blocks.size() ? blocks[i + 1].number : 0));
        putLe16(block.data() + 2, quint16(i > 0 ? blocks[i - 1].number : 0));
        putLe16(block.data() + 4, quint16(qint16((blocks[i].count - 1) * recordSize)));
        // The block's records are copied from the snapshot starting at its first row; the rest of
        // the block stays zero.
        memcpy(block.data() + BlockHeaderSize, m_snapshot.record(firstRow[number]),
               size_t(blocks[i].count) * size_t(recordSize));
        out.push_back({blockOffset(number), block});
    }
    // Each freed block that is not back in the chain is written empty: its next free link, no back
    // link, and -recordSize at byte 4, the mark takeBlock checks.
    for (const auto &[number, nextFree] : m_freed) {
        if (chainIndex.count(number))
            continue;
        QByteArray block(blockSize, '\0');
        putLe16(block.data(), quint16(nextFree));
        putLe16(block.data() + 4, quint16(qint16(-recordSize)));
        out.push_back({blockOffset(number), block});
    }
    // Sorting by offset puts the blocks in file order.
    std::sort(out.begin(), out.end(), [](const FileWrite &a, const FileWrite &b) { return a.offset < b.offset; });

    // Row count, blocks in use, blocks in the file, first and last block of the chain (0 for an
    // empty chain) and the head of the free list.
    header.setBlocks(rows, int(blocks.size()), m_fileBlocks, blocks.empty() ? 0 : blocks.front().number,
                     blocks.empty() ? 0 : blocks.back().number, m_firstFree);
    // The header goes first, at offset 0.
    out.insert(out.begin(), FileWrite{0, header.bytes()});
    return out;
}
