#include "codepage.h"

#include "exception.h"

#include <QHash>

#include <QCoreApplication>
#include <array>
#include <cerrno>
#include <iconv.h>

// A single-byte code page maps each of its 256 bytes to at most one character, so iconv is
// asked once per byte when the code page is created; decoding and encoding then are table
// look-ups, fast enough for every field of every record of a large table.
struct CodePage::Converters {
    std::array<char16_t, 256> toUnicode{};
    QHash<char32_t, char> fromUnicode;
};

namespace {

constexpr char16_t Replacement = 0xFFFD;

// The character that byte 'b' stands for in the code page opened by 'cd', or U+FFFD.
char32_t decodeByte(iconv_t cd, unsigned char b)
{
    char in[1] = {char(b)};
    char32_t out[2] = {};
    char *inPtr = in;
    size_t inLeft = 1;
    char *outPtr = reinterpret_cast<char *>(out);
    size_t outLeft = sizeof(out);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0 ||
        outLeft != sizeof(out) - sizeof(char32_t))
        return Replacement;
    return out[0];
}

} // namespace

CodePage::CodePage(int number) : m_number(number), m_converters(std::make_unique<Converters>())
{
    const QByteArray name = "CP" + QByteArray::number(number);
    iconv_t cd = iconv_open("UTF-32LE", name.constData());
    if (cd == iconv_t(-1))
        throw Exception(QCoreApplication::translate("CodePage", "Code page %1 is not available").arg(number));
    for (int b = 0; b < 256; ++b) {
        const char32_t c = decodeByte(cd, static_cast<unsigned char>(b));
        // Every byte of these code pages is a character of the Basic Multilingual Plane.
        const char16_t unit = c > 0xFFFF ? Replacement : char16_t(c);
        m_converters->toUnicode[b] = unit;
        if (unit != Replacement && !m_converters->fromUnicode.contains(unit))
            m_converters->fromUnicode.insert(unit, char(b));
    }
    iconv_close(cd);
}

CodePage::~CodePage() = default;

QString CodePage::decode(const char *bytes, int length) const
{
    QString text(length, Qt::Uninitialized);
    QChar *out = text.data();
    const auto &table = m_converters->toUnicode;
    for (int i = 0; i < length; ++i)
        out[i] = QChar(table[static_cast<unsigned char>(bytes[i])]);
    return text;
}

QByteArray CodePage::encode(const QString &text) const
{
    QByteArray bytes;
    bytes.reserve(text.size());
    const auto &table = m_converters->fromUnicode;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        qsizetype width = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            width = 2;
        }
        const auto found = table.constFind(c);
        if (found == table.constEnd())
            throw EConvertError(
                QCoreApplication::translate("CodePage", "The character '%1' cannot be stored in code page %2")
                    .arg(text.mid(i, width))
                    .arg(m_number));
        bytes.append(found.value());
        i += width - 1;
    }
    return bytes;
}
