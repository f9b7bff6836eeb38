/*
 * Builds the primary index of a keyed Paradox table and checks an existing one against the table.
 * build takes one entry per non-empty data block and groups the entries into index blocks, level
 * by level, until a single root block holds a level. It numbers the blocks from the root down and
 * writes them after a 0x800-byte header. disagreement walks an existing index from its root with
 * IndexWalk, which checks each upper entry against the block below it. It then compares the leaf
 * entries, in order, with the entries the table's blocks call for. Both sides cap a block's count
 * at 0x7FFF, so the capped counts compare alike.
 */
#include "primaryindex.h"

#include "base/exception.h"
#include "paradoxformat.h"

#include <QFileInfo>

#include <QCoreApplication>
#include <algorithm>
#include <set>
#include <vector>

using namespace paradox;

namespace primaryindex {

namespace {

constexpr int IndexHeaderSize = 0x800;
constexpr int EntryExtra = 6; // block number, record count and an unused word

struct Entry {
    const char *key;
    int block;
    qint64 records;
};

// The key bytes come first, then three big-endian words with the top bit flipped, in the order the
// walk reads them back. A count above 0x7FFF is stored as 0x7FFF, so its top bit is clear before
// the flip. The unused word 0x8000 reads back as zero.
void writeEntry(char *out, const Entry &e, int keySize)
{
    memcpy(out, e.key, size_t(keySize));
    putBe(out + keySize, 2, quint16(e.block) ^ 0x8000u);
    putBe(out + keySize + 2, 2, quint16(std::min<qint64>(e.records, 0x7FFF)) ^ 0x8000u);
    putBe(out + keySize + 4, 2, 0x8000u);
}

struct Listed {
    QByteArray key;
    int block;
    int records;
};

// Reads the tree of an index file from its root down, checking each level's counts and
// keys against the level below; the lowest level's entries go to 'leaves'.
class IndexWalk {
public:
    IndexWalk(const QByteArray &index, int keySize) : m_index(index), m_keySize(keySize) {}

