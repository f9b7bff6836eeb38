#include "reportfile.h"

#include "base/boundedfile.h"
#include "base/exception.h"
#include "exporttarget.h"
#include "graphics/picturelimits.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QSaveFile>
#include <cerrno>
#include <cmath>

// Layout of the file, a QDataStream (Qt 6.0 encoding, big-endian):
//   magic, version,
//   page width and height (mm),
//   pictures: count, then each QImage once (pages share them),
//   pages: count; per page bands: count; per band name, box, items: count;
//   per item a kind tag and its fields; a picture item names its picture by index.
namespace {

constexpr quint32 Magic = 0x54515250; // "TQRP"
constexpr quint16 Version = 4;
// Files of version 3 are read too: they hold no codes.
constexpr quint16 NoBarsVersion = 3;
// Files of version 2 are read too: their shapes hold no line ends, and their lines end
// flat, as they were drawn when the file was written.
constexpr quint16 FlatEndsVersion = 2;
constexpr quint32 MaxCount = 1u << 20;

// A report of tens of thousands of cards takes some hundred megabytes; a larger file is
// not one this program wrote.
constexpr qint64 MaxReportFileBytes = 256ll << 20;

// The fewest bytes each element of a list takes in the file, so that a count can be
// checked against the bytes left before room is made for the list: a picture (its
// marker, a null picture being the shortest), a page (its band count and at least one
// band: a page is only begun for a band), a band (a null name, its box, its item count),
// an item (the shortest, a shape: tag, null name, kind, box, two colours, pen width) and
// a line of text (a null string).
constexpr qint64 ColourBytes = 1 + 5 * 2;
constexpr qint64 BoxBytes = 4 * 8;
constexpr qint64 MinPictureBytes = 4;
constexpr qint64 MinBandBytes = 4 + BoxBytes + 4;
constexpr qint64 MinPageBytes = 4 + MinBandBytes;
constexpr qint64 MinItemBytes = 1 + 4 + 1 + BoxBytes + 2 * ColourBytes + 8;
constexpr qint64 MinLineBytes = 4;

enum ItemTag : quint8 { TextTag = 1, ShapeTag = 2, ImageTag = 3, BarsTag = 4 };

class FormatError {};

void write(QDataStream &out, Distance d)
{
    out << d.mm();
}
void write(QDataStream &out, const RectMm &r)
{
    write(out, r.left);
    write(out, r.top);
    write(out, r.width);
    write(out, r.height);
}

Distance readDistance(QDataStream &in)
{
    double mm = 0;
    in >> mm;
    if (in.status() != QDataStream::Ok || !std::isfinite(mm) || std::abs(mm) > 1e6)
        throw FormatError();
    return Distance::mm(mm);
}

RectMm readRect(QDataStream &in)
{
    RectMm r;
    r.left = readDistance(in);
    r.top = readDistance(in);
    r.width = readDistance(in);
    r.height = readDistance(in);
    return r;
}

// A count of list elements of at least 'minBytes' bytes each, which the rest of the
// file must be able to hold.
quint32 readCount(QDataStream &in, qint64 minBytes)
{
    quint32 n = 0;
    in >> n;
    if (in.status() != QDataStream::Ok || n > MaxCount || n * minBytes > in.device()->bytesAvailable())
        throw FormatError();
    return n;
}

template<class T>
T readValue(QDataStream &in)
{
    T value{};
    in >> value;
    if (in.status() != QDataStream::Ok)
        throw FormatError();
    return value;
}

// A picture, kept within the pixels 'pixelsLeft' still allows: its size is read from
// its header before any pixel is decoded, since a few kilobytes of a compressed picture
// can decode to hundreds of megabytes.
QImage readImage(QDataStream &in, qint64 &pixelsLeft)
{
    if (readValue<qint32>(in) == 0)
        return {};
    QImageReader reader(in.device(), "png");
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > pixelsLeft)
        throw FormatError();
    pixelsLeft -= qint64(size.width()) * size.height();
    QImage image = reader.read();
    if (image.isNull())
        throw FormatError();
    return image;
}

