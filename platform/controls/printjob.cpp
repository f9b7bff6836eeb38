/*
 * Prepares a QPrinter for a report job and turns its settings into the options sent to a CUPS
 * queue. The helpers read and write the flat name, value, name, value list that the print engine
 * holds under CupsOptionsKey. askForColourMode writes into that list, and jobOptions reads it back
 * after its own entries, so the set-up's options come last. setPaper, askForColourMode,
 * askForTwoSides and unprintableMargins act only when output goes to a named native printer;
 * pagesChosen and jobOptions read the printer as the earlier calls left it.
 */
#include "printjob.h"

#include "controlstrace.h"
#include "printerdriver.h"
#include "report/pageoutput.h"
#include "report/pagesetup.h"

#include <QPageRanges>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>

namespace {

// Qt's print engine key for the options a CUPS job carries, as name, value, name, value
// (the key Qt's print dialog and its CUPS support use; Qt has no public name for it).
const auto CupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

const QString ColourModeOption = QStringLiteral("print-color-mode");
const QString DriverColourOption = QStringLiteral("ColorModel");

QStringList cupsOptions(const QPrinter &printer)
{
    return printer.printEngine()->property(CupsOptionsKey).toStringList();
}

QString cupsOption(const QStringList &options, const QString &name)
{
    // The loop steps by two, so 'i' is always a name and 'i + 1' its value; the bound skips a
    // trailing name without a value, e.g. in {"a", "1", "b"} only "a" is looked at.
    for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
        if (options.at(i) == name)
            return options.at(i + 1);
    }
    // An absent name gives an empty string, which askForColourMode treats like an empty value.
    return QString();
}

void setCupsOption(QStringList &options, const QString &name, const QString &value)
{
    for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
        if (options.at(i) == name) {
            // Only the first entry of that name is changed, so the list keeps its order and does
            // not grow when the name is already there.
            options[i + 1] = value;
            return;
        }
    }
    // A new name goes at the end: setting print-color-mode to "color" in {"ColorModel", "Gray"}
    // gives {"ColorModel", "Gray", "print-color-mode", "color"}.
    options << name << value;
}

bool onAPrinter(const QPrinter &printer)
{
    // PDF output or an empty printer name makes the driver-dependent helpers below do nothing.
    return printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty();
}

// The printer's own paper of that name, or an invalid size.
QPageSize namedPaper(const QPrinter &printer, const QString &name)
{
    if (!onAPrinter(printer))
        return QPageSize();
    const QList<QPageSize> sizes = QPrinterInfo(printer).supportedPageSizes();
    for (const QPageSize &size : sizes) {
        // Both the size's key and its display name are compared without case, so "cr80" matches
        // either; the first match in the printer's list wins.
        if (size.key().compare(name, Qt::CaseInsensitive) == 0 || size.name().compare(name, Qt::CaseInsensitive) == 0)
            return size;
    }
    return QPageSize();
}

bool sameLength(Distance a, Distance b)
{
    // Lengths within a hundredth of a millimetre count as equal, so 85.600 and 85.605 mm match and
    // the named paper is still used.
    return std::abs((a - b).mm()) < 0.01;
}

} // namespace

