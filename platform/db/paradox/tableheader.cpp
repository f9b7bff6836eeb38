/*
 * Reads and writes the header of a Paradox data file. parse() checks the leading bytes of a file
 * against its size, rejects encrypted or unsupported files, and builds the field list with each
 * field's byte offset in a record. create() lays out a fresh Paradox 7 header from field
 * definitions. Both keep the raw header bytes in m_bytes. The accessors and setters read and patch
 * counts, block links and counters in those bytes at fixed offsets, so a written header differs
 * from the one read only where something changed. Every failed check throws EDatabaseError.
 */
#include "tableheader.h"

#include "base/codepage.h"
#include "base/exception.h"
#include "paradoxformat.h"

#include <QCoreApplication>
#include <ctime>

using namespace paradox;

namespace {

// The language-driver name that closes the header and the sort-order byte that goes with
// it, for the code pages a new table may be written in.
struct LanguageDriver {
    int codePage;
    const char *name;
    quint8 sortOrder;
};
// The first entry doubles as the fallback of driverFor(), so its position matters.
constexpr LanguageDriver Drivers[] = {
    {437, "ascii", 0x00},
    {850, "intl850", 0x54},
    {866, "cyrr", 0xC0},
    {1252, "ANSIINTL", 0x62},
};

// Looks for an entry whose code page matches. With no match it returns the 437 entry, so create()
// then writes that driver name and sort byte while still encoding the names in the requested code
// page.
const LanguageDriver &driverFor(int codePage)
{
    for (const LanguageDriver &d : Drivers)
        if (d.codePage == codePage)
            return d;
    return Drivers[0];
}

// Marked noreturn so the checks below can call it in place of a throw with no fall-through path.
[[noreturn]] void damaged(const QString &fileName, const QString &why)
{
    throw EDatabaseError(QCoreApplication::translate("ParadoxTable", "Table '%1' is damaged: %2").arg(fileName, why));
}

// The bytes a field of this type takes in a record; 0 when 'size' is not a valid size.
int storedSize(FieldType type, int headerSize)
{
    // The size byte is validated by type. For example, Alpha with a size byte of 20 stores 20
    // bytes, while Short with a size byte of 4 gives 0 and is rejected by both parse() and
    // create(). For BCD, any size byte up to 32 maps to the fixed BcdStoredSize. The blob-like
    // types need at least BlobTrailerSize bytes.
    switch (type) {
    case FieldType::Alpha:
    case FieldType::Bytes:
        return headerSize >= 1 ? headerSize : 0;
    case FieldType::Short:
        return headerSize == 2 ? 2 : 0;
    case FieldType::Logical:
        return headerSize == 1 ? 1 : 0;
    case FieldType::Date:
    case FieldType::Long:
    case FieldType::Time:
    case FieldType::Autoinc:
        return headerSize == 4 ? 4 : 0;
    case FieldType::Currency:
    case FieldType::Number:
    case FieldType::Timestamp:
        return headerSize == 8 ? 8 : 0;
    case FieldType::BCD:
        return headerSize <= 32 ? BcdStoredSize : 0;
    case FieldType::Memo:
    case FieldType::Blob:
    case FieldType::FormattedMemo:
    case FieldType::Ole:
    case FieldType::Graphic:
        return headerSize >= BlobTrailerSize ? headerSize : 0;
    }
    // Reached only for a type the switch does not list, which is then treated as having a bad
    // size.
    return 0;
}

// The size byte a new table's header gives a field.
int headerSizeFor(const FieldDef &f)
{
    // Fixed-width types get their width. BCD gets 2, which storedSize() accepts as being at most
    // 32. Alpha, Bytes and the blob types take f.size as given, and create() checks that value
    // against 255 and storedSize().
    switch (f.type) {
    case FieldType::Short:
        return 2;
    case FieldType::Logical:
        return 1;
    case FieldType::Date:
    case FieldType::Long:
    case FieldType::Time:
    case FieldType::Autoinc:
        return 4;
    case FieldType::Currency:
    case FieldType::Number:
    case FieldType::Timestamp:
        return 8;
    case FieldType::BCD:
        return 2;
    default:
        return f.size;
    }
}

// The space reserved for the table name between the per-field blocks and the field names: 261
// bytes from FileVersion7 on, 79 before. parse() and create() must agree on it to find the names.
int tableNameLength(int version)
{
    return version >= FileVersion7 ? 261 : 79;
}

} // namespace

