#pragma once

#include "pagemodel.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

// Finds the part of a band that is the same on every card, so that a PDF draws it once
// into a form that each card places. A part is the same when its items are equal to
// those of the band printed before (same element, same look, same place relative to the
// band's box): the writer needs to know nothing of which elements are bound to data,
// and a text made by a print hook (the school's name, the year) counts as what it prints.
//
// A form holds items in their drawing order and is drawn before the band's own items:
// an item enters it only when no own item drawn before it overlaps it, so the picture
// stays the same. A band whose items include all of the current form's uses it; when
// one does not (a campus that changes, the first card of the next class), the part it
// shares with the band before it makes the next form (or one made before, when equal).
// Bands of different names or page regions (a card's front and back) have forms of their own.
class PdfFormCache {
public:
    struct Form {
        int objectId = 0;
        QByteArray name;      // in the resources
        PlacedBand reference; // the band whose items (in 'items') the form draws
        QList<qsizetype> items;
    };

    struct Placement {
        const Form *form = nullptr; // null: every item is the band's own
        bool isNew = false;         // the form is yet to be written
        QList<qsizetype> own;       // the band's items drawn after the form, in order
    };

    // How the band of that page region is drawn; 'newObject' gives the object number
    // of a new form.
    Placement place(const PlacedBand &band, const QString &region, const std::function<int()> &newObject);

private:
    struct BandForms {
        PlacedBand previous;
        bool hasPrevious = false;
        QList<std::shared_ptr<Form>> forms;
        std::shared_ptr<Form> current;
    };

    QHash<QString, BandForms> m_bands;
};
