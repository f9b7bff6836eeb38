/*
 * Writes report pages as PDF objects through m_writer, drawing every item directly as PDF
 * operators. Each page's content is built in one reused PdfContentStream, in Qt-style pixels at
 * Dpi from the top-left corner, under a transform into PDF points. Bands that PdfFormCache turns
 * into forms are written once as form XObjects and drawn with Do; other items are drawn inline.
 * Text is shaped against an in-memory image set to Dpi, its glyphs recorded in one subset per
 * font, and images are kept by cache key. finish writes the fonts, page tree, catalog and
 * information last, so every addPage must come before it.
 */
#include "pdfdocumentwriter.h"

#include "pagemodel.h"
#include "pageoutput.h"
#include "pdffontsubset.h"
#include "textshaper.h"

#include <QBuffer>
#include <QDateTime>
#include <QGlyphRun>
#include <QImageWriter>
#include <QRawFont>

namespace {

// Shaped lines kept; past this many they start over, so texts that never repeat (names,
// documents) cannot grow the memory of a long run.
constexpr qsizetype KeptLines = 4096;
// Images kept by their picture, so one drawn again is written once; past this many the
// list starts over.
constexpr qsizetype KeptImages = 512;
// How far (in pixels of 1200 dpi) a glyph may be from where the font's width of the one
// before it leaves the pen before it is moved to its place: 0.0004 mm, a seventieth of a
// pixel at 300 dpi, well within the quarter pixel that rasterizers place glyphs at.
constexpr double PenSlack = 0.02;

// Every length in the writer is in pixels at Dpi; the page transform later scales them to points.
double px(Distance d)
{
    return d.toPixels(PdfDocumentWriter::Dpi);
}

// A band's place, where a form of its items is put: at a 64th of a pixel, so that the
// glyphs inside keep the places Qt's text engine rounds them to.
QPointF formOrigin(const RectMm &band)
{
    // Example: 10.003 px times 64 is 640.192, which rounds to 640 and gives 10.0 px.
    return QPointF(std::round(px(band.left) * 64.0) / 64.0, std::round(px(band.top) * 64.0) / 64.0);
}

QByteArray ref(int id)
{
    // An indirect reference with generation 0; e.g. 12 gives "12 0 R".
    return QByteArray::number(id) + " 0 R";
}

// A text string of the document's information: UTF-16 with its byte order mark.
QByteArray textString(const QString &text)
{
    QByteArray hex = "<FEFF";
    // OR-ing with 0x10000 forces five hex digits, and mid(1) drops the leading 1, leaving each
    // UTF-16 unit as four upper-case digits; e.g. 'A' gives 0041.
    for (const QChar c : text)
        hex.append(QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper());
    return hex + ">";
}

// The colour components of a baseline JPEG (its frame header), 0 when not found.
int jpegComponents(const QByteArray &jpeg)
{
    // Segments start after the two-byte start marker. Each segment is 0xFF, a marker byte and a
    // big-endian length that counts itself but not the marker, hence the step of 2 + length. The
    // bound keeps offset i + 9 readable.
    for (qsizetype i = 2; i + 9 < jpeg.size();) {
        // Where a marker is expected, any other byte ends the search with 0.
        if (uchar(jpeg.at(i)) != 0xFF)
            return 0;
        const uchar marker = uchar(jpeg.at(i + 1));
        const int length = (uchar(jpeg.at(i + 2)) << 8) | uchar(jpeg.at(i + 3));
        // In a frame header the bytes are: marker 2, length 2, precision 1, height 2 and width 2,
        // so the component count sits at offset 9.
        if (marker >= 0xC0 && marker <= 0xC3)
            return uchar(jpeg.at(i + 9));
        i += 2 + length;
    }
    return 0;
}

void setPen(PdfContentStream &out, const PlacedShape &shape)
{
    out.strokeColor(shape.pen);
    // The pen width is in pixels at Dpi, like every coordinate here, so the page transform scales
    // it with them.
    out.number(px(shape.penWidth)).raw("w\n");
}

void drawShape(PdfContentStream &out, const PlacedShape &shape, const QRectF &box)
{
    // A transparent pen or fill is left out rather than drawn, because colours are written without
    // alpha.
    const bool pen = shape.pen.alpha() > 0;
    switch (shape.kind) {
    case PlacedShape::HorizontalLine:
    case PlacedShape::VerticalLine: {
        if (!pen)
            return;
        out.save();
        setPen(out, shape);
        // Line cap 1 is round and 0 is flat.
        out.raw(shape.roundEnds ? "1 J\n" : "0 J\n");
        const bool across = shape.kind == PlacedShape::HorizontalLine;
        const QPointF from = across ? QPointF(box.left(), box.center().y()) : QPointF(box.center().x(), box.top());
        const QPointF to = across ? QPointF(box.right(), box.center().y()) : QPointF(box.center().x(), box.bottom());
        // m moves to the start, l adds the segment and S strokes it.
        out.number(from.x()).number(from.y()).raw("m ").number(to.x()).number(to.y()).raw("l S\n");
        out.restore();
        return;
    }
    case PlacedShape::Rectangle: {
        const bool fill = shape.fill.alpha() > 0;
        if (!pen && !fill)
            return;
        out.save();
        if (fill)
            out.fillColor(shape.fill);
        if (pen) {
            setPen(out, shape);
            // Join style 0 is a miter join, which keeps the corners square as the painter renderer
            // does.
            out.raw("0 j\n");
        }
        out.rect(box);
        // B fills and then strokes, S only strokes and f only fills; e.g. a visible pen with a
        // transparent fill gives S.
        out.raw(pen && fill ? "B\n" : pen ? "S\n" : "f\n");
        out.restore();
        return;
    }
    }
}

void drawBars(PdfContentStream &out, const PlacedBars &bars, const QRectF &box)
{
    // The background is painted even with no bars, so an empty code still paints its box.
    out.fillRect(box, bars.background);
    if (bars.bars.isEmpty() || bars.color.alpha() == 0)
        return;
    out.save();
    out.clipTo(box);
    // All bars go into one path that a single f fills with the nonzero rule, so overlapping bars
    // stay filled and neighbouring ones meet without seams.
    out.fillColor(bars.color);
    for (const QRectF &bar : bars.bars)
        out.rect(QRectF(box.left() + px(Distance::mm(bar.left())), box.top() + px(Distance::mm(bar.top())),
                        px(Distance::mm(bar.width())), px(Distance::mm(bar.height()))));
    out.raw("f\n");
    out.restore();
}

} // namespace

