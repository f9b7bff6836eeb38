#pragma once

#include "distance.h"
#include "pagemodel.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <functional>

class TDataSet;
class TextMeasure;

// An item whose content is made while the layout goes on: 'items' holds a stand-in at
// 'index' (of the same box), which 'finish' replaces before the band is placed. Finish
// runs on the layout's thread, in band order, and may throw what the layout may.
struct LaterItem {
    qsizetype index = 0;
    std::function<PlacedItem()> finish;
};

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
    // The items of 'items' finished later.
    QList<LaterItem> later;
};
