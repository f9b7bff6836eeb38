#include "textmeasure.h"

#include <QFontMetricsF>
#include <QRegularExpression>

namespace {
constexpr int dotsPerMetre(double dpi) { return int(dpi / 0.0254 + 0.5); }
} // namespace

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
    QFontMetricsF metrics(layoutFont(font), &m_device);
    return Distance::pixels(metrics.ascent() + metrics.descent(), Dpi);
}

Distance TextMeasure::ascent(const QFont &font) const
{
    QFontMetricsF metrics(layoutFont(font), &m_device);
    return Distance::pixels(metrics.ascent(), Dpi);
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
