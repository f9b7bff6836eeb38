#pragma once

#include "tqrprintable.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

// A picture chosen for each record: the text of a field names the picture file (through
// a naming rule when one is set). The picture fills the whole box with its proportions
// kept: it is cut to the box's shape, centred across and kept from its top, turned
// upright by the orientation its camera wrote into it, and held at no more than
// MaxDpi of the box. A record whose picture is not named, not there or not a picture
// prints the box white, and is counted; the run goes on.
//
// The pictures are read, cut and compressed as JPEG (PlacedImage::jpeg) on Qt's thread
// pool while the layout goes on with the records after theirs (BandContext::later).
class PhotoElement : public TQRPrintable {
    Q_OBJECT
public:
    // The most pixels per inch of the box a picture keeps: sharp on any printer, and a
    // page of photos stays small.
    static constexpr double MaxDpi = 300.0;

    using TQRPrintable::TQRPrintable;

    QString dataField() const { return m_dataField; }
    void setDataField(const QString &field) { m_dataField = field; }

    // Turns the field's text into the picture file's name; an empty name is no picture.
    // Without a rule the text is the name.
    using NameRule = std::function<QString(const QString &fieldText)>;
    void setNameRule(NameRule rule) { m_nameRule = std::move(rule); }

    // The printings of the last (or current) run that had no picture to show.
    int missingInRun() const { return m_missing; }

    // The picture in that file, upright, cut to the proportions of 'target' and no
    // larger than 'target' pixels: a null image when the file is missing or no picture
    // of a kind its extension names (jpg, jpeg, bmp, ico, wmf, emf).
    static QImage cutToFill(const QString &fileName, const QSize &target);

    void beginRun() const override { m_missing = 0; }
    void layout(BandContext &context) const override;

private:
    QString m_dataField;
    NameRule m_nameRule;
    mutable int m_missing = 0;
};
