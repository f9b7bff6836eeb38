/*
 * Builds a PDF's embedded font from a Qt raw font by copying the TrueType tables needed to draw
 * glyphs and recording, through use(), each glyph drawn and the text it stands for. write() then
 * emits a Type0 font with Identity-H encoding, a CIDFontType2 descendant with the glyphs' widths,
 * a font descriptor, the subset font file and a ToUnicode map. Every glyph must go through use()
 * before write(), since the widths, the map, the name's prefix and the subset all come from
 * m_used. Glyph ids survive subsetting, so pages can show them directly as two-byte codes.
 */
#include "pdffontsubset.h"

#include "base/exception.h"
#include "pdfobjectwriter.h"

#include <QCoreApplication>
#include <QRawFont>

#include <hb-subset.h>
#include <memory>

namespace {

// Packs four characters big-endian into a table tag, the first character in the highest byte.
constexpr quint32 tag(const char (&name)[5])
{
    return quint32(uchar(name[0])) << 24 | quint32(uchar(name[1])) << 16 | quint32(uchar(name[2])) << 8 |
           quint32(uchar(name[3]));
}

// The tables a TrueType font of a PDF needs to draw its glyphs, in tag order (the
// order of a font file's table directory).
const quint32 EmbeddedTables[] = {tag("cvt "), tag("fpgm"), tag("glyf"), tag("head"), tag("hhea"),
                                  tag("hmtx"), tag("loca"), tag("maxp"), tag("prep")};

// The inverse of tag(), giving the four characters the raw font's table lookup takes.
QByteArray tagName(quint32 t)
{
    const char name[4] = {char(t >> 24), char(t >> 16), char(t >> 8), char(t)};
    return QByteArray(name, 4);
}

// Reads a big-endian unsigned 16-bit value; an offset past the table's end yields 0, so a
// truncated table reads as zeros.
int u16(const QByteArray &table, int offset)
{
    if (offset + 2 > table.size())
        return 0;
    return (uchar(table.at(offset)) << 8) | uchar(table.at(offset + 1));
}

// Reinterprets the same bits as signed, e.g. 0xFFFF gives -1.
int s16(const QByteArray &table, int offset)
{
    return qint16(quint16(u16(table, offset)));
}

void put16(QByteArray &out, quint32 v)
{
    out.append(char(v >> 8));
    out.append(char(v));
}

void put32(QByteArray &out, quint32 v)
{
    put16(out, v >> 16);
    put16(out, v & 0xFFFF);
}

// The TrueType table checksum: the sum of big-endian 32-bit words, the last word zero-padded,
// wrapping modulo 2^32.
quint32 checksum(const QByteArray &table)
{
    quint32 sum = 0;
    for (qsizetype i = 0; i < table.size(); i += 4) {
        quint32 word = 0;
        for (int b = 0; b < 4; ++b)
            word = word << 8 | (i + b < table.size() ? uchar(table.at(i + b)) : 0u);
        sum += word;
    }
    return sum;
}

// A font file of the given tables (tag order), as the subsetter reads one.
QByteArray fontFile(const QHash<quint32, QByteArray> &tables)
{
    // Only tables that are present, kept in EmbeddedTables order so the directory stays sorted by
    // tag.
    QList<quint32> tags;
    for (const quint32 t : EmbeddedTables) {
        if (tables.contains(t))
            tags.append(t);
    }
    const int count = int(tags.size());
    // power becomes the largest power of two not above count: with 9 tables, power 8 and exponent
    // 3 give a searchRange of 128 and a rangeShift of 16.
    int power = 1, exponent = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++exponent;
    }
    QByteArray out;
    put32(out, 0x00010000);
    put16(out, quint32(count));
    put16(out, quint32(power * 16));
    put16(out, quint32(exponent));
    put16(out, quint32(count * 16 - power * 16));
    // Table data starts after the 12-byte header and one 16-byte directory entry per table; each
    // table is padded to 4 bytes, so a 10-byte table moves the offset by 12.
    quint32 offset = quint32(12 + count * 16);
    for (const quint32 t : std::as_const(tags)) {
        const QByteArray &table = tables[t];
        put32(out, t);
        put32(out, checksum(table));
        put32(out, offset);
        put32(out, quint32(table.size()));
        offset += quint32((table.size() + 3) & ~3);
    }
    for (const quint32 t : std::as_const(tags)) {
        const QByteArray &table = tables[t];
        out.append(table);
        // Pads to the same boundary the offsets assumed: 10 bytes get 2 zeros, 8 bytes get none.
        out.append(QByteArray((4 - table.size() % 4) % 4, '\0'));
    }
    return out;
}

