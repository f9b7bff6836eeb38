#pragma once

#include "report/pagemodel.h"

#include <QMainWindow>
#include <QStyle>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QToolBar;
class ReportPreviewer;

// The report's preview window: shows the laid-out pages and offers zoom (whole page,
// 100 %, page width), paging, printer set-up, printing, saving and opening report
// files, PDF export and closing, each as a tool button with a shortcut. It is not
// modal and deletes itself when closed.
class TQRPreview : public QMainWindow {
    Q_OBJECT
public:
    explicit TQRPreview(ReportPreviewer *previewer, QWidget *parent = nullptr);
    ~TQRPreview() override;

    // Shows these pages. Pages from a report file are printed as they are; others are
    // laid out again from the report's data set when printed.
    void setPages(std::shared_ptr<const PageModel> pages, bool fromFile);
    std::shared_ptr<const PageModel> pages() const { return m_pages; }
    bool pagesFromFile() const { return m_fromFile; }

    int pageCount() const;
    int currentPage() const;
    QString pageCounterText() const;
    QPrintPreviewWidget *pageView() const { return m_view; }

    // The work behind the tool buttons, once a file name is known.
    void saveReport(const QString &fileName);
    void openReport(const QString &fileName);
    void exportPdfTo(const QString &fileName);
    void printReport();
    // The file name "Export PDF…" proposes: the pages' title in the documents folder.
    QString proposedPdfName() const;
    // The name with ".pdf" added when it has no extension.
    static QString withPdfExtension(const QString &fileName);

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QAction *addTool(const QString &text, const QString &tip, const QKeySequence &key, QStyle::StandardPixmap icon,
                     std::function<void()> work);
    void paintPages(QPrinter *printer);
    void updatePageCounter();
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
    std::unique_ptr<QPrinter> m_screenPrinter;
    QPrintPreviewWidget *m_view;
    QLabel *m_pageCounter;
    QToolBar *m_tools;
};
