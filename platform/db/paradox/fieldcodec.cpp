/*
 * Converts field values between a record's bytes and QVariant or display text, type by type.
 * Integers are stored big-endian with the sign bit flipped, and doubles likewise, but fully
 * inverted when negative. Dates and times are stored as counts from day zero, and BCD as a sign
 * byte followed by 32 packed digits. An all-zero field, or a type's own marker, means null. The
 * encoders keep real values off those bytes, and encodeValue writes zeros for a null. Blob values
 * are read through the BlobFile, and writing them is refused.
 */
#include "fieldcodec.h"

#include "base/codepage.h"
#include "base/exception.h"
#include "blobfile.h"
#include "data/fieldtext.h"
#include "paradoxformat.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <QCoreApplication>
#include <cmath>
#include <cstring>
#include <limits>

namespace paradox {

namespace {

// Day 1 of the table's calendar is 1 January of the year 1.
constexpr qint64 JulianDayOfDayZero = 1721425;
constexpr double MsecsPerDay = 86400000.0;
constexpr int BcdDigits = 32;

// Flipping the sign bit undoes the encoding. Example with 2 bytes: 80 05 gives 0x8005 ^ 0x8000 =
// 5. 7F FB gives 0xFFFB, whose sign bit is set, so the high bits are filled and the result is -5.
qint64 decodeInteger(const char *in, int size)
{
    const quint64 raw = be(in, size);
    const quint64 sign = quint64(1) << (8 * size - 1);
    const quint64 v = raw ^ sign;
    // Sign-extend the two's complement value.
    return qint64(v & sign ? v | ~((sign << 1) - 1) : v);
}

QDate decodeDate(const char *in)
{
    // A stored day number n is Julian day n + 1721425, so day 1 is Julian day 1721426.
    return QDate::fromJulianDay(decodeInteger(in, 4) + JulianDayOfDayZero);
}

QTime decodeTime(const char *in)
{
    const qint64 ms = decodeInteger(in, 4);
    // A count outside one day gives an invalid QTime, which decodeValue turns into null.
    if (ms < 0 || ms >= qint64(MsecsPerDay))
        return {};
    return QTime::fromMSecsSinceStartOfDay(int(ms));
}

QDateTime decodeTimestamp(const char *in)
{
    const double ms = decodeDouble(in);
    // Non-finite or very large counts give an invalid QDateTime; the bound keeps the cast to
    // qint64 and the day count in range.
    if (!std::isfinite(ms) || std::fabs(ms) > 1e17)
        return {};
    const qint64 total = qint64(std::floor(ms));
    qint64 days = total / qint64(MsecsPerDay);
    // Division truncates toward zero, so a negative remainder is moved into the previous day: -1
    // ms gives day -1 at 86399999 ms.
    qint64 rest = total % qint64(MsecsPerDay);
    if (rest < 0) {
        rest += qint64(MsecsPerDay);
        --days;
    }
    return QDateTime(QDate::fromJulianDay(days + JulianDayOfDayZero), QTime::fromMSecsSinceStartOfDay(int(rest)),
                     Qt::UTC);
}

// A BCD field: a first byte holding the sign (0x80 set for positive), a "has a value"
// bit (0x40) and the number of decimals, then 32 digits, of which the last 'scale' are
// decimals; the digits of a negative value are stored complemented.
constexpr quint8 BcdPositive = 0x80;
constexpr quint8 BcdPresent = 0x40;

QString decodeBcd(const char *in, int scale)
{
    const bool negative = !(quint8(in[0]) & BcdPositive);
    const quint8 flip = negative ? 0x0F : 0x00;
    QString digits;
    for (int i = 0; i < BcdDigits; ++i) {
        // Digit i sits in byte 1 + i / 2, in the high nibble for even i; a nibble above 9 reads as
        // 9.
        const quint8 byte = quint8(in[1 + i / 2]);
        const int d = ((i % 2 == 0 ? byte >> 4 : byte) & 0x0F) ^ flip;
        digits.append(QChar('0' + (d > 9 ? 9 : d)));
    }
    // Example with scale 2 and digits ending in 12345: whole trims to 123 and fraction is 45,
    // giving 123.45. A fraction of 50 shows as .5, and a negative zero shows as 0.
    scale = qBound(0, scale, BcdDigits);
    QString whole = digits.left(BcdDigits - scale);
    QString fraction = digits.right(scale);
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString text = whole;
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    if (negative && text != QLatin1String("0"))
        text.prepend(QLatin1Char('-'));
    return text;
}

[[noreturn]] void badValue(const TableField &field, const QVariant &value)
{
    throw EDatabaseError(QCoreApplication::translate("ParadoxTable", "'%1' is not a valid value for field '%2'")
                             .arg(value.toString(), field.def.name));
}

qint64 wholeNumber(const TableField &field, const QVariant &value, qint64 min, qint64 max)
{
    bool ok = false;
    qint64 n = 0;
    // A double is taken only when it is finite, has no fraction and stays below 9.2e18, so that
    // the cast to qint64 is defined.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double d = value.toDouble();
        ok = std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18;
        n = qint64(d);
    } else if (value.typeId() == QMetaType::QString) {
        n = value.toString().trimmed().toLongLong(&ok);
    } else {
        n = value.toLongLong(&ok);
    }
    if (!ok)
        badValue(field, value);
    if (n < min || n > max)
        throw EDatabaseError(QCoreApplication::translate("ParadoxTable", "Field '%1' cannot hold the value %2")
                                 .arg(field.def.name)
                                 .arg(n));
    return n;
}

double realNumber(const TableField &field, const QVariant &value)
{
    bool ok = false;
    // Text is read in the C locale, so the decimal point is '.' whatever the user's locale.
    const double d = value.typeId() == QMetaType::QString ? QLocale::c().toDouble(value.toString().trimmed(), &ok)
                                                          : value.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        badValue(field, value);
    return d;
}

void encodeBcd(const TableField &field, const QVariant &value, char *out)
{
    // Example with scale 2: '-007.50' loses its sign and splits into '007' and '50', which trim to
    // '7' and '5'. The digits then become 29 zeros, 7, 5, 0.
    QString text = value.toString().trimmed();
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative || text.startsWith(QLatin1Char('+')))
        text.remove(0, 1);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? text : text.left(point);
    QString fraction = point < 0 ? QString() : text.mid(point + 1);
    const int scale = qBound(0, field.headerSize, BcdDigits);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    while (whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    const auto isDigits = [](const QString &s) {
        for (QChar c : s)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        return true;
    };
    // Rejected: a bare sign, any non-digit, more decimals than the scale, or more whole digits
    // than the remaining 32 - scale places.
    if ((whole.isEmpty() && fraction.isEmpty() && text.isEmpty()) || !isDigits(whole) || !isDigits(fraction) ||
        fraction.size() > scale || whole.size() > BcdDigits - scale)
        badValue(field, value);
    const QString digits = QString(BcdDigits - scale - whole.size(), QLatin1Char('0')) + whole + fraction +
                           QString(scale - fraction.size(), QLatin1Char('0'));
    // A value that is all zeros is stored positive, so -0 and 0 give the same bytes.
    const bool isZero = digits.count(QLatin1Char('0')) == BcdDigits;
    const bool storedNegative = negative && !isZero;
    const quint8 flip = storedNegative ? 0x0F : 0x00;
    // Sign bit, the present bit that isNull reads, and the scale in the low bits; 32 still fits
    // below 0x40.
    out[0] = char((storedNegative ? 0 : BcdPositive) | BcdPresent | scale);
    // Two digits per byte, the first in the high nibble, complemented for negatives as decodeBcd
    // expects.
    for (int i = 0; i < BcdDigits; i += 2) {
        const int hi = (digits.at(i).unicode() - '0') ^ flip;
        const int lo = (digits.at(i + 1).unicode() - '0') ^ flip;
        out[1 + i / 2] = char(hi << 4 | lo);
    }
}

} // namespace