// The pages and fonts ids are reserved at once, so every page and form can refer to them before
// finish writes them. m_device is the 1 × 1 image that text is shaped against.
PdfDocumentWriter::PdfDocumentWriter(QIODevice &device, Distance pageWidth, Distance pageHeight, const QString &title)
    : m_writer(device), m_title(title), m_mediaBox(pageLayoutOf(pageWidth, pageHeight).fullRectPoints()),
      m_pagesId(m_writer.reserve()), m_fontsId(m_writer.reserve()), m_device(1, 1, QImage::Format_RGB32)
{
    // Dots per metre from dots per inch; e.g. 1200 dpi divided by 0.0254 is 47244.09, which rounds
    // to 47244.
    const int dotsPerMetre = int(Dpi / 0.0254 + 0.5);
    m_device.setDotsPerMeterX(dotsPerMetre);
    m_device.setDotsPerMeterY(dotsPerMetre);
}

PdfDocumentWriter::~PdfDocumentWriter() = default;

QRectF PdfDocumentWriter::pixels(const RectMm &box, QPointF origin) const
{
    // Subtracting the origin gives coordinates relative to a form's placement; pages pass a zero
    // origin.
    return QRectF(px(box.left) - origin.x(), px(box.top) - origin.y(), px(box.width), px(box.height));
}

