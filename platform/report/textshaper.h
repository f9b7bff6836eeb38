#pragma once

#include <QGlyphRun>
#include <QList>

class QFont;
class QPaintDevice;
class QString;

// One line of text shaped as QPainter::drawText() shapes it on a device: its glyph
// runs, each glyph placed from the line's baseline at the device's resolution. The
// renderer and the PDF writer take their glyphs from here, so both place them alike.
class TextShaper {
public:
    static QList<QGlyphRun> shape(const QFont &font, const QString &line, QPaintDevice *device);
};
