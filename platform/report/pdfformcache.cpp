#include "pdfformcache.h"

#include <QScopeGuard>
#include <QSet>

namespace {

// Fewer shared items than this are drawn by each card: a form would not pay.
constexpr qsizetype MinimumShared = 2;
// Forms kept per band; past this a band's forms start over.
constexpr qsizetype KeptForms = 32;
// Positions relative to the band agree to this much (the same element on bands at
// different heights may differ in the last bits of its millimetres).
constexpr double Tolerance = 1e-6;
// Items nearer to each other than this are taken to overlap: glyphs and wide pens reach
// a little beyond their boxes.
const Distance Reach = Distance::mm(0.5);

bool near(Distance a, Distance b)
{
    return std::abs(a.mm() - b.mm()) <= Tolerance;
}

bool sameBox(const RectMm &a, const PlacedBand &bandA, const RectMm &b, const PlacedBand &bandB)
{
    return near(a.left - bandA.box.left, b.left - bandB.box.left) &&
           near(a.top - bandA.box.top, b.top - bandB.box.top) && near(a.width, b.width) && near(a.height, b.height);
}

bool sameLook(const PlacedText &a, const PlacedText &b)
{
    return a.lines == b.lines && a.font == b.font && a.lineHeight == b.lineHeight && a.ascent == b.ascent &&
           a.color == b.color && a.background == b.background && a.clip == b.clip;
}

bool sameLook(const PlacedShape &a, const PlacedShape &b)
{
    return a.kind == b.kind && a.pen == b.pen && a.penWidth == b.penWidth && a.roundEnds == b.roundEnds &&
           a.fill == b.fill;
}

bool sameLook(const PlacedImage &a, const PlacedImage &b)
{
    return a.image.cacheKey() == b.image.cacheKey() && a.jpeg.size() == b.jpeg.size() && a.jpeg == b.jpeg &&
           near(a.imageRect.width, b.imageRect.width) && near(a.imageRect.height, b.imageRect.height) &&
           near(a.imageRect.left - a.box.left, b.imageRect.left - b.box.left) &&
           near(a.imageRect.top - a.box.top, b.imageRect.top - b.box.top);
}

bool sameLook(const PlacedBars &a, const PlacedBars &b)
{
    return a.color == b.color && a.background == b.background && a.bars == b.bars;
}

bool sameItem(const PlacedItem &a, const PlacedBand &bandA, const PlacedItem &b, const PlacedBand &bandB)
{
    if (a.index() != b.index())
        return false;
    return std::visit(
        [&](const auto &x) {
            using T = std::decay_t<decltype(x)>;
            const T &y = std::get<T>(b);
            return x.name == y.name && sameBox(x.box, bandA, y.box, bandB) && sameLook(x, y);
        },
        a);
}

RectMm reachOf(const PlacedItem &item)
{
    return std::visit(
        [](const auto &i) {
            Distance reach = Reach;
            if constexpr (std::is_same_v<std::decay_t<decltype(i)>, PlacedShape>)
                reach += i.penWidth;
            return RectMm{i.box.left - reach, i.box.top - reach, i.box.width + reach * 2.0, i.box.height + reach * 2.0};
        },
        item);
}

bool overlap(const RectMm &a, const RectMm &b)
{
    return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

// Of the band's items those listed in 'candidates' (in band order) that may be drawn
// before the others: an item after an own one it overlaps becomes an own one too.
QList<qsizetype> drawableFirst(const PlacedBand &band, const QList<bool> &candidate)
{
    QList<qsizetype> shared;
    QList<RectMm> ownReach;
    for (qsizetype i = 0; i < band.items.size(); ++i) {
        const RectMm reach = reachOf(band.items.at(i));
        bool free = candidate.at(i);
        for (qsizetype k = 0; free && k < ownReach.size(); ++k)
            free = !overlap(reach, ownReach.at(k));
        if (free)
            shared.append(i);
        else
            ownReach.append(reach);
    }
    return shared;
}

// The band's items that match the form's, in order, or empty when the form does not fit.
QList<qsizetype> matchForm(const PdfFormCache::Form &form, const PlacedBand &band)
{
    QList<bool> matched(band.items.size(), false);
    QList<qsizetype> indexes;
    qsizetype next = 0;
    for (const qsizetype f : form.items) {
        const PlacedItem &item = form.reference.items.at(f);
        qsizetype i = next;
        while (i < band.items.size() && !sameItem(item, form.reference, band.items.at(i), band))
            ++i;
        if (i == band.items.size())
            return {};
        matched[i] = true;
        indexes.append(i);
        next = i + 1;
    }
    if (drawableFirst(band, matched) != indexes)
        return {};
    return indexes;
}

PdfFormCache::Placement ownOnly(const PlacedBand &band)
{
    PdfFormCache::Placement placement;
    for (qsizetype i = 0; i < band.items.size(); ++i)
        placement.own.append(i);
    return placement;
}

PdfFormCache::Placement with(const PdfFormCache::Form &form, const QList<qsizetype> &shared, const PlacedBand &band)
{
    PdfFormCache::Placement placement;
    placement.form = &form;
    const QSet<qsizetype> inForm(shared.cbegin(), shared.cend());
    for (qsizetype i = 0; i < band.items.size(); ++i) {
        if (!inForm.contains(i))
            placement.own.append(i);
    }
    return placement;
}

} // namespace

PdfFormCache::Placement PdfFormCache::place(const PlacedBand &band, const QString &region,
                                            const std::function<int()> &newObject)
{
    BandForms &forms = m_bands[region + QLatin1Char('\n') + band.name];
    const auto remember = qScopeGuard([&] {
        forms.previous = band;
        forms.hasPrevious = true;
    });
    if (forms.current) {
        const QList<qsizetype> shared = matchForm(*forms.current, band);
        if (!shared.isEmpty())
            return with(*forms.current, shared, band);
    }
    if (!forms.hasPrevious)
        return ownOnly(band);

    // What this band shares with the one before it.
    QList<bool> candidate(band.items.size(), false);
    QList<bool> taken(forms.previous.items.size(), false);
    for (qsizetype i = 0; i < band.items.size(); ++i) {
        for (qsizetype p = 0; p < forms.previous.items.size(); ++p) {
            if (!taken.at(p) && sameItem(band.items.at(i), band, forms.previous.items.at(p), forms.previous)) {
                candidate[i] = taken[p] = true;
                break;
            }
        }
    }
    const QList<qsizetype> shared = drawableFirst(band, candidate);
    if (shared.size() < MinimumShared)
        return ownOnly(band);

    for (const std::shared_ptr<Form> &form : std::as_const(forms.forms)) {
        if (form->items.size() == shared.size() && matchForm(*form, band) == shared) {
            forms.current = form;
            return with(*form, shared, band);
        }
    }
    if (forms.forms.size() >= KeptForms)
        forms.forms.clear();
    auto form = std::make_shared<Form>();
    form->objectId = newObject();
    form->name = "Fm" + QByteArray::number(form->objectId);
    form->reference = band;
    form->items = shared;
    forms.forms.append(form);
    forms.current = form;
    Placement placement = with(*form, shared, band);
    placement.isNew = true;
    return placement;
}