void PdfDocumentWriter::addPage(const ReportPage &page)
{
    PdfContentStream &out = m_content;
    // m_content is reused from page to page, so it is emptied first.
    out.clear();
    XObjects used;
    // Qt's page: device pixels from the top-left corner, points from the bottom-left.
    out.transform(72.0 / Dpi, 0, 0, -72.0 / Dpi, 0, m_mediaBox.height());
    for (const PlacedBand &band : page.bands) {
        // The cache decides which items of the band go into a form and which (own) are drawn on
        // the page itself; the callback reserves an id for a new form.
        const PdfFormCache::Placement placement =
            m_forms.place(band, page.region, [this] { return m_writer.reserve(); });
        if (placement.form) {
            // A new form is written at once; later bands that get the same form only refer to its
            // id.
            if (placement.isNew)
                writeForm(*placement.form);
            used.insert(placement.form->objectId, placement.form->name);
            const QPointF at = formOrigin(band.box);
            out.save();
            // Written with six decimals so that the 64th of a pixel is kept exactly; 1/64 is
            // 0.015625.
            out.raw("1 0 0 1 ").exact(at.x()).exact(at.y()).raw("cm\n");
            out.drawObject(placement.form->name);
            out.restore();
        }
        // Items outside the form are drawn with a zero origin, in page pixels.
        for (const qsizetype i : placement.own)
            drawItem(out, band.items.at(i), QPointF(), used);
    }
    const int contents = m_writer.reserve();
    const int pageId = m_writer.reserve();
    m_writer.writeStream(contents, QByteArray(), out.data());
    m_writer.write(pageId, "<< /Type /Page /Parent " + ref(m_pagesId) + " /MediaBox [0 0 " +
                               QByteArray::number(m_mediaBox.width()) + ' ' + QByteArray::number(m_mediaBox.height()) +
                               "] /Resources " + resources(used) + " /Contents " + ref(contents) + " >>");
    // The page ids, in this order, become the page tree's Kids in finish.
    m_pageIds.append(pageId);
}

void PdfDocumentWriter::writeForm(const PdfFormCache::Form &form)
{
    PdfContentStream out;
    XObjects used;
    // Items are drawn relative to the band's rounded place, the same point addPage moves to before
    // Do, so they land where they would if drawn inline.
    const QPointF origin = formOrigin(form.reference.box);
    for (const qsizetype i : form.items)
        drawItem(out, form.reference.items.at(i), origin, used);
    // In the form's coordinates the box runs from one pixel beyond the page's top-left corner to
    // at least one pixel beyond its bottom-right, so nothing on the page is cut off.
    const QByteArray bbox = "[" + QByteArray::number(-origin.x() - 1) + ' ' + QByteArray::number(-origin.y() - 1) +
                            ' ' + QByteArray::number(px(Distance::pt(m_mediaBox.width())) + 1) + ' ' +
                            QByteArray::number(px(Distance::pt(m_mediaBox.height())) + 1) + "]";
    m_writer.writeStream(form.objectId,
                         " /Type /XObject /Subtype /Form /BBox " + bbox + " /Resources " + resources(used), out.data());
}

QByteArray PdfDocumentWriter::resources(const XObjects &used) const
{
    // Every resource dictionary refers to the one font dictionary that finish writes.
    QByteArray dict = "<< /Font " + ref(m_fontsId);
    if (!used.isEmpty()) {
        dict.append(" /XObject <<");
        // Each used object is listed by name with its id; e.g. "/Im7 7 0 R".
        for (auto it = used.cbegin(); it != used.cend(); ++it)
            dict.append(" /" + it.value() + ' ' + ref(it.key()));
        dict.append(" >>");
    }
    return dict + " >>";
}

void PdfDocumentWriter::drawItem(PdfContentStream &out, const PlacedItem &item, QPointF origin, XObjects &used)
{
    std::visit(
        [&](const auto &i) {
            using T = std::decay_t<decltype(i)>;
            if constexpr (std::is_same_v<T, PlacedText>)
                drawText(out, i, origin);
            else if constexpr (std::is_same_v<T, PlacedShape>)
                drawShape(out, i, pixels(i.box, origin));
            else if constexpr (std::is_same_v<T, PlacedImage>)
                drawImage(out, i, origin, used);
            else
                drawBars(out, i, pixels(i.box, origin));
        },
        item);
}

void PdfDocumentWriter::drawText(PdfContentStream &out, const PlacedText &text, QPointF origin)
{
    const QRectF box = pixels(text.box, origin);
    // The background fills the box first, as in the painter renderer; with no lines or a
    // transparent colour nothing more is drawn.
    out.fillRect(box, text.background);
    if (text.lines.isEmpty() || text.color.alpha() == 0)
        return;
    // A PDF clip is undone only by restoring the graphics state, hence the save and restore around
    // it.
    if (text.clip) {
        out.save();
        out.clipTo(box);
    }
    out.fillColor(text.color);
    for (qsizetype i = 0; i < text.lines.size(); ++i) {
        const Distance baseline = text.box.top + text.ascent + text.lineHeight * double(i);
        // The same baseline as the painter renderer uses (top plus ascent plus i line heights),
        // here in pixels relative to the origin.
        const QPointF lineOrigin(box.left(), px(baseline) - origin.y());
        for (const TextRun &run : shapedLine(text.font, text.lines.at(i)))
            showGlyphs(out, run, lineOrigin);
    }
    if (text.clip)
        out.restore();
}

