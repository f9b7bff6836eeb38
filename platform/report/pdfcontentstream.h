#pragma once

#include <QByteArray>

class QColor;
class QRectF;

// The operators of a PDF content stream (a page's or a form's), numbers written short:
// at most three decimals, trailing zeros dropped.
class PdfContentStream {
public:
    const QByteArray &data() const { return m_data; }
    bool isEmpty() const { return m_data.isEmpty(); }
    void clear() { m_data.clear(); }

    PdfContentStream &number(double value);
    // With six decimals: a 64th of a pixel written exactly.
    PdfContentStream &exact(double value);
    PdfContentStream &hex16(quint32 value); // a glyph number inside a <...> string
    PdfContentStream &raw(const char *text);
    PdfContentStream &raw(const QByteArray &text);

    void save() { raw("q\n"); }
    void restore() { raw("Q\n"); }
    void transform(double a, double b, double c, double d, double e, double f);
    void rect(const QRectF &r);
    // Everything drawn until the matching restore() is cut to 'r'.
    void clipTo(const QRectF &r);
    void fillColor(const QColor &color);
    void strokeColor(const QColor &color);
    void fillRect(const QRectF &r, const QColor &color);
    void drawObject(const QByteArray &name); // an image or a form, through /name Do

private:
    QByteArray m_data;
};
