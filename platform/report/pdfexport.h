#pragma once

#include "base/exception.h"
#include "distance.h"

#include <QString>
#include <memory>

struct PageModel;
struct ReportPage;

// Writes pages as a vector PDF at true size (text as text, lines as lines), one page
// at a time, into a temporary file beside the target. Only commit() puts the file in
// place: it is flushed to disk and renamed over the target, so an existing file stays
// untouched until the new one is whole, and a stream dropped before its commit (a
// failed layout, a write error) leaves no PDF behind. A target that is there and is not
// a regular file (a device, a pipe, a socket, a folder) is refused before anything is
// written, and again before the rename. A failed write names the file and the reason,
// a full disk as "No space left on device".
class PdfStream {
public:
    // Throws EReportError when the target is no regular file or the temporary file
    // cannot be created.
    PdfStream(const QString &fileName, Distance pageWidth, Distance pageHeight, const QString &title = QString());
    ~PdfStream();
    PdfStream(const PdfStream &) = delete;
    PdfStream &operator=(const PdfStream &) = delete;

    // Throws EReportError as soon as a write to the file has failed.
    void addPage(const ReportPage &page);
    // Throws EReportError when the file cannot be completed, synced or renamed.
    void commit();

private:
    EReportError writeFailure(int error) const;

    struct Output;
    std::unique_ptr<Output> m_out;
    QString m_fileName;
    int m_pages = 0;
};

// Writes the pages of the model through a PdfStream, titled with the pages' title.
void writePdf(const PageModel &pages, const QString &fileName);
