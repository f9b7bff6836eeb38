#include "tinifile.h"

#include "base/boundedfile.h"
#include "base/exception.h"
#include "base/textfile.h"
#include "base/winpath.h"
#include "inifilestrace.h"

#include <QCoreApplication>
#include <QStringList>

#include <optional>

namespace {

// A settings file holds a few short lines; anything larger is not one.
constexpr qint64 MaxSettingsFileBytes = 1 << 20;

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
        if (failure.missing()) {
            qCInfo(inifilesTrace).noquote()
                << path << "not found:" << QStringLiteral("[%1] %2").arg(section, key) << "takes its default";
            return def;
        }
        throw EFOpenError(
            QCoreApplication::translate("TIniFile", "Cannot read the settings file %1: %2").arg(path, failure.reason()),
            failure.reason());
    }
    const std::optional<QString> value = findValue(decodeTextFile(bytes), section, key);
    if (!value) {
        qCInfo(inifilesTrace).noquote() << path << "has no" << QStringLiteral("[%1] %2").arg(section, key)
                                        << "- it takes its default";
        return def;
    }
    return limitLength(unquote(*value));
}