const QList<PdfDocumentWriter::TextRun> &PdfDocumentWriter::shapedLine(const QFont &font, const QString &line)
{
    // Font and text alone make the key, because all shaping here is done on m_device at the one
    // resolution.
    LineKey key{font, line};
    if (const auto kept = m_lines.constFind(key); kept != m_lines.constEnd())
        return kept.value();
    if (m_lines.size() >= KeptLines)
        m_lines.clear();
    QList<TextRun> runs;
    qsizetype cursor = 0;
    // Runs without glyphs are dropped; cursor carries over from run to run, so each run's glyphs
    // are matched with the characters after those of the run before.
    for (const QGlyphRun &run : TextShaper::shape(font, line, &m_device)) {
        if (!run.glyphIndexes().isEmpty())
            runs.append(prepareRun(run, line, cursor));
    }
    // The reference into m_lines stays valid while the hash is unchanged; drawText shows all of a
    // line's runs before shaping the next line.
    return *m_lines.insert(key, std::move(runs));
}

// Each glyph is placed where Qt's PDF writer places it: at its shaped place from the
// line's origin, rounded to a 64th of a pixel (the glyph positions of Qt's text engine).
// It is shown after the one before it, moved from where that one's width leaves the pen
// when they differ; a glyph off the line's baseline starts a new line of the text object.
void PdfDocumentWriter::showGlyphs(PdfContentStream &out, const TextRun &run, QPointF lineOrigin)
{
    // Each glyph's place from the line origin, rounded to a 64th of a pixel.
    const auto placed = [&](qsizetype g) {
        const QPointF at = lineOrigin + run.positions.at(g);
        return QPointF(std::round(at.x() * 64.0) / 64.0, std::round(at.y() * 64.0) / 64.0);
    };
    const QPointF start = placed(0);
    // A zero size would divide by zero in the spacing correction, so the size falls back to 1.
    const double size = run.size > 0 ? run.size : 1;
    const auto show = [&](double shiftX) {
        // The text matrix flips y back so glyphs stand upright under the flipped page transform;
        // shiftX moves the second drawing left.
        out.raw("1 0 0 -1 ").exact(start.x() - shiftX).exact(start.y()).raw("Tm\n[<");
        QPointF lineStart = start;
        double pen = 0; // along the text line, from its start
        for (qsizetype g = 0; g < run.glyphs.size(); ++g) {
            if (g > 0) {
                const QPointF at = placed(g);
                // A glyph on another baseline closes the TJ array and moves there with Td; y is
                // negated because the text matrix is flipped.
                if (at.y() != lineStart.y()) {
                    out.raw(">] TJ\n").exact(at.x() - lineStart.x()).exact(lineStart.y() - at.y()).raw("Td [<");
                    lineStart = at;
                    pen = 0;
                } else if (const double off = pen - (at.x() - lineStart.x()); std::abs(off) > PenSlack) {
                    // off is how far the pen lies past the glyph's place. TJ numbers are
                    // thousandths of the size taken from the pen, so a positive number moves the
                    // glyph left. E.g. with the pen at 10.5 px, the glyph at 10.4 px and a size of
                    // 40, the number is 2.5.
                    out.raw(">").number(off * 1000.0 / size).raw("<");
                    // After a correction the pen sits at the glyph's place, so errors do not add
                    // up along the line.
                    pen = at.x() - lineStart.x();
                }
            }
            out.hex16(run.glyphs.at(g));
            // Widths are in thousandths of the size, so each glyph moves the pen by width × size /
            // 1000.
            pen += run.font->width(run.glyphs.at(g)) * size / 1000.0;
        }
        out.raw(">] TJ\n");
    };
    // The font's resource name and the run's size in pixels; the page transform turns pixels into
    // points.
    out.raw("BT\n/").raw(run.fontName).raw(" ").number(run.size).raw("Tf\n");
    show(0);
    if (run.emboldenedBy > 0) {
        // The second drawing is no text of its own for a reader.
        out.raw("/Span << /ActualText <> >> BDC\n");
        show(run.emboldenedBy);
        out.raw("EMC\n");
    }
    out.raw("ET\n");
}

