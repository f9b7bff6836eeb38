/*
 * Turns the text of a record's field into a QR code or Code 128 symbol with the zint library and
 * returns its dark modules as rectangles in millimetres inside the element's box. layout reads the
 * field from the current record, skips an empty text, and appends a PlacedBars item with the
 * placed box. bars encodes into zint's vector output and scales that output to the box. For a QR
 * code the scale is uniform and the symbol is centred; for Code 128 each axis is stretched
 * separately.
 */
#include "barcodeelement.h"

#include "bandcontext.h"
#include "base/exception.h"
#include "data/tdataset.h"

#include <QCoreApplication>
#include <algorithm>
#include <memory>
#include <zint.h>

namespace {

struct SymbolDeleter {
    void operator()(zint_symbol *symbol) const { ZBarcode_Delete(symbol); }
};

QString symbologyName(BarcodeElement::Symbology symbology)
{
    return symbology == BarcodeElement::QrCode ? QStringLiteral("QR") : QStringLiteral("Code 128");
}

} // namespace

QList<QRectF> BarcodeElement::bars(Symbology symbology, const QString &text, const QSizeF &size)
{
    // The deleter frees the zint symbol on every path, including the throw after a failed encode.
    const std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    // A null symbol means zint could not allocate it.
    if (!symbol)
        throw std::bad_alloc();
    symbol->symbology = symbology == QrCode ? BARCODE_QRCODE : BARCODE_CODE128;
    symbol->input_mode = UNICODE_MODE;
    symbol->output_options |= BARCODE_QUIET_ZONES;
    // No human-readable text is drawn under the symbol, so the bars cover the full height.
    symbol->show_hrt = 0;
    const QByteArray utf8 = text.toUtf8();
    // A QR code of letters beyond ASCII says that it holds UTF-8 (ECI 26): a phone reads
    // "Peña" back as written, rather than guessing the code page.
    const bool ascii = std::all_of(utf8.cbegin(), utf8.cend(), [](char c) { return uchar(c) < 0x80; });
    if (symbology == QrCode && !ascii)
        symbol->eci = 26;
    const int status = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char *>(utf8.constData()), int(utf8.size()), 0);
    // Statuses below ZINT_ERROR are warnings and still give a usable symbol.
    if (status >= ZINT_ERROR || !symbol->vector || symbol->vector->width <= 0 || symbol->vector->height <= 0)
        throw EReportError(QCoreApplication::translate("TQuickRep", "Cannot make a %1 code of \"%2\": %3")
                               .arg(symbologyName(symbology), text, QString::fromLatin1(symbol->errtxt)));

    const zint_vector &vector = *symbol->vector;
    double scaleX = size.width() / vector.width;
    double scaleY = size.height() / vector.height;
    double left = 0;
    double top = 0;
    if (symbology == QrCode) {
        // Example: a 29 by 29 symbol in a 40 by 30 box scales both axes by 30/29, giving left (40
        // - 30) / 2 = 5 and top 0.
        scaleX = scaleY = std::min(scaleX, scaleY);
        left = (size.width() - vector.width * scaleX) / 2;
        top = (size.height() - vector.height * scaleY) / 2;
    }
    QList<QRectF> result;
    for (const zint_vector_rect *r = vector.rectangles; r; r = r->next) {
        // Rectangles of another colour than the foreground are the background's.
        if (r->colour > 0 && r->colour != 7)
            continue;
        result.append(QRectF(left + r->x * scaleX, top + r->y * scaleY, r->width * scaleX, r->height * scaleY));
    }
    return result;
}

void BarcodeElement::layout(BandContext &context) const
{
    // With no record (an empty view), the text is empty, and nothing is placed.
    const QString text = context.record ? context.record->fieldText(m_dataField) : QString();
    if (text.isEmpty())
        return;
    PlacedBars placed;
    placed.name = objectName();
    placed.box = placedBox(context);
    placed.bars = bars(m_symbology, text, QSizeF(placed.box.width.mm(), placed.box.height.mm()));
    context.items.append(std::move(placed));
}