// Writes each UTF-16 code unit as four upper-case hex digits; OR-ing 0x10000 forces five digits
// and dropping the first keeps leading zeros, so 0x41 gives "0041".
QByteArray utf16Hex(const QString &text)
{
    QByteArray hex;
    for (const QChar c : text)
        hex.append(QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper());
    return hex;
}

QByteArray glyphHex(quint32 glyph)
{
    return QByteArray::number(glyph | 0x10000, 16).mid(1).toUpper();
}

struct BlobDeleter {
    void operator()(hb_blob_t *b) const { hb_blob_destroy(b); }
};
struct FaceDeleter {
    void operator()(hb_face_t *f) const { hb_face_destroy(f); }
};
struct InputDeleter {
    void operator()(hb_subset_input_t *i) const { hb_subset_input_destroy(i); }
};

} // namespace

PdfFontSubset::PdfFontSubset(const QRawFont &font, int objectId) : m_objectId(objectId)
{
    for (const quint32 t : EmbeddedTables) {
        const QByteArray table = font.fontTable(tagName(t).constData());
        if (!table.isEmpty())
            m_tables.insert(t, table);
    }
    for (const quint32 required : {tag("glyf"), tag("loca"), tag("head"), tag("hhea"), tag("hmtx"), tag("maxp")}) {
        if (!m_tables.contains(required))
            throw EReportError(
                QCoreApplication::translate("TQuickRep", "The font %1 has no TrueType outlines to embed in a PDF")
                    .arg(font.familyName()));
    }
    // unitsPerEm sits at offset 18 of head; the floor of 16 keeps the later divisions by it away
    // from zero.
    m_unitsPerEm = std::max(16, u16(m_tables[tag("head")], 18));
    m_numberOfHMetrics = u16(m_tables[tag("hhea")], 34);
    // Measured at a pixel size equal to units per em, so ascent and descent come out in font
    // units.
    QRawFont unscaled(font);
    unscaled.setPixelSize(m_unitsPerEm);
    m_ascent = unscaled.ascent();
    m_descent = unscaled.descent();
    const QByteArray os2 = font.fontTable("OS/2");
    // Bold is read from fsSelection bit 5 of OS/2 when that table is long enough, otherwise from
    // macStyle bit 0 of head.
    constexpr int FsSelection = 62, MacStyle = 44;
    m_bold = os2.size() >= FsSelection + 2 ? (u16(os2, FsSelection) & 0x20) != 0
                                           : (u16(m_tables[tag("head")], MacStyle) & 1) != 0;
    // Family and style joined by a hyphen, with spaces removed and anything outside printable
    // ASCII or a PDF delimiter replaced by '_', so the name is usable as a PDF name.
    QString name = font.familyName() + QLatin1Char('-') + font.styleName();
    name.remove(QLatin1Char(' '));
    for (QChar &c : name) {
        if (c.unicode() < 33 || c.unicode() > 126 || QByteArrayView("[](){}<>/%#").contains(char(c.unicode())))
            c = QLatin1Char('_');
    }
    m_postScriptName = name;
}

double PdfFontSubset::width(quint32 glyph) const
{
    if (m_numberOfHMetrics <= 0)
        return 0;
    // Glyphs past numberOfHMetrics share the last long metric; each long metric is 4 bytes, with
    // the advance first.
    const int index = std::min(int(glyph), m_numberOfHMetrics - 1);
    const int advance = u16(m_tables[tag("hmtx")], index * 4);
    // Rounded as written into the widths, so that positions computed from it agree
    // with a reader's.
    return std::round(advance * 1000.0 / m_unitsPerEm * 1000.0) / 1000.0;
}

// The first non-empty text recorded for a glyph wins; a later empty one never clears it.
void PdfFontSubset::use(quint32 glyph, const QString &text)
{
    auto it = m_used.find(glyph);
    if (it == m_used.end())
        m_used.insert(glyph, text);
    else if (it->isEmpty())
        *it = text;
}

QByteArray PdfFontSubset::subsetBytes() const
{
    const QByteArray file = fontFile(m_tables);
    const std::unique_ptr<hb_blob_t, BlobDeleter> blob(
        hb_blob_create(file.constData(), unsigned(file.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr));
    const std::unique_ptr<hb_face_t, FaceDeleter> face(hb_face_create(blob.get(), 0));
    const std::unique_ptr<hb_subset_input_t, InputDeleter> input(hb_subset_input_create_or_fail());
    if (!input)
        throw std::bad_alloc();
    hb_set_t *glyphs = hb_subset_input_glyph_set(input.get());
    // Glyph 0 is always kept, beside every glyph recorded by use().
    hb_set_add(glyphs, 0);
    for (auto it = m_used.cbegin(); it != m_used.cend(); ++it)
        hb_set_add(glyphs, it.key());
    // The glyphs keep their numbers, which the pages' text already uses.
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS);
    const std::unique_ptr<hb_face_t, FaceDeleter> subset(hb_subset_or_fail(face.get(), input.get()));
    if (!subset)
        return file; // the whole font draws the same glyphs
    const std::unique_ptr<hb_blob_t, BlobDeleter> bytes(hb_face_reference_blob(subset.get()));
    unsigned length = 0;
    const char *data = hb_blob_get_data(bytes.get(), &length);
    return QByteArray(data, qsizetype(length));
}

