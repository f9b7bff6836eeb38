#pragma once

#include "data/fielddef.h"

#include <QtGlobal>
#include <cstring>

// Byte-level facts of the Paradox file format shared by the reader, the writers and the
// index builder. The header uses little-endian words; field values in records are stored
// high byte first with the sign bit flipped, so that all-zero bytes mean "blank".
namespace paradox {

// Offsets in the common file header.
enum HeaderOffset : int {
    RecordSizeAt = 0x00,
    HeaderSizeAt = 0x02,
    FileTypeAt = 0x04,
    MaxTableSizeAt = 0x05,
    NumRecordsAt = 0x06,
    NextBlockAt = 0x0A,
    FileBlocksAt = 0x0C,
    FirstBlockAt = 0x0E,
    LastBlockAt = 0x10,
    Unknown12At = 0x12,
    IndexRootAt = 0x1E,
    IndexLevelsAt = 0x20,
    NumFieldsAt = 0x21,
    KeyFieldsAt = 0x23,
    Encryption1At = 0x25,
    SortOrderAt = 0x29,
    IndexChangeAt = 0x2C,
    ChangeCount1At = 0x2D,
    ChangeCount2At = 0x2E,
    FileVersionAt = 0x39,
    MaxBlocksAt = 0x3A,
    AutoIncAt = 0x49,
    FirstFreeBlockAt = 0x4D,
    RealHeaderSizeAt = 0x51,
    // Paradox 4 and later data files.
    FileVersion2At = 0x58,
    FileVersion3At = 0x5A,
    Encryption2At = 0x5C,
    UpdateTimeAt = 0x60,
    HiFieldIdAt = 0x64,
    HiFieldIdInfoAt = 0x66,
    CodePageAt = 0x6A,
    ChangeCount4At = 0x70,
};

// Where the field descriptions start: after the common header in Paradox 3 data files
// and in primary index files, after the Paradox 4 extension in later data files.
constexpr int CommonHeaderSize = 0x58;
constexpr int ExtendedHeaderSize = 0x78;
constexpr int BlockHeaderSize = 6;
constexpr int BcdStoredSize = 17;
constexpr int BlobTrailerSize = 10; // offset, length and modification number
constexpr int FileVersion7 = 0x0C;

enum FileType : int { KeyedData = 0, PrimaryIndex = 1, UnkeyedData = 2 };

inline quint16 le16(const char *p)
{
    return quint16(quint8(p[0]) | quint8(p[1]) << 8);
}
inline quint32 le32(const char *p)
{
    return quint32(quint8(p[0])) | quint32(quint8(p[1])) << 8 | quint32(quint8(p[2])) << 16 |
           quint32(quint8(p[3])) << 24;
}
inline void putLe16(char *p, quint16 v)
{
    p[0] = char(v & 0xFF);
    p[1] = char(v >> 8);
}
inline void putLe32(char *p, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

// Big-endian unsigned value of n bytes (n <= 8).
inline quint64 be(const char *p, int n)
{
    quint64 v = 0;
    for (int i = 0; i < n; ++i)
        v = v << 8 | quint8(p[i]);
    return v;
}
inline void putBe(char *p, int n, quint64 v)
{
    for (int i = n - 1; i >= 0; --i) {
        p[i] = char(v & 0xFF);
        v >>= 8;
    }
}

inline bool allZero(const char *p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i])
            return false;
    return true;
}

// The type code in the header for a field type, and back; false for an unknown code.
int typeCode(FieldType type);
bool fieldTypeFromCode(int code, FieldType *type);
// The kinds whose bytes live in the blob file (.MB), led by a reference in the record; a
// Bytes field keeps its bytes in the record itself.
bool isStoredInBlobFile(FieldType type);

} // namespace paradox
