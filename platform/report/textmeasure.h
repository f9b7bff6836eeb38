#pragma once

#include "distance.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

// Measures texts for layout on one fixed high-resolution device, so a layout is the
// same whatever screen or printer it is later drawn on. The metrics of each font and
// the widths of the texts measured in it are kept, so the texts that repeat on every
// card are measured once.
class TextMeasure {
public:
    static constexpr double Dpi = 1200.0;

    TextMeasure();
    ~TextMeasure();

    // The font as layout and drawing use it: outlines without hinting, so widths scale
    // linearly with the device resolution.
    static QFont layoutFont(const QFont &font);

    Distance width(const QFont &font, const QString &text) const;
    // Height of one line: ascent plus descent, as the Windows text functions measure
    // them (see cell()).
    Distance lineHeight(const QFont &font) const;
    Distance ascent(const QFont &font) const;

    // The text broken into lines no wider than 'width': at line breaks, then between
    // words; a word wider than 'width' on its own is broken between characters.
    QStringList wrap(const QFont &font, const QString &text, Distance width) const;

private:
    class FontMetrics;
    FontMetrics &metricsOf(const QFont &font) const;

    QImage m_device;
    mutable QHash<QFont, std::shared_ptr<FontMetrics>> m_fonts;
};
