/*
 * Translates between field types and the numeric type codes of the header through one lookup
 * table, searched linearly in both directions. It also names the field kinds whose bytes are kept
 * outside the record.
 */
#include "paradoxformat.h"

namespace paradox {

namespace {

struct TypeCode {
    FieldType type;
    int code;
};

// One entry per type. Both lookups scan it in order, so a repeated type or code resolves to its
// first entry.
constexpr TypeCode Codes[] = {
    {FieldType::Alpha, 0x01},         {FieldType::Date, 0x02},      {FieldType::Short, 0x03},
    {FieldType::Long, 0x04},          {FieldType::Currency, 0x05},  {FieldType::Number, 0x06},
    {FieldType::Logical, 0x09},       {FieldType::Memo, 0x0C},      {FieldType::Blob, 0x0D},
    {FieldType::FormattedMemo, 0x0E}, {FieldType::Ole, 0x0F},       {FieldType::Graphic, 0x10},
    {FieldType::Time, 0x14},          {FieldType::Timestamp, 0x15}, {FieldType::Autoinc, 0x16},
    {FieldType::BCD, 0x17},           {FieldType::Bytes, 0x18},
};

} // namespace

int typeCode(FieldType type)
{
    for (const TypeCode &c : Codes)
        if (c.type == type)
            return c.code;
    // A type absent from the table yields 0, a value no entry uses as its code.
    return 0;
}

bool fieldTypeFromCode(int code, FieldType *type)
{
    for (const TypeCode &c : Codes) {
        if (c.code == code) {
            *type = c.type;
            return true;
        }
    }
    // On an unknown code *type is left untouched, so the caller must test the result before
    // reading it.
    return false;
}

bool isStoredInBlobFile(FieldType type)
{
    switch (type) {
    case FieldType::Memo:
    case FieldType::Blob:
    case FieldType::FormattedMemo:
    case FieldType::Ole:
    case FieldType::Graphic:
        return true;
    default:
        return false;
    }
}

} // namespace paradox