// A list's count is checked before room is made for it: the stream's own list reader
// would reserve whatever count a damaged file names.
QStringList readStringList(QDataStream &in)
{
    const quint32 count = readCount(in, MinLineBytes);
    QStringList list;
    for (quint32 i = 0; i < count; ++i)
        list.append(readValue<QString>(in));
    return list;
}

// A font as the family and the style the page drew with; the stream's own font format
// carries lists whose counts a damaged file could make huge.
void writeFont(QDataStream &out, const QFont &font)
{
    out << font.family() << font.pointSizeF() << qint32(font.weight()) << font.italic() << font.underline()
        << font.strikeOut();
}

QFont readFont(QDataStream &in)
{
    QFont font(readValue<QString>(in));
    const double pointSize = readValue<double>(in);
    if (!(pointSize > 0 && pointSize <= 1000))
        throw FormatError();
    font.setPointSizeF(pointSize);
    const qint32 weight = readValue<qint32>(in);
    if (weight < 1 || weight > 1000)
        throw FormatError();
    font.setWeight(QFont::Weight(weight));
    font.setItalic(readValue<bool>(in));
    font.setUnderline(readValue<bool>(in));
    font.setStrikeOut(readValue<bool>(in));
    return font;
}

void writeModel(QDataStream &out, const PageModel &pages)
{
    QList<QImage> images;
    QHash<qint64, quint32> imageIndex;
    for (const ReportPage &page : pages.pages)
        for (const PlacedBand &band : page.bands)
            for (const PlacedItem &item : band.items)
                if (const auto *image = std::get_if<PlacedImage>(&item);
                    image && !imageIndex.contains(image->image.cacheKey())) {
                    imageIndex.insert(image->image.cacheKey(), quint32(images.size()));
                    images.append(image->image);
                }

    out << Magic << Version;
    write(out, pages.pageWidth);
    write(out, pages.pageHeight);
    out << quint32(images.size());
    for (const QImage &image : images)
        out << image;
    out << quint32(pages.pages.size());
    for (const ReportPage &page : pages.pages) {
        out << quint32(page.bands.size());
        for (const PlacedBand &band : page.bands) {
            out << band.name;
            write(out, band.box);
            out << quint32(band.items.size());
            for (const PlacedItem &item : band.items) {
                if (const auto *t = std::get_if<PlacedText>(&item)) {
                    out << quint8(TextTag) << t->name;
                    write(out, t->box);
                    writeFont(out, t->font);
                    out << t->lines;
                    write(out, t->lineHeight);
                    write(out, t->ascent);
                    out << t->color << t->background << t->clip;
                } else if (const auto *s = std::get_if<PlacedShape>(&item)) {
                    out << quint8(ShapeTag) << s->name << quint8(s->kind);
                    write(out, s->box);
                    out << s->pen;
                    write(out, s->penWidth);
                    out << s->roundEnds << s->fill;
                } else if (const auto *i = std::get_if<PlacedImage>(&item)) {
                    out << quint8(ImageTag) << i->name;
                    write(out, i->box);
                    write(out, i->imageRect);
                    out << imageIndex.value(i->image.cacheKey());
                } else if (const auto *c = std::get_if<PlacedBars>(&item)) {
                    out << quint8(BarsTag) << c->name;
                    write(out, c->box);
                    out << c->color << c->background << quint32(c->bars.size());
                    for (const QRectF &bar : c->bars)
                        out << bar.x() << bar.y() << bar.width() << bar.height();
                }
            }
        }
    }
}

