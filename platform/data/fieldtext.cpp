/*
 * Turns a field value into the one text the grid, report and edit buffer show. of() maps nulls to
 * empty text and formats numbers, logicals and dates itself; it hands the blob kinds to
 * holdsBytes() and blobLabel(), so their contents never reach the text.
 */
#include "fieldtext.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

namespace FieldText {

QString of(FieldType type, const QVariant &value)
{
    // Checked before the switch, so a null reads as empty text whatever the field type.
    if (!value.isValid() || value.isNull())
        return {};
    switch (type) {
    case FieldType::Number:
    case FieldType::Currency:
        // Fifteen significant digits in the C locale, whatever the system locale: 0.1 reads "0.1",
        // 1e20 reads "1e+20".
        return QLocale::c().toString(value.toDouble(), 'g', 15);
    case FieldType::Logical:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Date:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldType::Time:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldType::Timestamp:
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    default:
        // Alpha, Short, Long, Autoinc and BCD end here as their plain text.
        return holdsBytes(type) ? blobLabel(type) : value.toString();
    }
}

QString blobLabel(FieldType type)
{
    switch (type) {
    case FieldType::Memo:
        return QStringLiteral("(Memo)");
    case FieldType::FormattedMemo:
        return QStringLiteral("(Fmt Memo)");
    case FieldType::Blob:
        return QStringLiteral("(Blob)");
    case FieldType::Graphic:
        return QStringLiteral("(Graphic)");
    case FieldType::Ole:
        return QStringLiteral("(OLE)");
    // Bytes and every kind not listed above read as "(Bytes)".
    default:
        return QStringLiteral("(Bytes)");
    }
}

bool holdsBytes(FieldType type)
{
    switch (type) {
    case FieldType::Memo:
    case FieldType::Blob:
    case FieldType::FormattedMemo:
    case FieldType::Ole:
    case FieldType::Graphic:
    case FieldType::Bytes:
        return true;
    default:
        return false;
    }
}

} // namespace FieldText
