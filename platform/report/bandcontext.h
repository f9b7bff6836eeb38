#pragma once

#include "distance.h"
#include "pagemodel.h"

#include <QHash>
#include <QImage>

class TDataSet;
class TextMeasure;

// What the elements of a band see while one printing of the band is laid out: the
// record to print (none for an empty view), the text measure, the pictures already
// decoded in this run, and the band being filled (at the band's own origin).
struct BandContext {
    const TDataSet *record = nullptr;
    const TextMeasure &measure;
    QHash<const void *, QImage> &pictures;
    Distance originLeft;
    Distance originTop;
    QList<PlacedItem> items;
    // How much taller than its design height the band has to be.
    Distance growth;
};