TableHeader TableHeader::parse(const QByteArray &head, qint64 fileSize, const QString &fileName)
{
    const QString notData =
        QCoreApplication::translate("ParadoxTable", "'%1' is not a Paradox data file").arg(fileName);
    // Both lengths are checked first so the fixed offsets read below stay inside 'head'.
    if (fileSize < CommonHeaderSize || head.size() < CommonHeaderSize)
        throw EDatabaseError(notData);
    const char *h = head.constData();

    TableHeader t;
    t.m_fileType = quint8(h[FileTypeAt]);
    // Only the keyed and unkeyed data types pass. Any other file type is reported as not a data
    // file, not as damaged.
    if (t.m_fileType != KeyedData && t.m_fileType != UnkeyedData)
        throw EDatabaseError(notData);
    t.m_version = quint8(h[FileVersionAt]);
    if (t.m_version < 3 || t.m_version > FileVersion7)
        throw EDatabaseError(notData);
    // Versions above 4 carry the extended header, so the field list starts after it.
    const bool extended = t.m_version > 4;
    const int fieldInfoAt = extended ? ExtendedHeaderSize : CommonHeaderSize;

    const int headerSize = le16(h + HeaderSizeAt);
    const int maxTableSize = quint8(h[MaxTableSizeAt]);
    t.m_recordSize = le16(h + RecordSizeAt);
    // The size byte counts KiB, so a byte of 4 gives 4096-byte blocks.
    t.m_blockSize = maxTableSize * 0x400;
    if (maxTableSize < 1 || maxTableSize > 32 || headerSize < fieldInfoAt || t.m_recordSize < 1)
        throw EDatabaseError(notData);
    // The whole header must lie in the file and in the bytes handed in. Otherwise the name search
    // below could read past them.
    if (headerSize > fileSize || headerSize > head.size())
        damaged(fileName, QCoreApplication::translate("ParadoxTable", "the file is shorter than its header"));
    if (t.m_recordSize > t.m_blockSize - BlockHeaderSize)
        damaged(fileName, QCoreApplication::translate("ParadoxTable", "a record is larger than a block"));

    // Extended headers keep the encryption word in a second slot. A nonzero word in the slot for
    // this version means encrypted.
    const bool encrypted = extended ? le32(h + Encryption2At) != 0 : le32(h + Encryption1At) != 0;
    if (encrypted)
        throw EDatabaseError(QCoreApplication::translate("ParadoxTable", "Table '%1' is encrypted").arg(fileName));

    // Read as signed so that a count with the high bit set becomes negative and fails the range
    // check.
    const int numFields = qint16(le16(h + NumFieldsAt));
    const int keyFields = qint16(le16(h + KeyFieldsAt));
    if (numFields < 1 || numFields > 255)
        damaged(fileName, QCoreApplication::translate("ParadoxTable", "bad field count"));
    if (keyFields < 0 || keyFields > numFields)
        damaged(fileName, QCoreApplication::translate("ParadoxTable", "bad key field count"));
    // An unkeyed file keeps 0 key fields whatever the header's count says once that count passed
    // its check.
    t.m_keyFields = t.m_fileType == KeyedData ? keyFields : 0;

    const int codePage = extended ? le16(h + CodePageAt) : 0;
    // A code page of 0, which pre-extended headers always give, is taken as 437.
    t.m_codePage = codePage == 0 ? 437 : codePage;

    // Where the field names start. For a version-7 table of 3 fields this is fieldInfoAt + 6 (type
    // and size bytes) + 4 + 12 + 261.
    const int namesAt = fieldInfoAt + numFields * 2 + 4 + numFields * 4 + tableNameLength(t.m_version);
    if (namesAt > headerSize)
        damaged(fileName, QCoreApplication::translate("ParadoxTable", "the field list does not fit in the header"));

    int offset = 0;
    // Offsets are consecutive in field order. For example, an Alpha of 10 followed by a Long puts
    // the Long at offset 10.
    for (int i = 0; i < numFields; ++i) {
        TableField f;
        const int code = quint8(h[fieldInfoAt + 2 * i]);
        f.headerSize = quint8(h[fieldInfoAt + 2 * i + 1]);
        if (!fieldTypeFromCode(code, &f.def.type))
            damaged(fileName, QCoreApplication::translate("ParadoxTable", "unknown field type %1").arg(code));
        f.def.size = storedSize(f.def.type, f.headerSize);
        if (f.def.size == 0)
            damaged(fileName, QCoreApplication::translate("ParadoxTable", "bad size of field %1").arg(i + 1));
        f.offset = offset;
        offset += f.def.size;
        t.m_fields.append(f);
    }
    // The summed widths must equal the header's record size. For example, Alpha 10 + Long 4 must
    // match a record size of 14.
    if (offset != t.m_recordSize)
        damaged(fileName, QCoreApplication::translate("ParadoxTable",
                                                      "the fields add up to %1 bytes, the header's record size is %2")
                              .arg(offset)
                              .arg(t.m_recordSize));

    const CodePage names(t.m_codePage);
    int at = namesAt;
    for (TableField &f : t.m_fields) {
        // One zero-terminated name per field, in field order. 'head' may extend past the header,
        // so a terminator at or beyond headerSize counts as missing.
        const int end = int(head.indexOf('\0', at));
        if (end < 0 || end >= headerSize)
            damaged(fileName, QCoreApplication::translate("ParadoxTable", "the field names do not fit in the header"));
        f.def.name = names.decode(h + at, end - at);
        at = end + 1;
    }

    // Keeps exactly the header bytes, so headerSize() is the declared header size.
    t.m_bytes = head.left(headerSize);
    return t;
}

