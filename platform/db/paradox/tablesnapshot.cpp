/*
 * Loads a table into memory and builds table images. read() takes a locked descriptor, parses the
 * header and checks its counts and block links against the file size. It then follows the block
 * chain from the first block, copying each block's records into one contiguous buffer and noting
 * which block held how many. placeRecords() turns that block list into each record's byte offset
 * in the file. fromRecords() and image() work the other way: a dense block layout for a record
 * buffer, and a complete file image whose header counts match it.
 */
#include "tablesnapshot.h"

#include "base/exception.h"
#include "paradoxformat.h"
#include "tablelock.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <algorithm>

using namespace paradox;

namespace {

// Blocks read in one call while the chain runs through consecutive blocks.
constexpr int BlocksPerRead = 64;

// The records of a large register fill hundreds or thousands of pages, each met with a
// fault as it is first written, and a fault costs several microseconds on a virtual
// machine. The pages of the buffer are therefore made present in one call before the
// records are copied in, and where the system gives huge pages on request the part of
// the buffer that they can hold takes them. Either request is only advice: a system
// that does not know it leaves the buffer as it is.
void prepareForRecords(char *data, qsizetype size)
{
    constexpr quintptr Page = 4096;
    constexpr quintptr HugePage = 2 * 1024 * 1024;
    // Rounded inward to whole 2 MiB pages. For example, data at 0x1000 with size 5 MiB gives start
    // 0x200000 and end 0x400000, so 2 MiB is advised.
    const quintptr start = (quintptr(data) + HugePage - 1) & ~(HugePage - 1);
    const quintptr end = (quintptr(data) + quintptr(size)) & ~(HugePage - 1);
    if (end > start)
        madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);
    // Whole 4 KiB pages only, since madvise needs a page-aligned start. Both return values are
    // ignored, as the advice may be unknown.
    const quintptr first = (quintptr(data) + Page - 1) & ~(Page - 1);
    const quintptr last = (quintptr(data) + quintptr(size)) & ~(Page - 1);
    if (last > first)
        madvise(reinterpret_cast<void *>(first), last - first, MADV_POPULATE_WRITE);
}

[[noreturn]] void damaged(const QString &displayName, const QString &why)
{
    throw EDatabaseError(
        QCoreApplication::translate("ParadoxTable", "Table '%1' is damaged: %2").arg(displayName, why));
}

} // namespace

TableSnapshot TableSnapshot::read(int fd, const QString &displayName)
{
    struct stat st {};
    if (fstat(fd, &st) != 0)
        throw EDatabaseError(QCoreApplication::translate("ParadoxTable", "Cannot read table '%1'").arg(displayName));
    if (!S_ISREG(st.st_mode))
        throw EDatabaseError(
            QCoreApplication::translate("ParadoxTable", "'%1' is not a Paradox data file").arg(displayName));
    const qint64 fileSize = st.st_size;

    // Up to 64 KiB, the most a 16-bit header size can reach, or the whole file when it is shorter.
    QByteArray head(int(std::min<qint64>(fileSize, 0x10000)), Qt::Uninitialized);
    fileio::readAt(fd, 0, head.data(), head.size(), displayName);

    TableSnapshot s;
    s.identify(st);
    s.header = TableHeader::parse(head, fileSize, displayName);
    const TableHeader &h = s.header;
    const int recordSize = h.recordSize();
    const int blockSize = h.blockSize();
    // Blocks that are in the file, a last one cut short included.
    const qint64 present = (fileSize - h.headerSize() + blockSize - 1) / blockSize;
    const int capacity = h.recordsPerBlock();
    const int fileBlocks = h.fileBlocks();

    if (fileBlocks > present)
        damaged(displayName,
                QCoreApplication::translate("ParadoxTable",
                                            "the file is truncated (the header counts %1 blocks, the file holds %2)")
                    .arg(fileBlocks)
                    .arg(present));
    if (h.numRecords() < 0 || qint64(h.numRecords()) > qint64(fileBlocks) * capacity)
        damaged(displayName, QCoreApplication::translate(
                                 "ParadoxTable", "the header counts %1 records, more than its %2 blocks can hold")
                                 .arg(h.numRecords())
                                 .arg(fileBlocks));
    // An empty table has both the first and last block at 0, and a non-empty one has neither at 0.
    if ((h.firstBlock() == 0) != (h.lastBlock() == 0) || h.firstBlock() > fileBlocks || h.lastBlock() > fileBlocks)
        damaged(displayName, QCoreApplication::translate(
                                 "ParadoxTable", "the first block (%1) or last block (%2) lies outside the %3 blocks")
                                 .arg(h.firstBlock())
                                 .arg(h.lastBlock())
                                 .arg(fileBlocks));
    if (h.firstFreeBlock() > fileBlocks)
        damaged(displayName,
                QCoreApplication::translate("ParadoxTable", "the first free block (%1) lies outside the %2 blocks")
                    .arg(h.firstFreeBlock())
                    .arg(fileBlocks));

    s.records.reserve(qsizetype(h.numRecords()) * recordSize);
    prepareForRecords(s.records.data(), s.records.capacity());
    // Indexed by block number 1 to fileBlocks. A second visit means a loop, which would otherwise
    // make the walk endless.
    std::vector<bool> visited(size_t(fileBlocks) + 1, false);
    QByteArray chunk;
    qint64 chunkFirst = 0;
    qint64 chunkBlocks = 0;
    int last = 0;
    for (qint64 block = h.firstBlock(); block != 0;) {
        if (block > fileBlocks)
            damaged(displayName,
                    QCoreApplication::translate("ParadoxTable",
                                                "block %1 of the chain lies outside the %2 blocks the header counts")
                        .arg(block)
                        .arg(fileBlocks));
        if (visited[size_t(block)])
            damaged(displayName, QCoreApplication::translate("ParadoxTable", "the block chain has a loop"));
        visited[size_t(block)] = true;
        const qint64 blockStart = h.headerSize() + (block - 1) * blockSize;
        // Refills the buffer only when the chain leaves it, reading up to BlocksPerRead blocks at
        // once. The read is clipped at end of file, and the checks below catch a block cut short.
        if (block < chunkFirst || block >= chunkFirst + chunkBlocks) {
            chunkFirst = block;
            chunkBlocks = std::min<qint64>(BlocksPerRead, present - block + 1);
            chunk.resize(qsizetype(chunkBlocks) * blockSize);
            fileio::readAt(fd, blockStart, chunk.data(), std::min<qint64>(chunk.size(), fileSize - blockStart),
                           displayName);
        }
        if (blockStart + BlockHeaderSize > fileSize)
            damaged(displayName,
                    QCoreApplication::translate("ParadoxTable", "the file is truncated (block %1 is cut short)")
                        .arg(block));
        const char *b = chunk.constData() + (block - chunkFirst) * blockSize;
        const int addDataSize = qint16(le16(b + 4));
        // The stored value is (records - 1) * recordSize, and negative means empty. For example,
        // with 20-byte records a value of 40 means 3 records. image() writes the same encoding.
        const int count = addDataSize < 0 ? 0 : addDataSize / recordSize + 1;
        if (count > capacity)
            damaged(displayName,
                    QCoreApplication::translate("ParadoxTable", "a block holds more records than fit in it"));
        if (blockStart + BlockHeaderSize + qint64(count) * recordSize > fileSize)
            damaged(displayName,
                    QCoreApplication::translate("ParadoxTable", "the file is truncated (block %1 is cut short)")
                        .arg(block));
        s.records.append(b + BlockHeaderSize, qsizetype(count) * recordSize);
        // Kept in chain order, which placeRecords() follows to match the order of 'records'.
        s.blocks.push_back({int(block), count});
        last = int(block);
        // The next block's number is in the first two bytes, and 0 ends the chain.
        block = le16(b);
    }
    if (s.records.size() / recordSize != h.numRecords())
        damaged(displayName,
                QCoreApplication::translate("ParadoxTable", "the header counts %1 records, the blocks hold %2")
                    .arg(h.numRecords())
                    .arg(s.records.size() / recordSize));
    if (last != h.lastBlock())
        damaged(displayName, QCoreApplication::translate(
                                 "ParadoxTable", "the header names block %1 as the last, the chain ends at block %2")
                                 .arg(h.lastBlock())
                                 .arg(last));
    s.placeRecords();
    return s;
}