namespace PrintJob {

void setPaper(QPrinter &printer, Distance pageWidth, Distance pageHeight, const PageSetup &margins)
{
    // A whole layout is refused by a queue with a driver file (its margins are smaller
    // than the printer's): the size comes first, which the printer matches to its own
    // paper of that size, then the way up and the margins.
    const QPageLayout paper = pageLayoutOf(pageWidth, pageHeight);
    QPageSize size = paper.pageSize();
    if (!margins.paperName.isEmpty() && sameLength(pageWidth, margins.pageWidth()) &&
        sameLength(pageHeight, margins.pageHeight())) {
        if (const QPageSize named = namedPaper(printer, margins.paperName); named.isValid())
            size = named;
    }
    // With full page on, the margins set below are measured from the paper's edge.
    printer.setFullPage(true);
    printer.setPageSize(size);
    printer.setPageOrientation(paper.orientation());
    printer.setPageMargins(
        QMarginsF(margins.marginLeft.mm(), margins.marginTop.mm(), margins.marginRight.mm(), margins.marginBottom.mm()),
        QPageLayout::Millimeter);
    qCInfo(controlsTrace) << "print job on" << printer.printerName() << "paper"
                          << printer.pageLayout().pageSize().name() << "margins (mm)"
                          << printer.pageLayout().margins(QPageLayout::Millimeter);
}

void askForColourMode(QPrinter &printer)
{
    if (!onAPrinter(printer))
        return;
    const bool grey = printer.colorMode() == QPrinter::GrayScale;
    QStringList options = cupsOptions(printer);
    setCupsOption(options, ColourModeOption, grey ? QStringLiteral("monochrome") : QStringLiteral("color"));
    const QString chosen = cupsOption(options, DriverColourOption);
    // A driver choice already of the wanted kind is kept. One of the other kind is replaced: with
    // colour wanted and ColorModel "Gray", isGreyChoice gives true, which differs from false.
    if (chosen.isEmpty() || PrinterDriver::isGreyChoice(chosen) != grey) {
        const PrinterDriver::ColourChoices driver = PrinterDriver::colourChoices(printer.printerName());
        const QString choice = grey ? driver.grey : driver.colour;
        // A queue without a driver file gives an empty choice, so only print-color-mode is asked
        // for.
        if (!choice.isEmpty())
            setCupsOption(options, DriverColourOption, choice);
    }
    // Written back to the engine so jobOptions and the next call see the change.
    printer.printEngine()->setProperty(CupsOptionsKey, options);
}

void askForTwoSides(QPrinter &printer)
{
    if (!onAPrinter(printer))
        return;
    const QList<QPrinter::DuplexMode> modes = QPrinterInfo(printer).supportedDuplexModes();
    const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    const QPrinter::DuplexMode turned = landscape ? QPrinter::DuplexShortSide : QPrinter::DuplexLongSide;
    const QPrinter::DuplexMode other = landscape ? QPrinter::DuplexLongSide : QPrinter::DuplexShortSide;
    // The edge that suits the orientation is tried first, then the other. A landscape job on a
    // printer offering only DuplexLongSide gets long-edge; with neither offered the duplex setting
    // stays as it was.
    for (const QPrinter::DuplexMode mode : {turned, other}) {
        if (modes.contains(mode)) {
            printer.setDuplex(mode);
            return;
        }
    }
}

QList<int> pagesChosen(const QPrinter &printer, int pageCount)
{
    QList<int> pages;
    const QPageRanges ranges = printer.pageRanges();
    // A range counts only when the set-up chose PageRange and it is non-empty. With 5 pages and
    // the range 2-3,7, the result is {2, 3}, because page 7 does not exist.
    const bool ranged = printer.printRange() == QPrinter::PageRange && !ranges.isEmpty();
    for (int page = 1; page <= pageCount; ++page) {
        if (!ranged || ranges.contains(page))
            pages << page;
    }
    return pages;
}

CupsJob::Options jobOptions(const QPrinter &printer)
{
    CupsJob::Options options;
    const auto ask = [&options](const QByteArray &name, const QByteArray &value) {
        options.append(std::pair(name, value));
    };
    const QPageLayout layout = printer.pageLayout();
    ask("media", layout.pageSize().key().toUtf8());
    // A copy count below 1 is taken as 1; copies and Collate are sent only for more than one copy.
    const int copies = std::max(1, printer.copyCount());
    if (copies > 1) {
        ask("copies", QByteArray::number(copies));
        ask("Collate", printer.collateCopies() ? "True" : "False");
    }
    const bool landscape = layout.orientation() == QPageLayout::Landscape;
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        ask("sides", "one-sided");
        break;
    case QPrinter::DuplexAuto:
        // DuplexAuto is resolved by orientation, as in askForTwoSides.
        ask("sides", landscape ? "two-sided-short-edge" : "two-sided-long-edge");
        break;
    case QPrinter::DuplexLongSide:
        ask("sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        ask("sides", "two-sided-short-edge");
        break;
    }
    if (landscape)
        ask("landscape", QByteArray());
    // Appended after the options above, so where a name repeats, the set-up's entry is the later
    // one.
    const QStringList chosen = cupsOptions(printer);
    for (qsizetype i = 0; i + 1 < chosen.size(); i += 2)
        ask(chosen.at(i).toUtf8(), chosen.at(i + 1).toUtf8());
    return options;
}

PageSides unprintableMargins(const QPrinter &printer)
{
    if (!onAPrinter(printer))
        return {};
    QPageLayout layout = printer.pageLayout();
    // Converting a copy of the layout to millimetres makes minimumMargins come back in
    // millimetres.
    layout.setUnits(QPageLayout::Millimeter);
    const QMarginsF margins = layout.minimumMargins();
    return {Distance::mm(margins.left()), Distance::mm(margins.top()), Distance::mm(margins.right()),
            Distance::mm(margins.bottom())};
}

} // namespace PrintJob