TableHeader TableHeader::create(const QVector<FieldDef> &fields, int keyFields, int codePage, const QString &tableName)
{
    if (fields.isEmpty() || fields.size() > 255)
        throw EDatabaseError(QCoreApplication::translate("ParadoxTable", "A table needs 1 to 255 fields"));
    if (keyFields < 0 || keyFields > fields.size())
        throw EDatabaseError(QCoreApplication::translate("ParadoxTable", "Bad number of key fields"));
    const CodePage cp(codePage);
    const LanguageDriver &driver = driverFor(codePage);

    TableHeader t;
    // A table with any key field is written as keyed.
    t.m_fileType = keyFields > 0 ? KeyedData : UnkeyedData;
    t.m_keyFields = keyFields;
    t.m_version = FileVersion7;
    t.m_codePage = codePage;

    int offset = 0;
    QByteArray fieldInfo, names, numbers;
    for (int i = 0; i < fields.size(); ++i) {
        TableField f;
        f.def = fields[i];
        f.headerSize = headerSizeFor(f.def);
        // A size byte above 255 cannot be stored in one byte, so it is forced to 0 and rejected
        // like any size storedSize() refuses (an Alpha of size 0, for example).
        f.def.size = f.headerSize > 255 ? 0 : storedSize(f.def.type, f.headerSize);
        if (f.def.size == 0)
            throw EDatabaseError(
                QCoreApplication::translate("ParadoxTable", "Field '%1' has a bad size").arg(f.def.name));
        f.offset = offset;
        offset += f.def.size;
        t.m_fields.append(f);
        // Two bytes per field (type code, size byte), in the order parse() reads them.
        fieldInfo.append(char(typeCode(f.def.type))).append(char(f.headerSize));
        names.append(cp.encode(f.def.name)).append('\0');
        // Field numbers are 1-based little-endian 16-bit values.
        numbers.append(char((i + 1) & 0xFF)).append(char((i + 1) >> 8));
    }
    t.m_recordSize = offset;
    // Doubles the block from 2 KiB until a block, less its header, holds one record, stopping at
    // 32 KiB. The check below rejects records that still do not fit or overflow the 16-bit record
    // size.
    int maxTableSize = 2;
    while (maxTableSize < 32 && maxTableSize * 0x400 - BlockHeaderSize < offset)
        maxTableSize *= 2;
    t.m_blockSize = maxTableSize * 0x400;
    if (offset > t.m_blockSize - BlockHeaderSize || offset > 0xFFFF)
        throw EDatabaseError(QCoreApplication::translate("ParadoxTable", "The record is too large"));

    // Truncated to leave at least one zero byte, then zero-padded to the full name space.
    QByteArray name = cp.encode(tableName).left(tableNameLength(FileVersion7) - 1);
    name.append(QByteArray(tableNameLength(FileVersion7) - name.size(), '\0'));
    const int n = int(fields.size());
    // The same order parse() expects: field info, 4 + 4n zero bytes, table name, field names,
    // field numbers, then the driver name and its terminator.
    QByteArray tail;
    tail.append(fieldInfo)
        .append(QByteArray(4 + 4 * n, '\0'))
        .append(name)
        .append(names)
        .append(numbers)
        .append(driver.name)
        .append('\0');
    const int used = ExtendedHeaderSize + int(tail.size());
    // Rounds up to a multiple of 0x800. For example, 0x900 used bytes gives a 0x1000-byte header,
    // the rest staying zero.
    const int headerSize = (used + 0x7FF) / 0x800 * 0x800;
    if (headerSize > 0xF800)
        throw EDatabaseError(QCoreApplication::translate("ParadoxTable", "The field list is too long"));

    // Starts from zeros, so every byte not set below is zero.
    QByteArray b(headerSize, '\0');
    char *h = b.data();
    putLe16(h + RecordSizeAt, quint16(offset));
    putLe16(h + HeaderSizeAt, quint16(headerSize));
    h[FileTypeAt] = char(t.m_fileType);
    h[MaxTableSizeAt] = char(maxTableSize);
    putLe16(h + Unknown12At, 1);
    putLe16(h + NumFieldsAt, quint16(n));
    putLe16(h + KeyFieldsAt, quint16(keyFields));
    putLe32(h + Encryption1At, 0xFF00FF00u);
    h[SortOrderAt] = char(driver.sortOrder);
    // A data file whose header was never updated is not taken with a primary index.
    h[ChangeCount1At] = 2;
    h[ChangeCount2At] = 1;
    h[FileVersionAt] = char(FileVersion7);
    h[0x3E] = 0x1F;
    h[0x3F] = 0x0F;
    // The bytes actually used, before the rounding up.
    putLe16(h + RealHeaderSizeAt, quint16(used));
    h[0x56] = 0x20;
    putLe16(h + FileVersion2At, 0x0100 | FileVersion7);
    putLe16(h + FileVersion3At, 0x0100 | FileVersion7);
    putLe16(h + HiFieldIdAt, quint16(n + 1));
    // Subtracting the field numbers and the driver name with its terminator from 'used' gives the
    // offset where the field numbers start, counted from CommonHeaderSize.
    putLe16(h + HiFieldIdInfoAt,
            quint16(used - int(numbers.size()) - int(qstrlen(driver.name)) - 1 - CommonHeaderSize));
    putLe16(h + CodePageAt, quint16(codePage));
    h[0x6C] = 1;
    h[0x6D] = 1;
    putLe16(h + 0x6E, quint16(used - 0x60));
    memcpy(h + ExtendedHeaderSize, tail.constData(), size_t(tail.size()));
    // Seconds since the epoch, cut to 32 bits. markChanged() refreshes it on each write.
    putLe32(h + UpdateTimeAt, quint32(std::time(nullptr)));
    t.m_bytes = b;
    return t;
}

