#include "tinifile.h"

#include "base/boundedfile.h"
#include "base/codepage.h"
#include "base/exception.h"
#include "base/winpath.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QStringList>

#include <optional>

namespace {

// A settings file holds a few short lines; anything larger is not one.
constexpr qint64 MaxSettingsFileBytes = 1 << 20;

bool hasNonAscii(const QByteArray &bytes)
{
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    }
    return false;
}

const CodePage &windows1252()
{
    static const CodePage codePage(1252);
    return codePage;
}

// The length of the well-formed UTF-8 sequence at 'i', or 0 when the bytes there are
// not one (a stray byte, a cut or overlong sequence, a surrogate).
qsizetype utf8SequenceAt(const QByteArray &bytes, qsizetype i)
{
    const auto byte = [&](qsizetype k) { return static_cast<unsigned char>(bytes.at(k)); };
    const unsigned char lead = byte(i);
    qsizetype length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (i + length > bytes.size() || byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (qsizetype k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    }
    return length;
}

// UTF-8 in which a byte that is not part of a well-formed sequence is a Windows-1252
// character, as when a line typed in another editor was pasted into the file.
QString decodeUtf8WithStrayBytes(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const qsizetype length = utf8SequenceAt(bytes, i);
        if (length == 0) {
            text += windows1252().decode(bytes.mid(i, 1));
            ++i;
            continue;
        }
        text += QString::fromUtf8(bytes.constData() + i, length);
        i += length;
    }
    return text;
}

// The file's text as the editor that saved it meant it. A byte-order mark names the
// encoding: UTF-16 (Notepad's "Unicode", either byte order) or UTF-8, where a stray byte
// that is not UTF-8 is read as Windows-1252. Without a mark, settings files are written
// in Windows-1252, but one saved as UTF-8 must print its accents too: bytes that are
// valid UTF-8 and not plain ASCII are taken as UTF-8, anything else as Windows-1252. So
// Windows-1252 text whose bytes happen to form UTF-8 ("CafÃ©") reads as UTF-8 ("Café").
QString decodeProfile(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringConverter::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringConverter::Utf16BE).decode(bytes.mid(2));
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodeUtf8WithStrayBytes(bytes.mid(3));
    if (hasNonAscii(bytes)) {
        QStringDecoder utf8(QStringConverter::Utf8);
        QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
    }
    return windows1252().decode(bytes);
}

// The lines of the text, whether they end in CR LF, LF or CR alone.
QStringList linesOf(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.split(QLatin1Char('\n'));
}

// Removes one pair of matching single or double quotes enclosing the value.
QString unquote(const QString &value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

QString limitLength(QString value)
{
    if (value.size() <= TIniFile::MaxValueLength)
        return value;
    qsizetype cut = TIniFile::MaxValueLength;
    // Never leave half of a character outside the Basic Multilingual Plane.
    if (value.at(cut - 1).isHighSurrogate())
        --cut;
    value.truncate(cut);
    return value;
}

// The value of 'key' under the first line naming 'section', if the key is there.
std::optional<QString> findValue(const QString &text, const QString &section, const QString &key)
{
    const QString wantedSection = section.trimmed();
    const QString wantedKey = key.trimmed();
    bool inSection = false;
    bool sectionSeen = false;
    const QStringList lines = linesOf(text);
    for (const QString &rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (sectionSeen)
                return std::nullopt;
            const qsizetype close = line.lastIndexOf(QLatin1Char(']'));
            const QString name = (close > 0 ? line.mid(1, close - 1) : line.mid(1)).trimmed();
            inSection = name.compare(wantedSection, Qt::CaseInsensitive) == 0;
            sectionSeen = inSection;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        if (line.left(equals).trimmed().compare(wantedKey, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1).trimmed();
    }
    return std::nullopt;
}

} // namespace

TIniFile::TIniFile(const QString &fileName) : m_fileName(fileName)
{}

QString TIniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    QByteArray bytes;
    const QString path = resolveWindowsPath(m_fileName);
    try {
        bytes = readRegularFile(path, MaxSettingsFileBytes);
    } catch (const EFOpenError &failure) {
        if (failure.missing())
            return def;
        throw EFOpenError(
            QCoreApplication::translate("TIniFile", "Cannot read the settings file %1: %2").arg(path, failure.reason()),
            failure.reason());
    }
    const std::optional<QString> value = findValue(decodeProfile(bytes), section, key);
    if (!value)
        return def;
    return limitLength(unquote(*value));
}
