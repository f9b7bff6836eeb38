#pragma once

#include "distance.h"
#include "rectmm.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <variant>

// The laid-out report: every page with its bands and the elements placed on them in
// millimetres from the paper's top-left corner, in drawing order. Nothing here depends
// on a device; the renderer draws it onto any.

// A text broken into lines. Its box is painted with the background first; the lines
// are drawn from the box's top, one line height apart, cut to the box when 'clip'.
struct PlacedText {
    QString name;
    RectMm box;
    QFont font;
    QStringList lines;
    Distance lineHeight;
    Distance ascent;
    QColor color = Qt::black;
    QColor background = Qt::white;
    bool clip = false;
};

// A line across the middle of its box, or the box's outline filled.
struct PlacedShape {
    enum Kind { HorizontalLine, VerticalLine, Rectangle };
    QString name;
    Kind kind = Rectangle;
    RectMm box;
    QColor pen = Qt::black;
    Distance penWidth;
    // A line ends in a half circle of the pen's width beyond each end point (a wide
    // pen's line), rather than flat at it.
    bool roundEnds = false;
    QColor fill = Qt::white;
};

// A picture drawn into 'imageRect', shown only inside 'box' (a stretched picture has
// both the same; one at natural size starts at the box's corner and may be cut off).
struct PlacedImage {
    QString name;
    RectMm box;
    RectMm imageRect;
    QImage image;
    // A baseline JPEG of exactly image's pixels, or empty: a PDF embeds it as it is.
    QByteArray jpeg;
};

// A code of bars or squares (a barcode, a QR code): its box painted with the
// background, then the bars filled with 'color'. The bars are rectangles in millimetres
// from the box's top-left corner; the box includes the code's quiet zone.
struct PlacedBars {
    QString name;
    RectMm box;
    QList<QRectF> bars;
    QColor color = Qt::black;
    QColor background = Qt::white;
};

using PlacedItem = std::variant<PlacedText, PlacedShape, PlacedImage, PlacedBars>;

QString placedItemName(const PlacedItem &item);

// One printing of a band: where it went and what it holds.
struct PlacedBand {
    QString name;
    RectMm box; // on the page of a region: the region's box
    QList<PlacedItem> items;

    // The item of that element name, or nullptr.
    template<class T>
    const T *item(const QString &elementName) const
    {
        for (const PlacedItem &i : items) {
            if (const T *typed = std::get_if<T>(&i); typed && typed->name == elementName)
                return typed;
        }
        return nullptr;
    }
};

struct ReportPage {
    QList<PlacedBand> bands;
    // The page region whose page this is (PageRegion::name), its one band the region;
    // empty on a page of bands.
    QString region;
};

struct PageModel {
    QString title; // what the pages are, for the print job and the PDF file
    Distance pageWidth;
    Distance pageHeight;
    // With page regions, the pages each record gives (PageSetup::pagesPerRecord); 0 when
    // the records share pages, and for pages read from a report file.
    int pagesPerRecord = 0;
    QList<ReportPage> pages;
};
