/*
 * Builds the page set-up for a CR80 card printer and reads the paper and sides words of the
 * command line and settings. cr80 lays out a landscape card with no margins and two named regions,
 * front and back, and then hands it to withSides, which marks which regions print. withSides can
 * also be applied later to any set-up to change the printed sides. The region names returned by
 * frontRegion and backRegion are what withSides compares against, so they must match the names
 * cr80 gives.
 */
#include "cardpaper.h"

namespace {

// The CR80 card (ISO/IEC 7810 ID-1), its short side upright.
constexpr double CardShortMm = 54.0;
// Paper width is the short side and height the long side; cr80 then sets the orientation to
// landscape.
constexpr double CardLongMm = 85.6;

// The card's sides in the band, in millimetres from its top-left corner.
constexpr double FrontLeftMm = 14.82;
// The front region is 94.19 - 14.82 = 79.37 mm wide.
constexpr double FrontRightMm = 94.19;
constexpr double SideHeightMm = 50.27;
// The back region is 198.97 - 112.18 = 86.79 mm wide, before toRightmostElement narrows it.
constexpr double BackLeftMm = 112.18;
// The back reaches to its rightmost element; elements may start anywhere up to the
// band's right edge.
constexpr double BandWidthMm = 198.97;

} // namespace

namespace CardPaper {

QString frontRegion()
{
    return QStringLiteral("front");
}

QString backRegion()
{
    return QStringLiteral("back");
}

PageSetup cr80(Sides sides, Distance shiftX, Distance shiftY)
{
    PageSetup setup;
    setup.paperWidth = Distance::mm(CardShortMm);
    setup.paperHeight = Distance::mm(CardLongMm);
    setup.orientation = QPageLayout::Landscape;
    setup.marginTop = setup.marginBottom = setup.marginLeft = setup.marginRight = Distance();
    setup.shiftX = shiftX;
    setup.shiftY = shiftY;
    setup.paperName = QStringLiteral("CR80");

    PageRegion front;
    front.name = frontRegion();
    front.area = {Distance::mm(FrontLeftMm), Distance(), Distance::mm(FrontRightMm - FrontLeftMm),
                  Distance::mm(SideHeightMm)};
    PageRegion back;
    back.name = backRegion();
    back.area = {Distance::mm(BackLeftMm), Distance(), Distance::mm(BandWidthMm - BackLeftMm),
                 Distance::mm(SideHeightMm)};
    // The back's width is cut to its rightmost element rather than kept at the full band.
    back.toRightmostElement = true;
    setup.regions = {front, back};
    return withSides(setup, sides);
}

// Any region not named frontRegion() counts as the back. For Sides::Back, the front gets (false ==
// true), so it is not printed, and the back gets (false == false), so it is printed. A set-up
// without regions comes back unchanged.
PageSetup withSides(PageSetup setup, Sides sides)
{
    for (PageRegion &region : setup.regions) {
        const bool front = region.name == frontRegion();
        region.printed = sides == Sides::Both || (sides == Sides::Front) == front;
    }
    return setup;
}

// Surrounding spaces are ignored. On false, '*paper' is left untouched, so callers keep their
// previous value.
bool paperOf(const QString &word, Paper *paper)
{
    const QString w = word.trimmed();
    if (w.compare(QLatin1String("carta"), Qt::CaseInsensitive) == 0)
        *paper = Paper::Sheet;
    else if (w.compare(QLatin1String("cr80"), Qt::CaseInsensitive) == 0)
        *paper = Paper::Cr80;
    else
        return false;
    return true;
}

// Surrounding spaces are ignored, and '*sides' is only written on a match.
bool sidesOf(const QString &word, Sides *sides)
{
    const QString w = word.trimmed();
    if (w.compare(QLatin1String("both"), Qt::CaseInsensitive) == 0)
        *sides = Sides::Both;
    else if (w.compare(QLatin1String("front"), Qt::CaseInsensitive) == 0)
        *sides = Sides::Front;
    else if (w.compare(QLatin1String("back"), Qt::CaseInsensitive) == 0)
        *sides = Sides::Back;
    else
        return false;
    return true;
}

} // namespace CardPaper
