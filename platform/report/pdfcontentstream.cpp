/*
 * Builds the bytes of a PDF content stream by appending operands followed by operator names, each
 * number followed by a space. The chainable number, exact, hex16 and raw calls write operands. The
 * drawing helpers combine them into whole operators such as re, cm, rg and f, all in one buffer
 * that data() exposes.
 */
#include "pdfcontentstream.h"

#include <QColor>
#include <QRectF>

#include <charconv>
#include <cmath>

namespace {

// Three or six decimals.
void appendNumber(QByteArray &out, double value, int decimals)
{
    // Values too small to show at the chosen decimals become zero so that no "-0" is written; e.g.
    // -0.0003 at three decimals prints 0.
    if (std::abs(value) < (decimals > 3 ? 5e-7 : 5e-4))
        value = 0;
    char buffer[48];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    char *last = end;
    if (error == std::errc()) {
        // The fixed format always has a decimal point, so trimming stops there and never removes
        // an integer's zeros; e.g. 1.500 becomes 1.5, and 10.000 becomes 10.
        while (last > buffer && last[-1] == '0')
            --last;
        if (last > buffer && last[-1] == '.')
            --last;
    }
    out.append(buffer, last - buffer);
    out.append(' ');
}

} // namespace

PdfContentStream &PdfContentStream::number(double value)
{
    appendNumber(m_data, value, 3);
    return *this;
}

PdfContentStream &PdfContentStream::exact(double value)
{
    appendNumber(m_data, value, 6);
    return *this;
}

PdfContentStream &PdfContentStream::hex16(quint32 value)
{
    // Always four digits, taken from the low 16 bits of the value; e.g. 300 gives 012C.
    static const char digits[] = "0123456789ABCDEF";
    const char hex[4] = {digits[(value >> 12) & 15], digits[(value >> 8) & 15], digits[(value >> 4) & 15],
                         digits[value & 15]};
    m_data.append(hex, 4);
    return *this;
}

PdfContentStream &PdfContentStream::raw(const char *text)
{
    m_data.append(text);
    return *this;
}

PdfContentStream &PdfContentStream::raw(const QByteArray &text)
{
    m_data.append(text);
    return *this;
}

void PdfContentStream::transform(double a, double b, double c, double d, double e, double f)
{
    // The six matrix numbers followed by cm, which multiplies them into the current
    // transformation.
    number(a).number(b).number(c).number(d).number(e).number(f).raw("cm\n");
}

void PdfContentStream::rect(const QRectF &r)
{
    number(r.x()).number(r.y()).number(r.width()).number(r.height()).raw("re\n");
}

void PdfContentStream::clipTo(const QRectF &r)
{
    rect(r);
    // W makes the rectangle path the clip, and n ends the path without painting it.
    raw("W n\n");
}

void PdfContentStream::fillColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    number(rgb.redF()).number(rgb.greenF()).number(rgb.blueF()).raw("rg\n");
}

void PdfContentStream::strokeColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    number(rgb.redF()).number(rgb.greenF()).number(rgb.blueF()).raw("RG\n");
}

void PdfContentStream::fillRect(const QRectF &r, const QColor &color)
{
    // A fully transparent colour writes nothing; for other colours only RGB is written, so partial
    // transparency is painted opaque.
    if (color.alpha() == 0)
        return;
    fillColor(color);
    rect(r);
    raw("f\n");
}

void PdfContentStream::drawObject(const QByteArray &name)
{
    m_data.append('/');
    m_data.append(name);
    m_data.append(" Do\n");
}
