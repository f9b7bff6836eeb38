#pragma once

#include "distance.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

// Measures texts for layout on one fixed high-resolution device, so a layout is the
// same whatever screen or printer it is later drawn on.
class TextMeasure {
public:
    static constexpr double Dpi = 1200.0;

    TextMeasure();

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
    // A line's extent above and below the baseline, in pixels of the device.
    struct Cell {
        double ascent;
        double descent;
    };
    Cell cell(const QFont &font) const;

    QImage m_device;
};