std::shared_ptr<PageModel> readModel(QDataStream &in)
{
    if (readValue<quint32>(in) != Magic)
        throw FormatError();
    const auto version = readValue<quint16>(in);
    if (version != Version && version != NoBarsVersion && version != FlatEndsVersion)
        throw FormatError();
    auto pages = std::make_shared<PageModel>();
    pages->pageWidth = readDistance(in);
    pages->pageHeight = readDistance(in);
    if (pages->pageWidth <= Distance() || pages->pageHeight <= Distance())
        throw FormatError();

    // All pictures of a report together hold no more pixels than the largest single
    // picture the program decodes.
    QList<QImage> images;
    qint64 pixelsLeft = MaxPicturePixels;
    const quint32 imageCount = readCount(in, MinPictureBytes);
    for (quint32 n = 0; n < imageCount; ++n)
        images.append(readImage(in, pixelsLeft));

    const quint32 pageCount = readCount(in, MinPageBytes);
    for (quint32 p = 0; p < pageCount; ++p) {
        ReportPage page;
        const quint32 bandCount = readCount(in, MinBandBytes);
        if (bandCount == 0)
            throw FormatError();
        for (quint32 b = 0; b < bandCount; ++b) {
            PlacedBand band;
            band.name = readValue<QString>(in);
            band.box = readRect(in);
            const quint32 itemCount = readCount(in, MinItemBytes);
            for (quint32 n = 0; n < itemCount; ++n) {
                const auto tag = readValue<quint8>(in);
                if (tag == TextTag) {
                    PlacedText t;
                    t.name = readValue<QString>(in);
                    t.box = readRect(in);
                    t.font = readFont(in);
                    t.lines = readStringList(in);
                    t.lineHeight = readDistance(in);
                    t.ascent = readDistance(in);
                    t.color = readValue<QColor>(in);
                    t.background = readValue<QColor>(in);
                    t.clip = readValue<bool>(in);
                    band.items.append(t);
                } else if (tag == ShapeTag) {
                    PlacedShape s;
                    s.name = readValue<QString>(in);
                    const auto kind = readValue<quint8>(in);
                    if (kind > PlacedShape::Rectangle)
                        throw FormatError();
                    s.kind = PlacedShape::Kind(kind);
                    s.box = readRect(in);
                    s.pen = readValue<QColor>(in);
                    s.penWidth = readDistance(in);
                    if (version != FlatEndsVersion)
                        s.roundEnds = readValue<bool>(in);
                    s.fill = readValue<QColor>(in);
                    band.items.append(s);
                } else if (tag == ImageTag) {
                    PlacedImage i;
                    i.name = readValue<QString>(in);
                    i.box = readRect(in);
                    i.imageRect = readRect(in);
                    const auto index = readValue<quint32>(in);
                    if (index >= quint32(images.size()))
                        throw FormatError();
                    i.image = images.at(index);
                    band.items.append(i);
                } else if (tag == BarsTag && version == Version) {
                    PlacedBars c;
                    c.name = readValue<QString>(in);
                    c.box = readRect(in);
                    c.color = readValue<QColor>(in);
                    c.background = readValue<QColor>(in);
                    const quint32 barCount = readCount(in, BoxBytes);
                    c.bars.reserve(barCount);
                    for (quint32 k = 0; k < barCount; ++k) {
                        const RectMm bar = readRect(in);
                        c.bars.append(QRectF(bar.left.mm(), bar.top.mm(), bar.width.mm(), bar.height.mm()));
                    }
                    band.items.append(std::move(c));
                } else {
                    throw FormatError();
                }
            }
            page.bands.append(std::move(band));
        }
        pages->pages.append(std::move(page));
    }
    if (!in.atEnd())
        throw FormatError();
    return pages;
}

} // namespace

void ReportFile::save(const PageModel &pages, const QString &fileName)
{
    requireRegularTarget(fileName);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EReportError(QCoreApplication::translate("TQuickRep", "Cannot create file %1").arg(fileName));
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_6_0);
    // Qt's file device keeps only a text for a failed write: errno, cleared first, says
    // whether the disk was full.
    errno = 0;
    writeModel(out, pages);
    if (out.status() != QDataStream::Ok || !file.commit())
        throw writeFailure(fileName, errno, file.error() != QFileDevice::NoError ? file.errorString() : QString());
}

std::shared_ptr<PageModel> ReportFile::load(const QString &fileName)
{
    QBuffer file;
    file.setData(readRegularFile(fileName, MaxReportFileBytes));
    file.open(QIODevice::ReadOnly);
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_0);
    try {
        std::shared_ptr<PageModel> pages = readModel(in);
        // Pages printed or exported from a report file are named after it.
        pages->title = QFileInfo(fileName).completeBaseName();
        return pages;
    } catch (const FormatError &) {
        throw EReportError(QCoreApplication::translate("TQuickRep", "%1 is not a valid report file").arg(fileName));
    }
}