int TableHeader::keySize() const
{
    // The key fields are the first m_keyFields fields, so their widths add up to the key's leading
    // bytes.
    int size = 0;
    for (int i = 0; i < m_keyFields; ++i)
        size += m_fields[i].def.size;
    return size;
}

bool TableHeader::sameStructure(const TableHeader &other) const
{
    // Compares layout and names only. Counters, times and counts may differ, and overwrite()
    // relies on that.
    if (m_recordSize != other.m_recordSize || m_blockSize != other.m_blockSize || m_fileType != other.m_fileType ||
        m_keyFields != other.m_keyFields || headerSize() != other.headerSize() ||
        m_fields.size() != other.m_fields.size())
        return false;
    for (int i = 0; i < m_fields.size(); ++i) {
        const TableField &a = m_fields[i];
        const TableField &b = other.m_fields[i];
        if (a.def.type != b.def.type || a.def.size != b.def.size || a.headerSize != b.headerSize ||
            a.def.name != b.def.name)
            return false;
    }
    return true;
}

int TableHeader::numRecords() const
{
    // Read from m_bytes on each call, so values written by setBlocks() or overwrite() show at
    // once.
    return qint32(le32(m_bytes.constData() + NumRecordsAt));
}

int TableHeader::firstBlock() const
{
    return le16(m_bytes.constData() + FirstBlockAt);
}

