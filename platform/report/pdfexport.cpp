#include "pdfexport.h"

#include "base/exception.h"
#include "base/filedescriptor.h"
#include "exporttarget.h"
#include "pagemodel.h"
#include "pdfdocumentwriter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Makes the rename of a file into the folder durable.
void syncFolder(const QString &fileName)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(fileName).absolutePath());
    const FileDescriptor fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd)
        ::fsync(fd.get());
}

} // namespace

// Declared in destruction order: the writer goes before the file it writes to.
struct PdfStream::Output {
    explicit Output(const QString &fileName) : file(fileName) {}
    QSaveFile file;
    std::unique_ptr<PdfDocumentWriter> writer;
};

PdfStream::PdfStream(const QString &fileName, Distance pageWidth, Distance pageHeight, const QString &title)
    : m_out(std::make_unique<Output>(fileName)), m_fileName(fileName)
{
    requireRegularTarget(fileName);
    // The file is written beside the target and renamed over it, never into it.
    m_out->file.setDirectWriteFallback(false);
    if (!m_out->file.open(QIODevice::WriteOnly))
        throw EReportError(QCoreApplication::translate("TQuickRep", "Cannot create file %1").arg(fileName));
    m_out->writer = std::make_unique<PdfDocumentWriter>(m_out->file, pageWidth, pageHeight, title);
}

PdfStream::~PdfStream() = default;

// The writer keeps the errno of a failed write to Qt's file device, which keeps only a
// text for it, so that a full disk is named as such in the program's language.
void PdfStream::addPage(const ReportPage &page)
{
    m_out->writer->addPage(page);
    ++m_pages;
    if (m_out->writer->failure() != 0 || m_out->file.error() != QFileDevice::NoError)
        throw writeFailure(m_out->writer->failure());
}

void PdfStream::commit()
{
    QSaveFile &file = m_out->file;
    m_out->writer->finish();
    errno = 0;
    const bool flushed = m_out->writer->failure() == 0 && file.flush() && ::fsync(file.handle()) == 0;
    if (!flushed || file.error() != QFileDevice::NoError) {
        const EReportError failure = writeFailure(m_out->writer->failure() != 0 ? m_out->writer->failure() : errno);
        file.cancelWriting();
        throw failure;
    }
    // The target may have been put in place while the file was written.
    try {
        requireRegularTarget(m_fileName);
    } catch (...) {
        file.cancelWriting();
        throw;
    }
    errno = 0;
    if (!file.commit())
        throw writeFailure(errno);
    syncFolder(m_fileName);
}

EReportError PdfStream::writeFailure(int error) const
{
    const QSaveFile &file = m_out->file;
    return ::writeFailure(m_fileName, error, file.error() != QFileDevice::NoError ? file.errorString() : QString());
}

void writePdf(const PageModel &pages, const QString &fileName)
{
    PdfStream pdf(fileName, pages.pageWidth, pages.pageHeight, pages.title);
    for (const ReportPage &page : pages.pages)
        pdf.addPage(page);
    pdf.commit();
}