QByteArray PdfFontSubset::widthsArray() const
{
    QByteArray out = "[";
    // Starting at -2 means the first glyph never continues a run. Consecutive ids share one
    // bracket: glyphs 3, 4 and 9 give "[ 3 [w3 w4] 9 [w9] ]".
    qint64 previous = -2;
    for (auto it = m_used.cbegin(); it != m_used.cend(); ++it) {
        if (qint64(it.key()) != previous + 1) {
            if (previous >= 0)
                out.append("]");
            out.append(" " + QByteArray::number(it.key()) + " [");
        } else {
            out.append(' ');
        }
        out.append(QByteArray::number(width(it.key()), 'f', 3));
        previous = it.key();
    }
    if (previous >= 0)
        out.append("]");
    out.append(" ]");
    return out;
}

QByteArray PdfFontSubset::toUnicodeMap() const
{
    QByteArray map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // Glyphs with no recorded text get no entry and so map to no text.
    QList<QByteArray> entries;
    for (auto it = m_used.cbegin(); it != m_used.cend(); ++it) {
        if (!it->isEmpty())
            entries.append("<" + glyphHex(it.key()) + "> <" + utf16Hex(*it) + ">\n");
    }
    // A block holds at most a hundred entries.
    for (qsizetype i = 0; i < entries.size(); i += 100) {
        // 250 entries give blocks of 100, 100 and 50.
        const qsizetype n = std::min<qsizetype>(100, entries.size() - i);
        map.append(QByteArray::number(n) + " beginbfchar\n");
        for (qsizetype k = i; k < i + n; ++k)
            map.append(entries.at(k));
        map.append("endbfchar\n");
    }
    map.append("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
    return map;
}

void PdfFontSubset::write(PdfObjectWriter &writer) const
{
    const QByteArray &head = m_tables[tag("head")];
    // Converts font units into the PDF's 1000-per-em glyph space.
    const auto em = [this](double units) { return QByteArray::number(units * 1000.0 / m_unitsPerEm, 'f', 3); };

    // The subset's name starts with six capitals that tell it from other subsets.
    size_t seed = qHash(m_postScriptName);
    for (auto it = m_used.cbegin(); it != m_used.cend(); ++it)
        seed = seed * 31 + it.key();
    QByteArray prefix;
    // Six base-26 digits of the seed, lowest first, so the same name and glyph set always give the
    // same prefix.
    for (int i = 0; i < 6; ++i, seed /= 26)
        prefix.append(char('A' + seed % 26));
    const QByteArray baseFont = prefix + '+' + m_postScriptName.toLatin1();

    // Ids are reserved up front so each object can refer to the others before they are written.
    const int descendant = writer.reserve();
    const int descriptor = writer.reserve();
    const int fontFile = writer.reserve();
    const int toUnicode = writer.reserve();
    writer.write(m_objectId, "<< /Type /Font /Subtype /Type0 /BaseFont /" + baseFont +
                                 " /Encoding /Identity-H /DescendantFonts [" + QByteArray::number(descendant) +
                                 " 0 R] /ToUnicode " + QByteArray::number(toUnicode) + " 0 R >>");
    writer.write(descendant, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + baseFont +
                                 " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                                 " /FontDescriptor " +
                                 QByteArray::number(descriptor) + " 0 R /CIDToGIDMap /Identity /DW 0 /W " +
                                 widthsArray() + " >>");
    // FontBBox is head's xMin, yMin, xMax and yMax at offsets 36 to 42; the descent is negated to
    // give the negative value a descriptor expects.
    writer.write(descriptor, "<< /Type /FontDescriptor /FontName /" + baseFont + " /Flags 4 /FontBBox [" +
                                 em(s16(head, 36)) + ' ' + em(s16(head, 38)) + ' ' + em(s16(head, 40)) + ' ' +
                                 em(s16(head, 42)) + "] /ItalicAngle 0 /Ascent " + em(m_ascent) + " /Descent " +
                                 em(-m_descent) + " /CapHeight " + em(m_ascent) + " /StemV 80 /FontFile2 " +
                                 QByteArray::number(fontFile) + " 0 R >>");
    // Both streams carry no extra dictionary entries beyond those writeStream adds.
    writer.writeStream(fontFile, QByteArray(), subsetBytes());
    writer.writeStream(toUnicode, QByteArray(), toUnicodeMap());
}
