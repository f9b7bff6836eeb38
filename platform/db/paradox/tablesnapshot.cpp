#include "tablesnapshot.h"

#include "base/exception.h"
#include "paradoxformat.h"
#include "tablelock.h"

#include <sys/stat.h>

#include <algorithm>

using namespace paradox;

namespace {

// Blocks read in one call while the chain runs through consecutive blocks.
constexpr int BlocksPerRead = 64;

[[noreturn]] void damaged(const QString &displayName, const QString &why)
{
    throw EDatabaseError(QStringLiteral("Table '%1' is damaged: %2").arg(displayName, why));
}

} // namespace

TableSnapshot TableSnapshot::read(int fd, const QString &displayName)
{
    struct stat st {};
    if (fstat(fd, &st) != 0)
        throw EDatabaseError(QStringLiteral("Cannot read table '%1'").arg(displayName));
    if (!S_ISREG(st.st_mode))
        throw EDatabaseError(QStringLiteral("'%1' is not a Paradox data file").arg(displayName));
    const qint64 fileSize = st.st_size;

    QByteArray head(int(std::min<qint64>(fileSize, 0x10000)), Qt::Uninitialized);
    fileio::readAt(fd, 0, head.data(), head.size(), displayName);

    TableSnapshot s;
    s.identify(st);
    s.header = TableHeader::parse(head, fileSize, displayName);
    const TableHeader &h = s.header;
    const int recordSize = h.recordSize();
    const int blockSize = h.blockSize();
    const qint64 present = (fileSize - h.headerSize()) / blockSize;
    const int capacity = h.recordsPerBlock();

    if (h.fileBlocks() > present)
        damaged(displayName, QStringLiteral("the file is truncated"));
    if (h.numRecords() < 0 || qint64(h.numRecords()) > present * capacity)
        damaged(displayName, QStringLiteral("bad record count"));

    s.records.reserve(qsizetype(h.numRecords()) * recordSize);
    s.offsets.reserve(size_t(h.numRecords()));
    std::vector<bool> visited(size_t(present) + 1, false);
    QByteArray chunk;
    qint64 chunkFirst = 0;
    qint64 chunkBlocks = 0;
    for (qint64 block = h.firstBlock(); block != 0;) {
        if (block > present)
            damaged(displayName, QStringLiteral("a block lies beyond the end of the file"));
        if (visited[size_t(block)])
            damaged(displayName, QStringLiteral("the block chain has a loop"));
        visited[size_t(block)] = true;
        if (block < chunkFirst || block >= chunkFirst + chunkBlocks) {
            chunkFirst = block;
            chunkBlocks = std::min<qint64>(BlocksPerRead, present - block + 1);
            chunk.resize(qsizetype(chunkBlocks) * blockSize);
            fileio::readAt(fd, h.headerSize() + (block - 1) * blockSize, chunk.data(), chunk.size(),
                           displayName);
        }
        const char *b = chunk.constData() + (block - chunkFirst) * blockSize;
        const int addDataSize = qint16(le16(b + 4));
        const int count = addDataSize < 0 ? 0 : addDataSize / recordSize + 1;
        if (count > capacity)
            damaged(displayName, QStringLiteral("a block holds more records than fit in it"));
        const qint64 blockStart = h.headerSize() + (block - 1) * blockSize;
        s.records.append(b + BlockHeaderSize, qsizetype(count) * recordSize);
        for (int i = 0; i < count; ++i)
            s.offsets.push_back(quint32(blockStart + BlockHeaderSize + qint64(i) * recordSize));
        block = le16(b);
    }
    return s;
}

TableSnapshot TableSnapshot::fromRecords(const TableHeader &header, QByteArray records)
{
    TableSnapshot s;
    s.header = header;
    s.records = std::move(records);
    const int count = int(s.records.size() / header.recordSize());
    const int perBlock = header.recordsPerBlock();
    s.offsets.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        s.offsets.push_back(quint32(header.headerSize() + qint64(i / perBlock) * header.blockSize()
                                    + BlockHeaderSize + qint64(i % perBlock) * header.recordSize()));
    return s;
}

void TableSnapshot::identify(const struct stat &status)
{
    device = status.st_dev;
    inode = status.st_ino;
    changeTime = qint64(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec;
}

bool TableSnapshot::isFile(const struct stat &status) const
{
    return status.st_dev == device && status.st_ino == inode
        && qint64(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec == changeTime;
}

QByteArray TableSnapshot::image(TableHeader &header, const QByteArray &records)
{
    const int recordSize = header.recordSize();
    const int blockSize = header.blockSize();
    const int perBlock = header.recordsPerBlock();
    const qint64 count = records.size() / recordSize;
    const qint64 blocks = (count + perBlock - 1) / perBlock;
    if (blocks > 0xFFFF)
        throw EDatabaseError(QStringLiteral("The table is full"));
    header.setLayout(int(count), int(blocks));

    QByteArray file(header.headerSize() + qsizetype(blocks) * blockSize, '\0');
    memcpy(file.data(), header.bytes().constData(), size_t(header.headerSize()));
    for (qint64 b = 0; b < blocks; ++b) {
        char *block = file.data() + header.headerSize() + b * blockSize;
        const qint64 first = b * perBlock;
        const qint64 n = std::min<qint64>(perBlock, count - first);
        putLe16(block, quint16(b + 1 < blocks ? b + 2 : 0));
        putLe16(block + 2, quint16(b));
        putLe16(block + 4, quint16(qint16((n - 1) * recordSize)));
        memcpy(block + BlockHeaderSize, records.constData() + first * recordSize, size_t(n * recordSize));
    }
    return file;
}
