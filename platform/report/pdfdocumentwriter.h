#pragma once

#include "distance.h"
#include "pdfcontentstream.h"
#include "pdfformcache.h"
#include "pdfobjectwriter.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QPointF>
#include <QRect>
#include <QString>
#include <memory>

class PdfFontSubset;
class QGlyphRun;
class QIODevice;
class QRawFont;
struct ReportPage;

// Writes pages of the page model as a PDF document onto a device, page by page, as
// PageRenderer draws them on Qt's PDF writer at 1200 dpi: the same coordinates, the
// same glyphs at the same places, so that both look alike to the pixel. The part of a
// band that repeats on every card goes once into a form (PdfFormCache); fonts are
// embedded as subsets of the glyphs used, written with the document's end; a picture
// drawn more than once is one image.
class PdfDocumentWriter {
public:
    // The resolution of the page's coordinates, as Qt's writer is set up.
    static constexpr double Dpi = 1200.0;

    PdfDocumentWriter(QIODevice &device, Distance pageWidth, Distance pageHeight, const QString &title);
    ~PdfDocumentWriter();
    PdfDocumentWriter(const PdfDocumentWriter &) = delete;
    PdfDocumentWriter &operator=(const PdfDocumentWriter &) = delete;

    void addPage(const ReportPage &page);
    // The fonts, the page tree, the document's information and its cross-reference
    // table; a document without pages gets one empty page.
    void finish();

    // The errno of the first failed write, or 0.
    int failure() const { return m_writer.failure(); }

private:
    // A shaped line's glyph run for a content stream: its font and size, its glyphs
    // and their places from the line's origin.
    struct TextRun {
        PdfFontSubset *font;
        QByteArray fontName;
        double size;
        QList<quint32> glyphs;
        QList<QPointF> positions;
        // A bold that the font engine makes of a regular face draws the glyphs a second
        // time, this far to the left (0: none).
        double emboldenedBy;
    };
    struct LineKey {
        QFont font;
        QString text;
        bool operator==(const LineKey &) const = default;
        friend size_t qHash(const LineKey &key, size_t seed = 0) { return qHashMulti(seed, key.font, key.text); }
    };
    // What a content stream refers to, for its resources.
    using XObjects = QMap<int, QByteArray>;

    void drawItem(PdfContentStream &out, const PlacedItem &item, QPointF origin, XObjects &used);
    void drawText(PdfContentStream &out, const PlacedText &text, QPointF origin);
    static void showGlyphs(PdfContentStream &out, const TextRun &run, QPointF lineOrigin);
    void drawImage(PdfContentStream &out, const PlacedImage &image, QPointF origin, XObjects &used);
    void writeForm(const PdfFormCache::Form &form);
    const QList<TextRun> &shapedLine(const QFont &font, const QString &line);
    TextRun prepareRun(const QGlyphRun &run, const QString &line, qsizetype &cursor);
    PdfFontSubset &fontOf(const QRawFont &font);
    int imageObject(const PlacedImage &image);
    QByteArray resources(const XObjects &used) const;
    QRectF pixels(const RectMm &box, QPointF origin) const;

    PdfObjectWriter m_writer;
    QString m_title;
    QRect m_mediaBox; // in points
    int m_pagesId;
    int m_fontsId;
    QList<int> m_pageIds;
    PdfFormCache m_forms;
    QHash<QString, std::shared_ptr<PdfFontSubset>> m_fonts;
    QHash<qint64, int> m_images; // by QImage::cacheKey()
    QHash<LineKey, QList<TextRun>> m_lines;
    QImage m_device; // the resolution that lines are shaped at
    PdfContentStream m_content;
};
