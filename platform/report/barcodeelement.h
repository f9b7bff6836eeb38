#pragma once

#include "tqrprintable.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

// A code that a scanner or a phone reads: the text of a field of the record, encoded as
// a QR code or a Code 128 barcode, drawn as filled rectangles (not a picture) with the
// quiet zone the symbology asks for inside the box. A QR code keeps its squares square
// and is centred in the box; a barcode's bars fill the box. An empty text prints nothing.
class BarcodeElement : public TQRPrintable {
    Q_OBJECT
public:
    enum Symbology { QrCode, Code128 };

    using TQRPrintable::TQRPrintable;

    Symbology symbology() const { return m_symbology; }
    void setSymbology(Symbology symbology) { m_symbology = symbology; }
    QString dataField() const { return m_dataField; }
    void setDataField(const QString &field) { m_dataField = field; }

    // The rectangles of the code of 'text', in millimetres from the top-left corner of a
    // box of 'size' millimetres. Throws EReportError when the text cannot be encoded in
    // the symbology (a Code 128 holds Latin-1 characters only, and either has a most).
    static QList<QRectF> bars(Symbology symbology, const QString &text, const QSizeF &size);

    void layout(BandContext &context) const override;

private:
    Symbology m_symbology = QrCode;
    QString m_dataField;
};
