#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>

class PdfObjectWriter;
class QRawFont;

// One TrueType font of a PDF file, embedded as the subset of the glyphs its pages use
// (HarfBuzz's subsetter) and shown through Identity-H, the glyph numbers of the font
// being the codes of its text (a CIDFontType2 whose CIDs are the glyph numbers). A
// ToUnicode map gives each glyph the characters it was shaped from, so that the text
// can be copied and searched.
class PdfFontSubset {
public:
    // The font's tables are read from 'font' (the very font that text is shaped with).
    // Throws EReportError for a font without TrueType outlines.
    PdfFontSubset(const QRawFont &font, int objectId);

    int objectId() const { return m_objectId; }
    // The face is a bold one (by its OS/2 table, else its header), as FreeType tells it.
    bool isBold() const { return m_bold; }
    // The glyph's advance in thousandths of the font size, as the PDF's widths give it.
    double width(quint32 glyph) const;
    // Records a glyph as used, and the text it stands for (nothing when unknown).
    void use(quint32 glyph, const QString &text);

    // Writes the font's objects: the font (its object number), its descendant, the
    // descriptor, the subset's bytes and the ToUnicode map.
    void write(PdfObjectWriter &writer) const;

private:
    QByteArray subsetBytes() const;
    QByteArray widthsArray() const;
    QByteArray toUnicodeMap() const;

    int m_objectId;
    QString m_postScriptName;
    QHash<quint32, QByteArray> m_tables; // by tag: what the subset is made from
    int m_unitsPerEm = 1000;
    int m_numberOfHMetrics = 0;
    bool m_bold = false;
    double m_ascent = 0; // in font units, as the font engine measures them
    double m_descent = 0;
    QMap<quint32, QString> m_used; // glyph → its characters
};
