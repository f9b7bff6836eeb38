#pragma once

#include "pagelayouter.h"
#include "pagemodel.h"
#include "pagesetup.h"
#include "tqrband.h"

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class TDataSet;

// A banded report with one detail band, printed once for every record of its data
// set's view. It lays the pages out into a page model in millimetres, which one
// renderer draws into the preview window, onto the printer or into a PDF file. The
// preview window and the printer belong to the widget layer (ReportPreviewer).
class TQuickRep : public QObject {
    Q_OBJECT
public:
    explicit TQuickRep(QObject *parent = nullptr);
    ~TQuickRep() override;

    // Replaces page set-up, font, band and elements with those of the layout file;
    // print hooks are looked up on 'hookTarget', and field elements must name fields of
    // the data set when one is set. Throws EFOpenError or EReportError.
    void loadLayout(const QString &path, QObject *hookTarget);

    PageSetup pageSetup() const { return m_setup; }
    void setPageSetup(const PageSetup &setup) { m_setup = setup; }
    // The font of elements that name none.
    QFont font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; }
    TQRBand *band() const { return m_band; }

    // The element of the band with that name, or nullptr.
    template<class T>
    T *element(const QString &name) const
    {
        return m_band->findChild<T *>(name, Qt::FindDirectChildrenOnly);
    }

    // The name of the laid-out pages (the print job's and the PDF file's title), asked
    // for at every layout; without a source, the report's object name.
    void setTitleSource(std::function<QString()> source) { m_titleSource = std::move(source); }
    QString title() const;
    // A page model of the report's paper and title, with no pages yet.
    std::shared_ptr<PageModel> emptyPages() const;

    void setDataSet(TDataSet *data);
    TDataSet *dataSet() const;

    // The place of the first page that the first record's band takes (1: the top one);
    // see PageLayouter::setFirstPlace.
    void setFirstPlace(int place) { m_firstPlace = place; }
    int firstPlace() const { return m_firstPlace; }

    // Walks the data set's view and lays out every page. Exceptions of the data set, a
    // print hook or a picture leave this call.
    std::shared_ptr<const PageModel> layoutPages();
    // The same walk, handing each page to the sink as soon as it is laid out and
    // telling 'progress' (when given) the records laid out so far. False when the
    // progress stopped it.
    bool layoutPages(const PageLayouter::PageSink &sink, const PageLayouter::Progress &progress = {});
    bool isLayingOut() const { return m_layingOut; }

    // The files an export must never write over (the files the program reads), asked
    // for at each export.
    void setProtectedFiles(std::function<QStringList()> files) { m_protectedFiles = std::move(files); }
    // Throws EReportError when the file is one of the protected files, or would be on
    // Windows: in a protected file's folder, a name that differs from it in letter case
    // alone.
    void checkExportTarget(const QString &fileName) const;

    // Lays the pages out and writes each to a PDF file as soon as it is laid out; the
    // file is put in place only when complete (see PdfStream). 'watch', when given, sees
    // each page once it is written.
    void exportPdf(const QString &fileName, const std::function<void(const ReportPage &)> &watch = {});
    // Writes pages laid out before to a PDF file the same way.
    void exportPdf(const PageModel &pages, const QString &fileName) const;

signals:
    // Each walk of the data set (every layout: preview, printing, export) begins and ends
    // with these, the end also when the walk fails.
    void walkStarted();
    void walkFinished();

private:
    PageSetup m_setup;
    QFont m_font;
    TQRBand *m_band;
    QPointer<TDataSet> m_data;
    bool m_layingOut = false;
    int m_firstPlace = 1;
    std::function<QStringList()> m_protectedFiles;
    std::function<QString()> m_titleSource;
};
