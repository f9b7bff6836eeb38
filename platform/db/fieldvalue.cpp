/*
 * Checks and converts what is assigned to a field into the QVariant kind the field holds.
 * fromVariant() sends texts to fromText() and whole numbers to fromInteger(). Other values pass
 * only when they are already of the field's kind. Each refusal goes through refuse(), which throws
 * EConvertError, so the functions never return an unconverted value.
 */
#include "fieldvalue.h"

#include "base/exception.h"
#include "data/fieldtext.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include <QCoreApplication>
#include <limits>

namespace FieldValue {

namespace {

bool isWholeNumberType(FieldType type)
{
    return type == FieldType::Short || type == FieldType::Long || type == FieldType::Autoinc;
}

[[noreturn]] void refuse(const QString &message)
{
    throw EConvertError(message);
}

// Short allows -32768..32767; Long and Autoinc allow the 32-bit range. For example, 40000 assigned
// to a Short field is refused with that range in the message.
QVariant checkedWholeNumber(const FieldDef &def, qint64 value)
{
    const qint64 low =
        def.type == FieldType::Short ? std::numeric_limits<qint16>::min() : std::numeric_limits<qint32>::min();
    const qint64 high =
        def.type == FieldType::Short ? std::numeric_limits<qint16>::max() : std::numeric_limits<qint32>::max();
    if (value < low || value > high)
        refuse(QCoreApplication::translate("FieldValue",
                                           "%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
                   .arg(value)
                   .arg(def.name)
                   .arg(low)
                   .arg(high));
    return QVariant(int(value));
}

QVariant checkedAlpha(const FieldDef &def, const QString &text)
{
    // An empty text becomes a null, but text made only of spaces is kept as it is, since Alpha
    // text is not trimmed.
    if (text.isEmpty())
        return {};
    // Alpha fields hold single-byte text, so the field size is also its length in characters.
    if (text.size() > def.size)
        refuse(
            QCoreApplication::translate("FieldValue", "Value '%1' is too long for field '%2' (at most %3 characters)")
                .arg(text, def.name)
                .arg(def.size));
    return QVariant(text);
}

QDate parseDate(const QString &text)
{
    // Formats are tried in order and the first valid date wins, so both "2024-03-05" and
    // "5/3/2024" are read, the second as day/month.
    for (const QString &format :
         {QStringLiteral("yyyy-MM-dd"), QStringLiteral("d/M/yyyy"), QStringLiteral("d.M.yyyy")}) {
        const QDate date = QDate::fromString(text, format);
        if (date.isValid())
            return date;
    }
    return {};
}

QTime parseTime(const QString &text)
{
    // "12:30:15.250" fails the first two formats and is read by the third, which keeps the
    // milliseconds.
    for (const QString &format : {QStringLiteral("H:mm:ss"), QStringLiteral("H:mm"), QStringLiteral("H:mm:ss.zzz")}) {
        const QTime time = QTime::fromString(text, format);
        if (time.isValid())
            return time;
    }
    return {};
}

} // namespace

QVariant fromText(const FieldDef &def, const QString &text)
{
    // Alpha goes first, before trimming, so leading and trailing spaces stay part of the value.
    if (def.type == FieldType::Alpha)
        return checkedAlpha(def, text);
    // Every other type is trimmed, and a blank text becomes a null before any parsing. The error
    // messages still quote the untrimmed text.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    if (isWholeNumberType(def.type)) {
        bool ok = false;
        // Parsed as 64-bit so that a value too big for the field reaches the range check and its
        // message, rather than failing as a non-number.
        const qint64 value = t.toLongLong(&ok, 10);
        if (!ok)
            refuse(QCoreApplication::translate("FieldValue", "'%1' is not a valid integer value").arg(text));
        return checkedWholeNumber(def, value);
    }
    switch (def.type) {
    case FieldType::Number:
    case FieldType::Currency: {
        bool ok = false;
        // The C locale ("1.5") is tried first, then the system locale, so "1,5" also reads as 1.5
        // where the comma is the decimal sign.
        double value = QLocale::c().toDouble(t, &ok);
        if (!ok)
            value = QLocale::system().toDouble(t, &ok);
        if (!ok)
            refuse(QCoreApplication::translate("FieldValue", "'%1' is not a valid floating point value").arg(text));
        return QVariant(value);
    }
    case FieldType::BCD: {
        // Accepts "12", "12.", ".5" and "-3.25"; exponents such as "1e5" are refused. The trimmed
        // text is stored, so the digits are kept exactly as typed.
        static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
        if (!decimal.match(t).hasMatch())
            refuse(QCoreApplication::translate("FieldValue", "'%1' is not a valid BCD value").arg(text));
        return QVariant(t);
    }
    case FieldType::Logical: {
        // Compared in lower case, so "YES", "Y" and "True" all count; refuse() does not return, so
        // control never falls into the Date case.
        const QString word = t.toLower();
        if (word == u"true" || word == u"t" || word == u"yes" || word == u"y")
            return QVariant(true);
        if (word == u"false" || word == u"f" || word == u"no" || word == u"n")
            return QVariant(false);
        refuse(QCoreApplication::translate("FieldValue", "'%1' is not a valid boolean value").arg(text));
    }
    case FieldType::Date: {
        const QDate date = parseDate(t);
        if (!date.isValid())
            refuse(QCoreApplication::translate("FieldValue", "'%1' is not a valid date").arg(text));
        return QVariant(date);
    }
    case FieldType::Time: {
        const QTime time = parseTime(t);
        if (!time.isValid())
            refuse(QCoreApplication::translate("FieldValue", "'%1' is not a valid time").arg(text));
        return QVariant(time);
    }
    case FieldType::Timestamp: {
        // Split at the first space. "5/3/2024" alone gives midnight; "5/3/2024 14:30" gives 14:30.
        const int space = t.indexOf(QLatin1Char(' '));
        const QDate date = parseDate(space < 0 ? t : t.left(space));
        const QTime time = space < 0 ? QTime(0, 0) : parseTime(t.mid(space + 1).trimmed());
        if (!date.isValid() || !time.isValid())
            refuse(QCoreApplication::translate("FieldValue", "'%1' is not a valid date and time").arg(text));
        return QVariant(QDateTime(date, time));
    }
    default:
        refuse(QCoreApplication::translate("FieldValue", "Field '%1' cannot be assigned a text").arg(def.name));
    }
}

QVariant fromInteger(const FieldDef &def, qint64 value)
{
    if (isWholeNumberType(def.type))
        return checkedWholeNumber(def, value);
    switch (def.type) {
    case FieldType::Alpha:
        // Goes through the Alpha length check, so 12345 is refused by a field of size 4.
        return checkedAlpha(def, QString::number(value));
    case FieldType::Number:
    case FieldType::Currency:
        return QVariant(double(value));
    case FieldType::BCD:
        return QVariant(QString::number(value));
    default:
        refuse(QCoreApplication::translate("FieldValue", "Field '%1' cannot be assigned a whole number").arg(def.name));
    }
}

QVariant fromVariant(const FieldDef &def, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    // Only the listed integer kinds become whole numbers; an unsigned 64-bit value, like a double,
    // must match the field's kind below.
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return fromText(def, value.toString());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return fromInteger(def, value.toLongLong());
    default:
        break;
    }
    // Stays invalid for Alpha, Short, Long, Autoinc and BCD, so a double or bool assigned to them
    // is refused.
    QMetaType wanted;
    switch (def.type) {
    case FieldType::Number:
    case FieldType::Currency:
        wanted = QMetaType::fromType<double>();
        break;
    case FieldType::Logical:
        wanted = QMetaType::fromType<bool>();
        break;
    case FieldType::Date:
        wanted = QMetaType::fromType<QDate>();
        break;
    case FieldType::Time:
        wanted = QMetaType::fromType<QTime>();
        break;
    case FieldType::Timestamp:
        wanted = QMetaType::fromType<QDateTime>();
        break;
    default:
        if (FieldText::holdsBytes(def.type))
            wanted = QMetaType::fromType<QByteArray>();
        break;
    }
    // The kind must match exactly, with no conversion: a QDateTime assigned to a Date field is
    // refused.
    if (wanted.isValid() && value.metaType() == wanted)
        return value;
    refuse(QCoreApplication::translate("FieldValue", "Field '%1' cannot be assigned a value of type %2")
               .arg(def.name, QString::fromLatin1(value.typeName())));
}

QString toText(const FieldDef &def, const QVariant &value)
{
    return FieldText::of(def.type, value);
}

} // namespace FieldValue
