#pragma once

#include "report/pageoverflow.h"

#include <QObject>
#include <QPointer>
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
    QWidget *previewWindow() const;

    // Lays the pages out again from the data set as it is now and prints them. The
    // progress window shows both phases from the start: the records laid out, then the
    // pages printed; Cancel in either ends the job with nothing sent to the printer.
    bool print(QWidget *progressParent = nullptr);
    // Prints these pages on the report's printer, the pages its set-up asks for, with a
    // progress window. Without any printer installed (and no file chosen as output)
    // nothing happens. Throws EReportError when the printer cannot be used. Both return
    // whether the pages went to the printer (not when cancelled or without a printer).
    bool printPages(const PageModel &pages, QWidget *progressParent = nullptr);

    QPrinter *printer();

    // Words for the operator when the printed parts of the pages reach past the paper's
    // edges ('pastPaper') or into the margins that the printer cannot print on
    // ('pastPrintable'), each side by how much; empty when there is nothing to say.
    using PlacementNotice =
        std::function<QString(const PageSides &pastPaper, const PageSides &pastPrintable, const QString &printer)>;
    void setPlacementNotice(PlacementNotice notice) { m_placementNotice = std::move(notice); }
    // The notice for these pages on the report's printer (on the paper alone without one).
    QString placementNotice(const PageModel &pages);

signals:
    void previewClosed();

private:
    void onPreviewClosed();
    // A printer is installed, or a file was chosen as the printer's output.
    bool hasPrinter();
    int recordsInView() const;
    bool printPages(const PageModel &pages, QProgressDialog &progress);

    // Puts the pages' paper and the report's margins on the printer.
    void setPaper(QPrinter &target, const PageModel &pages) const;

    TQuickRep *m_report;
    PlacementNotice m_placementNotice;
    std::unique_ptr<QPrinter> m_printer;
    QPointer<TQRPreview> m_preview;
};