    // Returns the first problem as a sentence, or empty. Zero levels is an empty index and is
    // accepted only with root 0. Otherwise the root is level 1, and blocks at level m_levels are
    // leaves. The block size is the byte at MaxTableSizeAt times 1024: 4 gives 4096.
    QString walk(std::vector<Listed> *leaves)
    {
        const char *h = m_index.constData();
        if (m_index.size() < CommonHeaderSize || h[FileTypeAt] != char(PrimaryIndex))
            return QCoreApplication::translate("ParadoxTable", "it is not a primary index");
        if (le16(h + RecordSizeAt) != m_keySize + EntryExtra)
            return QCoreApplication::translate("ParadoxTable", "its entries are not those of the table's key");
        m_headerSize = le16(h + HeaderSizeAt);
        m_blockSize = quint8(h[MaxTableSizeAt]) * 0x400;
        m_fileBlocks = le16(h + FileBlocksAt);
        m_levels = quint8(h[IndexLevelsAt]);
        const int root = le16(h + IndexRootAt);
        if (m_blockSize <= BlockHeaderSize || m_headerSize < CommonHeaderSize)
            return QCoreApplication::translate("ParadoxTable", "its header is damaged");
        if (m_levels == 0)
            return root == 0 ? QString() : QCoreApplication::translate("ParadoxTable", "its header is damaged");
        qint64 records = 0;
        QByteArray first;
        return walkBlock(root, 1, leaves, &records, &first);
    }

private:
    // m_seen turns a block listed twice, or a cycle, into an error instead of endless recursion.
    // The signed word at offset 4 is the byte offset of the last entry. With 16-byte entries, 32
    // means three entries, 0 means one, and a negative value means an empty block. On return,
    // '*records' sums the block's counts and '*firstKey' holds its first key, which the caller
    // checks.
    QString walkBlock(int number, int level, std::vector<Listed> *leaves, qint64 *records, QByteArray *firstKey)
    {
        if (number < 1 || number > m_fileBlocks || !m_seen.insert(number).second)
            return QCoreApplication::translate("ParadoxTable", "index block %1 is listed wrongly").arg(number);
        const qint64 at = m_headerSize + qint64(number - 1) * m_blockSize;
        if (at + m_blockSize > m_index.size())
            return QCoreApplication::translate("ParadoxTable", "index block %1 lies beyond the end of the file")
                .arg(number);
        const char *p = m_index.constData() + at;
        const int entrySize = m_keySize + EntryExtra;
        const int used = qint16(le16(p + 4));
        const int count = used < 0 ? 0 : used / entrySize + 1;
        if (used >= 0 && (used % entrySize != 0 || BlockHeaderSize + qint64(count) * entrySize > m_blockSize))
            return QCoreApplication::translate("ParadoxTable", "index block %1 is damaged").arg(number);
        *records = 0;
        for (int i = 0; i < count; ++i) {
            const char *e = p + BlockHeaderSize + qsizetype(i) * entrySize;
            const QByteArray key(e, m_keySize);
            const int block = int(be(e + m_keySize, 2) ^ 0x8000u);
            const int below = int(be(e + m_keySize + 2, 2) ^ 0x8000u);
            if (i == 0)
                *firstKey = key;
            // At the deepest level an entry names a data block, so it is collected rather than
            // followed.
            if (level == m_levels) {
                leaves->push_back({key, block, below});
            } else {
                qint64 counted = 0;
                QByteArray childKey;
                const QString wrong = walkBlock(block, level + 1, leaves, &counted, &childKey);
                if (!wrong.isEmpty())
                    return wrong;
                if (counted != below || childKey != key)
                    return QCoreApplication::translate(
                               "ParadoxTable", "index block %1 counts %2 records below an entry, which holds %3")
                        .arg(number)
                        .arg(below)
                        .arg(counted);
            }
            *records += below;
        }
        return {};
    }