int TableHeader::fileBlocks() const
{
    return le16(m_bytes.constData() + FileBlocksAt);
}

int TableHeader::lastBlock() const
{
    return le16(m_bytes.constData() + LastBlockAt);
}

int TableHeader::firstFreeBlock() const
{
    return le16(m_bytes.constData() + FirstFreeBlockAt);
}

qint32 TableHeader::autoInc() const
{
    return qint32(le32(m_bytes.constData() + AutoIncAt));
}

int TableHeader::unknown12() const
{
    return le16(m_bytes.constData() + Unknown12At);
}

void TableHeader::markChanged()
{
    char *h = m_bytes.data();
    // Each counter is one byte and wraps from 255 to 0.
    h[ChangeCount1At] = char(quint8(h[ChangeCount1At]) + 1);
    h[ChangeCount2At] = char(quint8(h[ChangeCount2At]) + 1);
    // Only headers newer than version 4, which have the extended layout, get the time.
    if (m_version > 4)
        putLe32(h + UpdateTimeAt, quint32(std::time(nullptr)));
}

void TableHeader::setLayout(int records, int blocks)
{
    // A dense layout: blocks 1 to 'blocks' chained in order with no free list. For example,
    // setLayout(250, 3) sets first 1 and last 3, and sets the next, file and max counts to 3. An
    // empty table gets 0 everywhere.
    setBlocks(records, blocks, blocks, blocks > 0 ? 1 : 0, blocks, 0);
}

void TableHeader::setBlocks(int records, int used, int fileBlocks, int first, int last, int firstFree)
{
    char *h = m_bytes.data();
    putLe32(h + NumRecordsAt, quint32(records));
    putLe16(h + NextBlockAt, quint16(used));
    putLe16(h + FileBlocksAt, quint16(fileBlocks));
    putLe16(h + FirstBlockAt, quint16(first));
    putLe16(h + LastBlockAt, quint16(last));
    // The max block count is kept equal to the file's block count.
    putLe16(h + MaxBlocksAt, quint16(fileBlocks));
    putLe16(h + FirstFreeBlockAt, quint16(firstFree));
}

void TableHeader::setAutoInc(qint32 value)
{
    putLe32(m_bytes.data() + AutoIncAt, quint32(value));
}

void TableHeader::overwrite(int at, const char *data, int length)
{
    // No bound is checked here. The caller keeps at + length within headerSize().
    memcpy(m_bytes.data() + at, data, size_t(length));
}
