#pragma once

#include "cupsjob.h"
#include "report/distance.h"
#include "report/pageoverflow.h"

#include <QList>

class QPrinter;
struct PageSetup;

// What a print job asks of the printer beyond its pages: the paper and the colour.
namespace PrintJob {

// Puts the report's paper on the printer: the printer's own size of that paper (Letter,
// whatever the queue's default), upright or turned as the pages are, and the report's
// margins, drawn from the paper's corner. When the pages are of the set-up's paper and
// it has a name ("CR80"), the printer's paper of that name comes first (a driver file's
// size, whose measures may differ a little); a printer without the size is asked for a
// custom size of the pages. Choosing a printer (in the printer set-up too)
// puts its default paper back, so this comes after every choice of printer.
void setPaper(QPrinter &printer, Distance pageWidth, Distance pageHeight, const PageSetup &margins);

// The job asks for colour (print-color-mode and, where the queue has a driver file, the
// driver's colour choice) unless the printer's colour mode is grey; then it asks for
// grey. A colour choice made in the printer set-up's driver options is kept.
void askForColourMode(QPrinter &printer);

// The job asks for both sides of the paper, turned over on its short edge for pages in
// landscape, on its long edge for upright ones, when the printer can print on both
// sides (else it is left one-sided).
void askForTwoSides(QPrinter &printer);

// The margins the printer cannot print on, for the paper it has now; none for a file.
PageSides unprintableMargins(const QPrinter &printer);

// The pages, counted from 1, of the 'pageCount' pages that the printer set-up chose:
// every page, or those of its page range that there are. The job's document holds
// these pages alone, so a queue that takes a document as it comes prints them too.
QList<int> pagesChosen(const QPrinter &printer, int pageCount);

// What a job on the printer's queue asks for, as the printer set-up left it: the paper
// by the printer's name of it, the copies (collated or not), the sides, landscape for
// turned pages, then the set-up's own options (the driver's choices and the colour
// that askForColourMode put there), which come last and so decide.
CupsJob::Options jobOptions(const QPrinter &printer);

} // namespace PrintJob
