#pragma once

#include "report/pagesetup.h"

#include <QString>

// The papers the card layout prints on: the layout's own sheet (five cards on a Letter
// page, each card's front and back side by side) or the CR80 card of a card printer, one
// card per student, its front on one page and its back on the next.
namespace CardPaper {

enum class Paper { Sheet, Cr80 }; // in the order the preview offers them
enum class Sides { Both, Front, Back };

// The names of the card's sides as page regions.
QString frontRegion();
QString backRegion();

// The CR80 card, 85.6 x 54 mm, fed in landscape, without margins. The front is the part
// of the card framed by the navy lines (14.82 to 94.19 mm across, 0 to 50.27 mm down);
// the back starts at 112.18 mm across and ends at the right edge of the rightmost
// element printed there, the band's top at the front's height. 'sides' are printed, the
// whole moved by the card printer's calibration.
PageSetup cr80(Sides sides = Sides::Both, Distance shiftX = Distance(), Distance shiftY = Distance());

// The set-up with 'sides' printed; the set-up of a paper without sides as it is.
PageSetup withSides(PageSetup setup, Sides sides);

// The paper of a word of the command line or the settings file ("carta", "cr80", in any
// letter case); false for any other.
bool paperOf(const QString &word, Paper *paper);
// The sides of a word of the command line ("both", "front", "back"); false for any other.
bool sidesOf(const QString &word, Sides *sides);

} // namespace CardPaper