// The characters of each glyph are found along the line for the font's ToUnicode map: a
// glyph that the font's character map gives for the next character stands for it, one
// that it does not (a ligature) for the characters up to the next glyph's.
PdfDocumentWriter::TextRun PdfDocumentWriter::prepareRun(const QGlyphRun &run, const QString &line, qsizetype &cursor)
{
    const QRawFont raw = run.rawFont();
    PdfFontSubset &font = fontOf(raw);
    TextRun result{
        &font, "F" + QByteArray::number(font.objectId()), raw.pixelSize(), run.glyphIndexes(), run.positions(), 0.0};
    // A bold weight that the subset's font is not bold in is imitated by drawing the run twice,
    // shifted by half the line thickness.
    if (raw.weight() >= QFont::Bold && !font.isBold())
        result.emboldenedBy = 0.5 * raw.lineThickness();

    QList<quint32> mapped(line.size());
    int count = int(line.size());
    // When the characters cannot be mapped, count 0 makes every character's glyph 0, so glyphs are
    // matched only through the spans below.
    if (!raw.glyphIndexesForChars(line.constData(), int(line.size()), mapped.data(), &count))
        count = 0;
    const auto charGlyph = [&](qsizetype i) { return i < count ? mapped.at(i) : quint32(0); };
    const QList<quint32> &glyphs = result.glyphs;
    for (qsizetype g = 0; g < glyphs.size(); ++g) {
        const quint32 glyph = glyphs.at(g);
        QString text;
        // The glyph matches the next character, so it stands for that one character.
        if (cursor < line.size() && charGlyph(cursor) == glyph) {
            text = line.mid(cursor, 1);
            ++cursor;
        } else if (cursor < line.size()) {
            const quint32 next = g + 1 < glyphs.size() ? glyphs.at(g + 1) : 0;
            qsizetype end = cursor + 1;
            // Otherwise the glyph covers the characters up to the one that maps to the next glyph,
            // and the last glyph takes the rest of the line; e.g. "ffi" shaped as one glyph before
            // "x" gets "ffi". If the next glyph is not found further on, the glyph gets no text
            // and the cursor stays.
            while (end < line.size() && (next == 0 || charGlyph(end) != next))
                ++end;
            if (next == 0 || end < line.size()) {
                text = line.mid(cursor, end - cursor);
                cursor = end;
            }
        }
        // Every glyph is recorded in the subset, with its characters when they were found.
        font.use(glyph, text);
    }
    return result;
}

PdfFontSubset &PdfDocumentWriter::fontOf(const QRawFont &font)
{
    // One subset for each family, style name, weight and style; faces that differ only in size
    // share it.
    const QString key = font.familyName() + QLatin1Char('\n') + font.styleName() + QLatin1Char('\n') +
                        QString::number(font.weight()) + QLatin1Char('\n') + QString::number(int(font.style()));
    // operator[] adds an empty pointer for a new key, which is then filled; each subset's id is
    // reserved once, and its object is written in finish.
    std::shared_ptr<PdfFontSubset> &subset = m_fonts[key];
    if (!subset)
        subset = std::make_shared<PdfFontSubset>(font, m_writer.reserve());
    return *subset;
}

void PdfDocumentWriter::drawImage(PdfContentStream &out, const PlacedImage &image, QPointF origin, XObjects &used)
{
    // A null picture draws nothing and adds no resource.
    if (image.image.isNull())
        return;
    const int id = imageObject(image);
    const QByteArray name = "Im" + QByteArray::number(id);
    used.insert(id, name);
    const QRectF target = pixels(image.imageRect, origin);
    out.save();
    out.clipTo(pixels(image.box, origin));
    // An image fills the unit square; this matrix stretches it to the target and flips it, with
    // unit y 0 at the target's bottom, so the image's top row lands at the top.
    out.transform(target.width(), 0, 0, -target.height(), target.left(), target.bottom());
    out.drawObject(name);
    out.restore();
}

