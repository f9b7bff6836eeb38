#pragma once

#include "pagemodel.h"

#include <QGlyphRun>
#include <QHash>
#include <QList>

class QPainter;

// Draws pages of the page model with a painter, at the resolution of the painter's
// device, the device's origin being the paper's top-left corner. The one renderer of
// the preview, the printer and PDF files.
//
// On PDF devices (files and the printer) a renderer keeps every line of text it has
// shaped, by font, text and resolution, so the lines that repeat on every card and every
// page are shaped once for a whole run.
class PageRenderer {
public:
    // Lengths and font sizes follow the device's logical resolution.
    void draw(QPainter &painter, const ReportPage &page);

    // Draws one page with a renderer of its own.
    static void render(QPainter &painter, const ReportPage &page);

private:
    struct LineKey {
        QFont font;
        QString text;
        int dpiX;
        int dpiY;
        bool operator==(const LineKey &) const = default;
        friend size_t qHash(const LineKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.font, key.text, key.dpiX, key.dpiY);
        }
    };

    void drawText(QPainter &painter, const PlacedText &text);
    const QList<QGlyphRun> &shapedLine(QPainter &painter, const QFont &font, const QString &line);

    QHash<LineKey, QList<QGlyphRun>> m_lines;
};
