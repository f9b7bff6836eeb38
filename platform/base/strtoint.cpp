/*
 * strToInt runs parse, which returns nullopt for any text it rejects, and in that case throws
 * EConvertError naming the text as given.
 */
#include "strtoint.h"

#include "exception.h"

#include <QCoreApplication>
#include <optional>

namespace {

int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

std::optional<qint32> parse(const QString &text)
{
    int i = 0;
    const int n = int(text.size());
    // Only spaces are skipped, and only before the number; a tab or a trailing space makes the
    // text invalid.
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    if (i == n)
        return std::nullopt;

    // The hex prefixes are checked before any sign, so "-$10" falls to the decimal branch and
    // fails at the '$'.
    int hexStart = -1;
    if (text[i] == QLatin1Char('$') || text[i] == QLatin1Char('x') || text[i] == QLatin1Char('X'))
        hexStart = i + 1;
    else if (text[i] == QLatin1Char('0') && i + 1 < n &&
             (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X')))
        hexStart = i + 2;

    if (hexStart >= 0) {
        if (hexStart == n)
            return std::nullopt;
        quint64 value = 0;
        for (int k = hexStart; k < n; ++k) {
            const int digit = hexDigit(text[k].unicode());
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + quint64(digit);
            // Checked after each digit: "$FFFFFFFF" passes and becomes -1 through the unsigned
            // cast, while "$100000000" exceeds 32 bits.
            if (value > 0xFFFFFFFFull)
                return std::nullopt;
        }
        return qint32(quint32(value));
    }

    bool negative = false;
    if (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i == n)
        return std::nullopt;
    qint64 value = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        // The bound is 2147483648 so that "-2147483648" can pass; "2147483648" without a sign is
        // rejected below, once the sign is known.
        if (value > 2147483648LL)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > 2147483647LL || value < -2147483648LL)
        return std::nullopt;
    return qint32(value);
}

} // namespace

qint32 strToInt(const QString &text)
{
    if (const auto value = parse(text))
        return *value;
    throw EConvertError(QCoreApplication::translate("StrToInt", "'%1' is not a valid integer value").arg(text));
}
