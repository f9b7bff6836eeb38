#include "textmeasure.h"

#include <QRawFont>

namespace {

constexpr int dotsPerMetre(double dpi)
{
    return int(dpi / 0.0254 + 0.5);
}

// Widths kept per font; past this many the kept widths start over, so texts that
// never repeat (names, documents) cannot grow the memory of a long run.
constexpr qsizetype KeptWidths = 4096;

// The text's paragraphs: split at CR LF, CR or LF.
QStringList paragraphsOf(const QString &text)
{
    QStringList paragraphs;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        paragraphs.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    paragraphs.append(text.mid(start));
    return paragraphs;
}

quint16 bigEndian16(const QByteArray &table, int offset)
{
    return quint16((quint8(table.at(offset)) << 8) | quint8(table.at(offset + 1)));
}

// A line's extent above and below the baseline, in pixels of the device.
struct Cell {
    double ascent;
    double descent;
};

// The text cell of the Windows text functions, which card layouts are designed with,
// runs from the font's winAscent above the baseline to its winDescent below. Qt takes
// the same height from most fonts, but from a font that sets "use typographic metrics"
// (Tahoma) it takes the smaller typographic ascender, which would draw those texts
// higher in their boxes than every other text. For such a font the Windows values are
// read from its OS/2 table.
Cell textCell(const QFont &font, const QFont &layout, const QFontMetricsF &metrics, double dpi)
{
    const Cell qtCell{metrics.ascent(), metrics.descent()};
    if (font.pointSizeF() <= 0)
        return qtCell;
    const QRawFont raw = QRawFont::fromFont(layout);
    const QByteArray os2 = raw.fontTable("OS/2");
    constexpr int FsSelection = 62, WinAscent = 74, WinDescent = 76;
    constexpr quint16 UseTypoMetrics = 1u << 7;
    if (os2.size() < WinDescent + 2 || raw.unitsPerEm() <= 0 || !(bigEndian16(os2, FsSelection) & UseTypoMetrics))
        return qtCell;
    const double pixelsPerUnit = font.pointSizeF() * dpi / 72.0 / raw.unitsPerEm();
    return {bigEndian16(os2, WinAscent) * pixelsPerUnit, bigEndian16(os2, WinDescent) * pixelsPerUnit};
}

} // namespace

class TextMeasure::FontMetrics {
public:
    FontMetrics(const QFont &font, const QImage &device) : m_metrics(TextMeasure::layoutFont(font), &device)
    {
        const Cell cell = textCell(font, TextMeasure::layoutFont(font), m_metrics, TextMeasure::Dpi);
        m_ascent = cell.ascent;
        m_lineHeight = cell.ascent + cell.descent;
    }

    double ascent() const { return m_ascent; }
    double lineHeight() const { return m_lineHeight; }

    double width(const QString &text)
    {
        if (const auto kept = m_widths.constFind(text); kept != m_widths.constEnd())
            return kept.value();
        if (m_widths.size() >= KeptWidths)
            m_widths.clear();
        const double w = m_metrics.horizontalAdvance(text);
        m_widths.insert(text, w);
        return w;
    }

private:
    QFontMetricsF m_metrics;
    double m_ascent = 0;
    double m_lineHeight = 0;
    QHash<QString, double> m_widths;
};

TextMeasure::TextMeasure() : m_device(1, 1, QImage::Format_RGB32)
{
    m_device.setDotsPerMeterX(dotsPerMetre(Dpi));
    m_device.setDotsPerMeterY(dotsPerMetre(Dpi));
}

TextMeasure::~TextMeasure() = default;

QFont TextMeasure::layoutFont(const QFont &font)
{
    QFont f(font);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

TextMeasure::FontMetrics &TextMeasure::metricsOf(const QFont &font) const
{
    std::shared_ptr<FontMetrics> &metrics = m_fonts[font];
    if (!metrics)
        metrics = std::make_shared<FontMetrics>(font, m_device);
    return *metrics;
}

Distance TextMeasure::width(const QFont &font, const QString &text) const
{
    return Distance::pixels(metricsOf(font).width(text), Dpi);
}

Distance TextMeasure::lineHeight(const QFont &font) const
{
    return Distance::pixels(metricsOf(font).lineHeight(), Dpi);
}

Distance TextMeasure::ascent(const QFont &font) const
{
    return Distance::pixels(metricsOf(font).ascent(), Dpi);
}

QStringList TextMeasure::wrap(const QFont &font, const QString &text, Distance width) const
{
    FontMetrics &metrics = metricsOf(font);
    const double limit = width.toPixels(Dpi);
    auto fits = [&](const QString &s) { return metrics.width(s) <= limit; };

    QStringList lines;
    for (const QString &paragraph : paragraphsOf(text)) {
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
