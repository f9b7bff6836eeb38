/*
 * Lays out one line with QTextLayout on the given device, with wrapping off. It then moves every
 * glyph up by the line's ascent, so that the glyph positions are measured from the baseline.
 */
#include "textshaper.h"

#include <QTextLayout>

QList<QGlyphRun> TextShaper::shape(const QFont &font, const QString &line, QPaintDevice *device)
{
    QTextLayout layout(line, font, device);
    layout.setCacheEnabled(true);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    layout.endLayout();
    QList<QGlyphRun> runs = layout.glyphRuns();
    // Empty text gives no valid line, so the glyphs are not moved.
    const double ascent = textLine.isValid() ? textLine.ascent() : 0.0;
    for (QGlyphRun &run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF &p : positions)
            p.ry() -= ascent;
        run.setPositions(positions);
    }
    return runs;
}