    const QByteArray &m_index;
    int m_keySize;
    int m_headerSize = 0;
    int m_blockSize = 0;
    int m_fileBlocks = 0;
    int m_levels = 0;
    std::set<int> m_seen;
};

} // namespace

QString disagreement(const TableSnapshot &data, const QByteArray &index)
{
    const int keySize = data.header.keySize();
    std::vector<Listed> listed;
    const QString wrong = IndexWalk(index, keySize).walk(&listed);
    if (!wrong.isEmpty())
        return wrong;
    std::vector<Listed> expected;
    // 'row' advances by every block's count, so record(row) is the block's first record, whose
    // leading keySize bytes are its key. Empty blocks get no entry, as in build.
    int row = 0;
    for (const DataBlock &b : data.blocks) {
        if (b.count > 0)
            expected.push_back({QByteArray(data.record(row), keySize), b.number, std::min(b.count, 0x7FFF)});
        row += b.count;
    }
    // Entries are compared up to the shorter list, so a missing or extra block first shows where
    // the lists part. The length message comes only when everything before it agrees.
    for (size_t i = 0; i < std::min(listed.size(), expected.size()); ++i) {
        const Listed &l = listed[i];
        const Listed &e = expected[i];
        if (l.block != e.block)
            return QCoreApplication::translate("ParadoxTable",
                                               "its entry %1 names block %2, the table's block %3 comes there")
                .arg(i + 1)
                .arg(l.block)
                .arg(e.block);
        if (l.records != e.records)
            return QCoreApplication::translate("ParadoxTable", "block %1 holds %2 records, the index counts %3")
                .arg(e.block)
                .arg(e.records)
                .arg(l.records);
        if (l.key != e.key)
            return QCoreApplication::translate("ParadoxTable", "block %1 begins with another key than the index says")
                .arg(e.block);
    }
    if (listed.size() != expected.size())
        return QCoreApplication::translate("ParadoxTable", "it lists %1 blocks, the table has %2")
            .arg(listed.size())
            .arg(expected.size());
    return {};
}

// An empty table gives a header with no blocks, no levels and root 0.
QByteArray build(const TableSnapshot &data, const QByteArray &previous, const QString &indexFileName)
{
    const TableHeader &table = data.header;
    const int keyFields = table.keyFields();
    const int keySize = table.keySize();
    const int blockSize = table.blockSize();
    // With fewer than two entries per block, a level would never shrink to one root block.
    if ((blockSize - BlockHeaderSize) / (keySize + EntryExtra) < 2)
        throw EDatabaseError(
            QCoreApplication::translate("ParadoxTable", "The key of '%1' is too long for an index").arg(indexFileName));

    std::vector<Entry> entries;
    int row = 0;
    for (const DataBlock &b : data.blocks) {
        if (b.count > 0)
            entries.push_back({data.record(row), b.number, b.count});
        row += b.count;
    }

    // Levels from the bottom (one entry per data block) up to the one that fits in a
    // single block, the root. Blocks are numbered from the root down, level by level, and
    // chained in that order.
    const int entrySize = keySize + EntryExtra;
    const int perBlock = (blockSize - BlockHeaderSize) / entrySize;
    std::vector<std::vector<Entry>> levels;
    std::vector<int> blockCounts;
    if (!entries.empty())
        levels.push_back(entries);
    // Each pass groups the top level into blocks of perBlock entries. Each group becomes one entry
    // above, carrying the group's first key and the sum of its counts. With 100 entries per block
    // and 250 data blocks, the passes give 3 blocks, then 3 entries in 1 block.
    while (!levels.empty()) {
        const std::vector<Entry> &level = levels.back();
        const int blocks = int((level.size() + size_t(perBlock) - 1) / size_t(perBlock));
        blockCounts.push_back(blocks);
        if (blocks == 1)
            break;
        std::vector<Entry> above;
        for (int b = 0; b < blocks; ++b) {
            const size_t first = size_t(b) * size_t(perBlock);
            const size_t n = std::min(size_t(perBlock), level.size() - first);
            qint64 below = 0;
            for (size_t i = 0; i < n; ++i)
                below += level[first + i].records;
            above.push_back({level[first].key, 0, below});
        }
        levels.push_back(above);
    }
    const int levelCount = int(levels.size());
    std::vector<int> firstNumber(size_t(levelCount), 1);
    // In that example the root starts at block 1, and the level of data-block entries starts at 1
    // + 1 = 2, taking blocks 2 to 4.
    for (int k = levelCount - 2; k >= 0; --k)
        firstNumber[size_t(k)] = firstNumber[size_t(k) + 1] + blockCounts[size_t(k) + 1];
    // Entry i of level k stands for block i of level k-1, so the root's entries name blocks 2, 3
    // and 4. Entries of the data level keep the data block numbers.
    for (int k = 1; k < levelCount; ++k)
        for (size_t i = 0; i < levels[size_t(k)].size(); ++i)
            levels[size_t(k)][i].block = firstNumber[size_t(k) - 1] + int(i);
    int fileBlocks = 0;
    int numEntries = 0;
    for (int k = 0; k < levelCount; ++k) {
        fileBlocks += blockCounts[size_t(k)];
        numEntries += int(levels[size_t(k)].size());
    }
    // The header's block fields are 16 bits wide.
    if (fileBlocks > 0xFFFF)
        throw EDatabaseError(
            QCoreApplication::translate("ParadoxTable", "The index '%1' is too large").arg(indexFileName));
    const int root = fileBlocks > 0 ? 1 : 0;

    QByteArray blocks(qsizetype(fileBlocks) * blockSize, '\0');
    // Every block written holds at least one entry, so the last-entry offset (n-1)*entrySize is
    // never negative. The chain ends with 0 after the last block and before the first.
    for (int k = levelCount - 1; k >= 0; --k) {
        const std::vector<Entry> &level = levels[size_t(k)];
        for (int b = 0; b < blockCounts[size_t(k)]; ++b) {
            const int number = firstNumber[size_t(k)] + b;
            char *p = blocks.data() + qsizetype(number - 1) * blockSize;
            const size_t first = size_t(b) * size_t(perBlock);
            const size_t n = std::min(size_t(perBlock), level.size() - first);
            putLe16(p, quint16(number < fileBlocks ? number + 1 : 0));
            putLe16(p + 2, quint16(number - 1));
            putLe16(p + 4, quint16(qint16((int(n) - 1) * entrySize)));
            for (size_t i = 0; i < n; ++i)
                writeEntry(p + BlockHeaderSize + i * size_t(entrySize), level[first + i], keySize);
        }
    }

    // The name is cut one byte short of its room, so the zero-filled header always ends it with a
    // zero.
    const int nameLength = table.version() >= FileVersion7 ? 261 : 79;
    QByteArray header(IndexHeaderSize, '\0');
    char *h = header.data();
    const char *t = table.bytes().constData();
    putLe16(h + RecordSizeAt, quint16(keySize + EntryExtra));
    putLe16(h + HeaderSizeAt, IndexHeaderSize);
    h[FileTypeAt] = char(PrimaryIndex);
    h[MaxTableSizeAt] = t[MaxTableSizeAt];
    // The record count covers the entries of all levels: 250 + 3 = 253 in the example.
    putLe32(h + NumRecordsAt, quint32(numEntries));
    putLe16(h + NextBlockAt, quint16(fileBlocks));
    putLe16(h + FileBlocksAt, quint16(fileBlocks));
    putLe16(h + FirstBlockAt, quint16(fileBlocks > 0 ? 1 : 0));
    putLe16(h + LastBlockAt, quint16(fileBlocks));
    putLe16(h + Unknown12At, quint16(table.unknown12() + 1));
    putLe16(h + IndexRootAt, quint16(root));
    h[IndexLevelsAt] = char(levelCount);
    putLe16(h + NumFieldsAt, quint16(keyFields));
    h[SortOrderAt] = t[SortOrderAt];
    // Other programs tell a changed index by these counters.
    const bool hasPrevious = previous.size() >= CommonHeaderSize && previous.at(FileTypeAt) == PrimaryIndex;
    // Each counter steps through 1..255, skipping 0: 7 becomes 8 and 255 becomes 1. Without a
    // readable previous primary index, all three counters start at 1.
    const auto advanced = [&](int at) { return char(hasPrevious ? quint8(previous.at(at)) % 255 + 1 : 1); };
    h[IndexChangeAt] = advanced(IndexChangeAt);
    h[ChangeCount1At] = advanced(ChangeCount1At);
    h[ChangeCount2At] = advanced(ChangeCount2At);
    h[FileVersionAt] = t[FileVersionAt];
    putLe16(h + MaxBlocksAt, quint16(fileBlocks));
    putLe16(h + RealHeaderSizeAt, quint16(CommonHeaderSize + keyFields * 2 + 4 + nameLength));
    // The table's header begins its two-byte field descriptors at ExtendedHeaderSize past version
    // 4. The first keyFields descriptors are copied.
    const int fieldInfoAt = table.version() > 4 ? ExtendedHeaderSize : CommonHeaderSize;
    memcpy(h + CommonHeaderSize, t + fieldInfoAt, size_t(keyFields * 2));
    const QByteArray name = QFileInfo(indexFileName).fileName().toLatin1().left(nameLength - 1);
    memcpy(h + CommonHeaderSize + keyFields * 2 + 4, name.constData(), size_t(name.size()));
    // Block n starts at 0x800 + (n-1) × blockSize, matching how the walk locates it.
    return header + blocks;
}

} // namespace primaryindex
