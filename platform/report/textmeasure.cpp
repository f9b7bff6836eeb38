#include "textmeasure.h"

#include <QFontMetricsF>
#include <QRawFont>
#include <QRegularExpression>

namespace {
constexpr int dotsPerMetre(double dpi) { return int(dpi / 0.0254 + 0.5); }

quint16 bigEndian16(const QByteArray &table, int offset)
{
    return quint16((quint8(table.at(offset)) << 8) | quint8(table.at(offset + 1)));
}

} // namespace

// The text cell of the Windows text functions, which card layouts are designed with,
// runs from the font's winAscent above the baseline to its winDescent below. Qt takes
// the same height from most fonts, but from a font that sets "use typographic metrics"
// (Tahoma) it takes the smaller typographic ascender, which would draw those texts
// higher in their boxes than every other text. For such a font the Windows values are
// read from its OS/2 table.
TextMeasure::Cell TextMeasure::cell(const QFont &font) const
{
    const QFont layout = layoutFont(font);
    const QFontMetricsF metrics(layout, &m_device);
    const Cell qtCell{metrics.ascent(), metrics.descent()};
    if (font.pointSizeF() <= 0)
        return qtCell;
    const QRawFont raw = QRawFont::fromFont(layout);
    const QByteArray os2 = raw.fontTable("OS/2");
    constexpr int FsSelection = 62, WinAscent = 74, WinDescent = 76;
    constexpr quint16 UseTypoMetrics = 1u << 7;
    if (os2.size() < WinDescent + 2 || raw.unitsPerEm() <= 0 || !(bigEndian16(os2, FsSelection) & UseTypoMetrics))
        return qtCell;
    const double pixelsPerUnit = font.pointSizeF() * Dpi / 72.0 / raw.unitsPerEm();
    return {bigEndian16(os2, WinAscent) * pixelsPerUnit, bigEndian16(os2, WinDescent) * pixelsPerUnit};
}

TextMeasure::TextMeasure() : m_device(1, 1, QImage::Format_RGB32)
{
    m_device.setDotsPerMeterX(dotsPerMetre(Dpi));
    m_device.setDotsPerMeterY(dotsPerMetre(Dpi));
}

QFont TextMeasure::layoutFont(const QFont &font)
{
    QFont f(font);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

Distance TextMeasure::width(const QFont &font, const QString &text) const
{
    QFontMetricsF metrics(layoutFont(font), &m_device);
    return Distance::pixels(metrics.horizontalAdvance(text), Dpi);
}

Distance TextMeasure::lineHeight(const QFont &font) const
{
    const Cell c = cell(font);
    return Distance::pixels(c.ascent + c.descent, Dpi);
}

Distance TextMeasure::ascent(const QFont &font) const
{
    return Distance::pixels(cell(font).ascent, Dpi);
}

QStringList TextMeasure::wrap(const QFont &font, const QString &text, Distance width) const
{
    const QFontMetricsF metrics(layoutFont(font), &m_device);
    const double limit = width.toPixels(Dpi);
    auto fits = [&](const QString &s) { return metrics.horizontalAdvance(s) <= limit; };

    QStringList lines;
    const QStringList paragraphs = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString &paragraph : paragraphs) {
        QString line;
        const QStringList words = paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (QString word : words) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (fits(candidate)) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                lines.append(line);
            line.clear();
            // A word that is too long alone is cut where it no longer fits.
            while (!fits(word)) {
                qsizetype n = 1;
                while (n < word.size() && fits(word.left(n + 1)))
                    ++n;
                lines.append(word.left(n));
                word = word.mid(n);
            }
            line = word;
        }
        lines.append(line);
    }
    return lines;
}
