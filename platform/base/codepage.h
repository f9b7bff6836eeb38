#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

// A single-byte code page of the Windows/DOS world (437, 850, 866, 1251, 1252, ...),
// converted with iconv. Tables and the settings file hold text in one of these; the
// program holds QString inside and converts at the edge.
class CodePage {
public:
    // Throws Exception when the system has no converter for the code page.
    explicit CodePage(int number);
    ~CodePage();
    CodePage(const CodePage &) = delete;
    CodePage &operator=(const CodePage &) = delete;

    int number() const { return m_number; }

    // Every byte decodes to some character; bytes the code page leaves undefined
    // decode to U+FFFD.
    QString decode(const char *bytes, int length) const;
    QString decode(const QByteArray &bytes) const { return decode(bytes.constData(), int(bytes.size())); }

    // Throws EConvertError naming the first character the code page cannot hold;
    // never substitutes '?'.
    QByteArray encode(const QString &text) const;

private:
    int m_number;
    struct Converters;
    std::unique_ptr<Converters> m_converters;
};