// Flipping the sign bit makes byte order follow numeric order and keeps zero off all-zero bytes.
// Example with 2 bytes: 5 gives 80 05, 0 gives 80 00, and -5 gives 7F FB.
void encodeInteger(char *out, int size, qint64 value)
{
    const quint64 sign = quint64(1) << (8 * size - 1);
    putBe(out, size, (quint64(value) ^ sign));
}

void encodeDouble(char *out, double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // Positive values get the sign bit set and negative ones are inverted whole, so the bytes
    // compare in numeric order; 0.0 becomes 80 followed by seven zero bytes, not null.
    bits = (bits & (quint64(1) << 63)) ? ~bits : bits ^ (quint64(1) << 63);
    putBe(out, 8, bits);
}

double decodeDouble(const char *in)
{
    quint64 bits = be(in, 8);
    // A set top bit means a positive value, whose sign bit is cleared; otherwise every bit is
    // inverted back.
    bits = (bits & (quint64(1) << 63)) ? bits ^ (quint64(1) << 63) : ~bits;
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

bool isNull(const TableField &field, const char *record)
{
    const char *p = record + field.offset;
    switch (field.def.type) {
    case FieldType::Alpha:
        // An Alpha whose first byte is 0 is null, so empty text reads back as null.
        return p[0] == 0;
    case FieldType::BCD:
        return !(quint8(p[0]) & BcdPresent);
    case FieldType::Memo:
    case FieldType::Blob:
    case FieldType::FormattedMemo:
    case FieldType::Ole:
    case FieldType::Graphic:
        // Blob fields are null when the length in their trailer is 0.
        return le32(p + field.def.size - BlobTrailerSize + 4) == 0;
    default:
        // Null when every byte is 0, which the integer, number, date, time and logical encoders
        // never produce for a value.
        return allZero(p, field.def.size);
    }
}

QVariant decodeValue(const TableField &field, const char *record, const CodePage &codePage, const BlobFile &blobs)
{
    if (isNull(field, record))
        return {};
    const char *p = record + field.offset;
    const int size = field.def.size;
    switch (field.def.type) {
    case FieldType::Alpha: {
        // Text ends at the first NUL, or fills the whole field when there is none.
        const char *end = static_cast<const char *>(memchr(p, 0, size_t(size)));
        return codePage.decode(p, end ? int(end - p) : size);
    }
    case FieldType::Short:
        return int(decodeInteger(p, 2));
    case FieldType::Long:
    case FieldType::Autoinc:
        return int(decodeInteger(p, 4));
    case FieldType::Number:
    case FieldType::Currency:
        return decodeDouble(p);
    case FieldType::BCD:
        return decodeBcd(p, field.headerSize);
    case FieldType::Logical:
        // Only the low seven bits count; the 0x80 bit keeps false from being all zero.
        return (quint8(p[0]) & 0x7F) != 0;
    case FieldType::Date: {
        const QDate d = decodeDate(p);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::Time: {
        const QTime t = decodeTime(p);
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case FieldType::Timestamp: {
        const QDateTime t = decodeTimestamp(p);
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case FieldType::Bytes:
        return QByteArray(p, size);
    case FieldType::Memo:
    case FieldType::Blob:
    case FieldType::FormattedMemo:
    case FieldType::Ole:
    case FieldType::Graphic: {
        // A null value from read becomes a null QVariant.
        const QByteArray value = blobs.read(p, size, field.def.type);
        return value.isNull() ? QVariant() : QVariant(value);
    }
    }
    return {};
}

QString displayText(const TableField &field, const char *record, const CodePage &codePage)
{
    if (isNull(field, record))
        return {};
    const char *p = record + field.offset;
    switch (field.def.type) {
    case FieldType::Alpha: {
        const char *end = static_cast<const char *>(memchr(p, 0, size_t(field.def.size)));
        return codePage.decode(p, end ? int(end - p) : field.def.size);
    }
    case FieldType::Short:
        return QString::number(decodeInteger(p, 2));
    case FieldType::Long:
    case FieldType::Autoinc:
        return QString::number(decodeInteger(p, 4));
    case FieldType::Number:
    case FieldType::Currency:
        return FieldText::of(field.def.type, decodeDouble(p));
    case FieldType::BCD:
        return decodeBcd(p, field.headerSize);
    case FieldType::Logical:
        return FieldText::of(field.def.type, bool(quint8(p[0]) & 0x7F));
    case FieldType::Date:
        return FieldText::of(field.def.type, decodeDate(p));
    case FieldType::Time:
        return FieldText::of(field.def.type, decodeTime(p));
    case FieldType::Timestamp:
        return FieldText::of(field.def.type, decodeTimestamp(p));
    default:
        // Blob types show a label and never read the blob file.
        return FieldText::blobLabel(field.def.type);
    }
}

void encodeValue(const TableField &field, const QVariant &value, const CodePage &codePage, char *record)
{
    const int size = field.def.size;
    // The field is built in a zeroed buffer, so a null, and the unused tail of Alpha and Bytes
    // values, is written as zeros.
    char bytes[256] = {};
    Q_ASSERT(size <= int(sizeof bytes));
    // An empty string is null for every type but Alpha, whose empty text encodes to zeros and so
    // reads back as null anyway.
    const bool null =
        !value.isValid() || value.isNull() ||
        (value.typeId() == QMetaType::QString && value.toString().isEmpty() && field.def.type != FieldType::Alpha);
    if (!null) {
        switch (field.def.type) {
        case FieldType::Alpha: {
            const QByteArray text = codePage.encode(value.toString());
            if (text.size() > size)
                throw EDatabaseError(
                    QCoreApplication::translate("ParadoxTable", "Field '%1' can hold at most %2 characters")
                        .arg(field.def.name)
                        .arg(size));
            // A NUL would end the text when it is read back.
            if (text.contains('\0'))
                badValue(field, value);
            memcpy(bytes, text.constData(), size_t(text.size()));
            break;
        }
        case FieldType::Short:
            // -32768 is left out because its encoding is all zero bytes, which isNull takes for
            // null; Long leaves out -2147483648 for the same reason.
            encodeInteger(bytes, 2, wholeNumber(field, value, -32767, 32767));
            break;
        case FieldType::Long:
        case FieldType::Autoinc:
            encodeInteger(bytes, 4, wholeNumber(field, value, -2147483647, 2147483647));
            break;
        case FieldType::Number:
        case FieldType::Currency:
            encodeDouble(bytes, realNumber(field, value));
            break;
        case FieldType::BCD:
            encodeBcd(field, value, bytes);
            break;
        case FieldType::Logical:
            // 0x80 marks false, so that false differs from the all-zero null.
            bytes[0] = char(value.toBool() ? 0x81 : 0x80);
            break;
        case FieldType::Date: {
            const QDate d = value.toDate();
            // Only dates from day 1 on, 1 January of the year 1, are accepted.
            if (!d.isValid() || d.toJulianDay() <= JulianDayOfDayZero)
                badValue(field, value);
            encodeInteger(bytes, 4, d.toJulianDay() - JulianDayOfDayZero);
            break;
        }
        case FieldType::Time: {
            const QTime t = value.toTime();
            if (!t.isValid())
                badValue(field, value);
            encodeInteger(bytes, 4, t.msecsSinceStartOfDay());
            break;
        }
        case FieldType::Timestamp: {
            QDateTime t = value.toDateTime();
            if (!t.isValid())
                badValue(field, value);
            // Stored as milliseconds in UTC: days since day zero times 86400000, plus the time of
            // day. So 2 January of the year 1 at 00:00:01 UTC gives 172801000.
            t = t.toUTC();
            const double ms =
                double(t.date().toJulianDay() - JulianDayOfDayZero) * MsecsPerDay + t.time().msecsSinceStartOfDay();
            encodeDouble(bytes, ms);
            break;
        }
        case FieldType::Bytes: {
            const QByteArray b = value.toByteArray();
            if (b.size() > size)
                throw EDatabaseError(QCoreApplication::translate("ParadoxTable", "Field '%1' can hold at most %2 bytes")
                                         .arg(field.def.name)
                                         .arg(size));
            memcpy(bytes, b.constData(), size_t(b.size()));
            break;
        }
        case FieldType::Memo:
        case FieldType::Blob:
        case FieldType::FormattedMemo:
        case FieldType::Ole:
        case FieldType::Graphic:
            throw EDatabaseError(
                QCoreApplication::translate("ParadoxTable", "Field '%1': writing blob values is not supported")
                    .arg(field.def.name));
        }
    }
    memcpy(record + field.offset, bytes, size_t(size));
}

} // namespace paradox
