#pragma once

#include "report/pageoverflow.h"
#include "report/pagesetup.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QPrinter;
class QProgressDialog;
class QWidget;
class TQRPreview;
class TQuickRep;
struct PageModel;

// The on-screen side of a report: its preview window and its printer. The preview is
// not modal; its printer and the choices of the printer set-up (printer, copies, page
// range, orientation, colour) stay for later runs. Every job is on the report's paper
// and asks for colour unless grey was chosen (PrintJob).
class ReportPreviewer : public QObject {
    Q_OBJECT
public:
    explicit ReportPreviewer(TQuickRep *report, QObject *parent = nullptr);
    ~ReportPreviewer() override;

    TQuickRep *report() const { return m_report; }

    // Opens the preview window maximised, lays the pages out into it and returns
    // without waiting for the window to close. Does nothing while a preview is open or
    // a layout is running. A layout failure closes the window and leaves this call.
    void preview();
    bool previewOpen() const { return !m_preview.isNull(); }
    // Lays the pages out again into the open preview (after a choice of paper or sides);
    // nothing without one or while a layout runs.
    void relayout();
    QWidget *previewWindow() const;

    // Lays the pages out again from the data set as it is now and prints them. The
    // progress window shows both phases from the start: the records laid out, then the
    // pages printed; Cancel in either ends the job with nothing sent to the printer.
    bool print(QWidget *progressParent = nullptr);
    // Prints these pages on the report's printer, the pages its set-up asks for, with a
    // progress window: they are written as the export writes them (PdfStream), into the
    // file chosen as the printer's output, or into a file of the job's own that goes to
    // the printer's queue with the set-up's copies, paper, colour and sides (CupsJob) and
    // is removed after. Without any printer installed (and no file chosen as output)
    // nothing happens. Throws EReportError when the printer cannot be used or the file
    // cannot be written. Both return whether the pages went to the printer (not when
    // cancelled, which leaves no job and no file, or without a printer).
    bool printPages(const PageModel &pages, QWidget *progressParent = nullptr);

    QPrinter *printer();

    // A paper the preview offers, with the page set-up the report is laid out on for it.
    struct PaperChoice {
        QString name;
        PageSetup setup;
    };
    // Which page regions of a paper that has them are printed (the sides of a card), by
    // their names.
    struct SidesChoice {
        QString name;
        QStringList regions;
    };
    // The papers and the sides the preview offers; the first of each is chosen.
    void setChoices(QList<PaperChoice> papers, QList<SidesChoice> sides);
    const QList<PaperChoice> &paperChoices() const { return m_papers; }
    const QList<SidesChoice> &sidesChoices() const { return m_sides; }
    int paperChosen() const { return m_paper; }
    int sidesChosen() const { return m_sidesChosen; }
    // The paper chosen has regions, whose sides can be chosen.
    bool sidesApply() const;
    // Puts the set-up of that paper on the report, with the regions of those sides
    // printed; the report is laid out so from now on, in this preview and later ones. The
    // set-up of the paper left keeps what changed on the report meanwhile (the way up
    // chosen in the printer set-up). A choice out of range changes nothing.
    void choose(int paper, int sides);

    // Words for the operator when the printed parts of the pages reach past the paper's
    // edges ('pastPaper') or into the margins that the printer cannot print on
    // ('pastPrintable'), each side by how much; empty when there is nothing to say.
    using PlacementNotice =
        std::function<QString(const PageSides &pastPaper, const PageSides &pastPrintable, const QString &printer)>;
    void setPlacementNotice(PlacementNotice notice) { m_placementNotice = std::move(notice); }
    // Words for the operator when page regions were laid out larger than their page (a
    // card's side that does not fit on the card); empty when there is nothing to say.
    using FitNotice = std::function<QString(const QList<RegionMisfit> &misfits)>;
    void setFitNotice(FitNotice notice) { m_fitNotice = std::move(notice); }
    // The notices for these pages on the report's printer (on the paper alone without
    // one): the placement and then the fit.
    QString placementNotice(const PageModel &pages);

signals:
    void previewClosed();

private:
    void onPreviewClosed();
    void layOutInto(TQRPreview *window);
    // A printer is installed, or a file was chosen as the printer's output.
    bool hasPrinter();
    int recordsInView() const;
    bool printPages(const PageModel &pages, QProgressDialog &progress);

    // Puts the pages' paper and the report's margins on the printer.
    void setPaper(QPrinter &target, const PageModel &pages) const;

    TQuickRep *m_report;
    PlacementNotice m_placementNotice;
    FitNotice m_fitNotice;
    QList<PaperChoice> m_papers;
    QList<SidesChoice> m_sides;
    int m_paper = 0;
    int m_sidesChosen = 0;
    std::unique_ptr<QPrinter> m_printer;
    QPointer<TQRPreview> m_preview;
};
