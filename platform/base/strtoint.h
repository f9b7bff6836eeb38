#pragma once

#include <QString>

// Converts a text to a signed 32-bit whole number by the rules of the Windows tools of
// the time: any number of leading spaces, then an optional '+' or '-' and decimal digits
// (from -2147483648 to 2147483647), or, without a sign, one of the prefixes "$", "x",
// "X", "0x", "0X" and hexadecimal digits of up to 32 bits taken as two's complement.
// Nothing may follow the digits. Any other text raises EConvertError
// "'<text>' is not a valid integer value" with the text as given.
qint32 strToInt(const QString &text);