void TableSnapshot::placeRecords()
{
    const qint64 recordSize = header.recordSize();
    offsets.clear();
    offsets.reserve(size_t(records.size() / recordSize));
    for (const DataBlock &b : blocks) {
        // File offset of a block's first record. For example, block 3 with a 2048-byte header and
        // 4096-byte blocks starts at 2048 + 2 * 4096 + BlockHeaderSize, and its records follow at
        // recordSize steps.
        const qint64 start = header.headerSize() + qint64(b.number - 1) * header.blockSize() + BlockHeaderSize;
        for (int i = 0; i < b.count; ++i)
            offsets.push_back(quint32(start + i * recordSize));
    }
}

TableSnapshot TableSnapshot::fromRecords(const TableHeader &header, QByteArray records)
{
    TableSnapshot s;
    s.header = header;
    s.records = std::move(records);
    const int count = int(s.records.size() / header.recordSize());
    const int perBlock = header.recordsPerBlock();
    // Dense numbering from 1. For example, 250 records at 100 per block give blocks (1, 100), (2,
    // 100), (3, 50), the same layout image() writes.
    for (int first = 0; first < count; first += perBlock)
        s.blocks.push_back({first / perBlock + 1, std::min(perBlock, count - first)});
    s.placeRecords();
    return s;
}

QByteArray TableSnapshot::image(TableHeader &header, const QByteArray &records)
{
    const int recordSize = header.recordSize();
    const int blockSize = header.blockSize();
    const int perBlock = header.recordsPerBlock();
    const qint64 count = records.size() / recordSize;
    // Rounded up. An empty buffer gives 0 blocks and a file that is only the header.
    const qint64 blocks = (count + perBlock - 1) / perBlock;
    // Block numbers are 16-bit, so more than 0xFFFF blocks cannot be linked.
    if (blocks > 0xFFFF)
        throw EDatabaseError(QCoreApplication::translate("ParadoxTable", "The table is full"));
    // Updates the caller's header, whose bytes are then copied into the image, so the two agree.
    header.setLayout(int(count), int(blocks));

    QByteArray file(header.headerSize() + qsizetype(blocks) * blockSize, '\0');
    memcpy(file.data(), header.bytes().constData(), size_t(header.headerSize()));
    for (qint64 b = 0; b < blocks; ++b) {
        char *block = file.data() + header.headerSize() + b * blockSize;
        const qint64 first = b * perBlock;
        const qint64 n = std::min<qint64>(perBlock, count - first);
        // Each block links to the next one, and the last links to 0.
        putLe16(block, quint16(b + 1 < blocks ? b + 2 : 0));
        // Block b is numbered b + 1, so this holds the number of the block before it (0 for the
        // first).
        putLe16(block + 2, quint16(b));
        // The count encoding read() decodes: (records - 1) * recordSize.
        putLe16(block + 4, quint16(qint16((n - 1) * recordSize)));
        memcpy(block + BlockHeaderSize, records.constData() + first * recordSize, size_t(n * recordSize));
    }
    return file;
}
