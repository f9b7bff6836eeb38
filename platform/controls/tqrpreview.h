#pragma once

#include "report/pagemodel.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QStyle>
#include <functional>
#include <memory>

class PageView;
class PaintPacer;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QProgressBar;
class QSpinBox;
class QToolBar;
class ReportPreviewer;

// The report's preview window: shows the laid-out pages and offers zoom (whole page,
// 100 %, page width), paging, printer set-up, printing, saving and opening report
// files, PDF export and closing, each as a tool button with a shortcut; and, when the
// report offers more than one paper, a choice of paper and of the sides printed on it,
// which lays the pages out again and stays for later previews. It is not
// modal and deletes itself when closed.
//
// While the pages are being laid out it shows them as they come: the first page at
// once, the page counter counting the pages so far, a progress bar in the status line
// counting the records laid out, the window repainting ten times a second. The tools
// that need every page (printing, printer set-up, saving, opening, PDF export) are
// disabled until then, their tooltips saying why.
//
// A notice about the pages (cards that the printer would cut off) shows in a bar above
// them, which stays until the operator closes it or the notice no longer holds: it asks
// nothing, so it neither stops the operator nor a scripted run.
class TQRPreview : public QMainWindow {
    Q_OBJECT
public:
    explicit TQRPreview(ReportPreviewer *previewer, QWidget *parent = nullptr);
    ~TQRPreview() override;

    // Shows these pages. Pages from a report file are printed as they are; others are
    // laid out again from the report's data set when printed.
    void setPages(std::shared_ptr<const PageModel> pages, bool fromFile);

    // A layout into 'pages' begins; 'records' is the number to lay out (-1: unknown).
    void startLayout(std::shared_ptr<const PageModel> pages, int records);
    // The model of the running layout has a new page.
    void pageAdded();
    void recordsLaidOut(int records);
    void finishLayout();
    bool layingOut() const { return m_layingOut; }
    QProgressBar *layoutProgress() const { return m_progress; }
    std::shared_ptr<const PageModel> pages() const { return m_pages; }
    bool pagesFromFile() const { return m_fromFile; }

    int pageCount() const;
    int currentPage() const;
    QString pageCounterText() const;
    PageView *pageView() const { return m_view; }

    // Shows the notice in the bar above the pages; an empty text hides the bar.
    void showNotice(const QString &text);
    // The notice in view, or an empty text.
    QString notice() const;

    // The work behind the tool buttons, once a file name is known.
    void saveReport(const QString &fileName);
    void openReport(const QString &fileName);
    void exportPdfTo(const QString &fileName);
    void printReport();
    // The file name "Save" ("qrp") and "Export PDF…" ("pdf") propose: the pages' title,
    // with the characters a file name cannot hold replaced, in the documents folder.
    QString proposedFileName(const QString &extension) const;
    // The name with the extension added when it has none.
    static QString withExtension(const QString &fileName, const QString &extension);
    // "Empezar en la posición": lays the pages out again with the first card in that
    // place of the first page, for a sheet whose first cards are used. A place the page
    // does not hold is refused (EReportError) and the choice goes back.
    void startAt(int place);
    QSpinBox *startPlace() const { return m_startPlace; }

signals:
    void closed();
    // The last card is laid out; the pages are shown next.
    void layoutFinished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QAction *addTool(const QString &text, const QString &tip, const QKeySequence &key, QStyle::StandardPixmap icon,
                     std::function<void()> work);
    // The name of the pages shown: their own, or the report's when they have none.
    QString pagesTitle() const;
    void updatePageCounter();
    void fitPageCounter();
    void fitToolsToScreen();
    QFrame *makeNoticeBar(QWidget *parent);
    void setWaitingTools(bool waiting);
    // The paper and sides boxes, when the report offers a choice of paper.
    void addPaperChoices();
    void choosePaper();
    void zoomToFit();
    void zoomTo100();
    void zoomToWidth();
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void printerSetup();
    void save();
    void open();
    void exportPdf();

    ReportPreviewer *m_previewer;
    std::shared_ptr<const PageModel> m_pages;
    bool m_fromFile = false;
    PageView *m_view;
    QLabel *m_pageCounter;
    QFrame *m_noticeBar;
    QLabel *m_noticeText;
    QToolBar *m_tools;
    QProgressBar *m_progress;
    QSpinBox *m_startPlace;
    QList<QAction *> m_waitingTools; // the tools that need every page
    QComboBox *m_paperBox = nullptr;
    QComboBox *m_sidesBox = nullptr;
    bool m_layingOut = false;
    std::unique_ptr<PaintPacer> m_pacer; // while the layout runs
    QElapsedTimer m_sinceProgress;
};