int PdfDocumentWriter::imageObject(const PlacedImage &placed)
{
    const QImage &image = placed.image;
    // Keyed by QImage::cacheKey, so copies of the same unchanged image share one object.
    if (const auto kept = m_images.constFind(image.cacheKey()); kept != m_images.constEnd())
        return kept.value();
    // Clearing forgets the written ids, so an image met again afterwards is written anew.
    if (m_images.size() >= KeptImages)
        m_images.clear();
    const int id = m_writer.reserve();
    m_images.insert(image.cacheKey(), id);
    const QByteArray size =
        " /Width " + QByteArray::number(image.width()) + " /Height " + QByteArray::number(image.height());
    const QByteArray common = " /Type /XObject /Subtype /Image" + size + " /BitsPerComponent 8 /Interpolate true";

    const int components = placed.jpeg.isEmpty() ? 0 : jpegComponents(placed.jpeg);
    // Only one- or three-component JPEGs are embedded as they are, through DCTDecode; any other
    // count, or no JPEG, falls back to raw pixels.
    if (components == 1 || components == 3) {
        m_writer.writeStream(id,
                             common + (components == 1 ? " /ColorSpace /DeviceGray" : " /ColorSpace /DeviceRGB") +
                                 " /Filter /DCTDecode",
                             placed.jpeg, false);
        return id;
    }
    // An image with alpha goes out as RGB even when grey, with its alpha written apart as a soft
    // mask.
    const bool gray = image.isGrayscale() && !image.hasAlphaChannel();
    QImage pixels = image.convertToFormat(gray ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    // Rows are copied without the scan line's padding; e.g. a 101 px RGB row is 303 bytes while
    // its scan line takes 304.
    const int rowBytes = image.width() * (gray ? 1 : 3);
    QByteArray data;
    data.reserve(qsizetype(rowBytes) * image.height());
    for (int y = 0; y < image.height(); ++y)
        data.append(reinterpret_cast<const char *>(pixels.constScanLine(y)), rowBytes);
    QByteArray mask;
    if (image.hasAlphaChannel()) {
        const QImage alpha = image.convertToFormat(QImage::Format_Alpha8);
        QByteArray levels;
        levels.reserve(qsizetype(image.width()) * image.height());
        bool opaque = true;
        for (int y = 0; y < image.height(); ++y) {
            const char *row = reinterpret_cast<const char *>(alpha.constScanLine(y));
            levels.append(row, image.width());
            // The check stops once a pixel that is not fully opaque is seen, but every row's
            // levels are still collected.
            for (int x = 0; x < image.width() && opaque; ++x)
                opaque = uchar(row[x]) == 255;
        }
        // A mask is written only when at least one pixel is not fully opaque.
        if (!opaque) {
            const int maskId = m_writer.reserve();
            m_writer.writeStream(maskId,
                                 " /Type /XObject /Subtype /Image" + size +
                                     " /BitsPerComponent 8 /Interpolate true /ColorSpace /DeviceGray",
                                 levels);
            mask = " /SMask " + ref(maskId);
        }
    }
    m_writer.writeStream(id, common + (gray ? " /ColorSpace /DeviceGray" : " /ColorSpace /DeviceRGB") + mask, data);
    return id;
}

void PdfDocumentWriter::finish()
{
    // With no pages added, one blank page is written, so the file always has a page.
    if (m_pageIds.isEmpty())
        addPage(ReportPage());
    QByteArray fonts = "<<";
    for (auto it = m_fonts.cbegin(); it != m_fonts.cend(); ++it) {
        // Fonts are written last, after every page has added its glyphs to the subsets.
        it.value()->write(m_writer);
        // The names match those the text runs use: F followed by the object id.
        fonts.append(" /F" + QByteArray::number(it.value()->objectId()) + ' ' + ref(it.value()->objectId()));
    }
    m_writer.write(m_fontsId, fonts + " >>");

    QByteArray kids;
    // Room for about ten bytes per page reference.
    kids.reserve(m_pageIds.size() * 10);
    for (const int page : std::as_const(m_pageIds))
        kids.append(ref(page) + ' ');
    m_writer.write(m_pagesId,
                   "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(m_pageIds.size()) + " >>");
    const int catalog = m_writer.reserve();
    m_writer.write(catalog, "<< /Type /Catalog /Pages " + ref(m_pagesId) + " >>");
    const int info = m_writer.reserve();
    // The creation time is taken in UTC, so the date ends in Z.
    const QByteArray created = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    m_writer.write(info, "<< /Title " + textString(m_title) +
                             " /Creator (tolvex) /Producer (tolvex) /CreationDate (D:" + created + "Z) >>");
    // The catalog and information ids go to the file's trailer.
    m_writer.finish(catalog, info);
}
