#include "pdfexport.h"

#include "base/exception.h"
#include "pagemodel.h"
#include "pageoutput.h"
#include "pagerenderer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Makes the rename of a file into the folder durable.
void syncFolder(const QString &fileName)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(fileName).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

// Declared in destruction order: the painter ends before the writer goes, and the
// writer before the file it writes to.
struct PdfStream::Output {
    explicit Output(const QString &fileName) : file(fileName) {}
    QSaveFile file;
    std::unique_ptr<QPdfWriter> writer;
    QPainter painter;
    PageRenderer renderer;
};

PdfStream::PdfStream(const QString &fileName, Distance pageWidth, Distance pageHeight, const QString &title)
    : m_out(std::make_unique<Output>(fileName)), m_fileName(fileName)
{
    // A target that is a link is replaced by the file, never written through.
    m_out->file.setDirectWriteFallback(false);
    if (!m_out->file.open(QIODevice::WriteOnly))
        throw EReportError(QCoreApplication::translate("TQuickRep", "Cannot create file %1").arg(fileName));
    m_out->writer = std::make_unique<QPdfWriter>(&m_out->file);
    QPdfWriter &writer = *m_out->writer;
    writer.setResolution(1200);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("tolvex"));
    writer.setPageLayout(pageLayoutOf(pageWidth, pageHeight));
    if (!m_out->painter.begin(&writer))
        throw EReportError(QCoreApplication::translate("TQuickRep", "Cannot create file %1").arg(fileName));
}

PdfStream::~PdfStream() = default;

void PdfStream::addPage(const ReportPage &page)
{
    if (m_pages > 0 && !m_out->writer->newPage())
        throw EReportError(QCoreApplication::translate("TQuickRep", "Cannot write file %1").arg(m_fileName));
    m_out->renderer.draw(m_out->painter, page);
    ++m_pages;
    if (m_out->file.error() != QFileDevice::NoError)
        throw EReportError(QCoreApplication::translate("TQuickRep", "Cannot write file %1: %2")
                               .arg(m_fileName, m_out->file.errorString()));
}

void PdfStream::commit()
{
    QSaveFile &file = m_out->file;
    const bool ended = m_out->painter.end();
    const bool flushed = ended && file.flush() && ::fsync(file.handle()) == 0;
    if (!flushed || file.error() != QFileDevice::NoError) {
        const QString reason = file.error() != QFileDevice::NoError ? file.errorString() : QString();
        file.cancelWriting();
        throw EReportError(
            reason.isEmpty()
                ? QCoreApplication::translate("TQuickRep", "Cannot write file %1").arg(m_fileName)
                : QCoreApplication::translate("TQuickRep", "Cannot write file %1: %2").arg(m_fileName, reason));
    }
    if (!file.commit())
        throw EReportError(
            QCoreApplication::translate("TQuickRep", "Cannot write file %1: %2").arg(m_fileName, file.errorString()));
    syncFolder(m_fileName);
}

void writePdf(const PageModel &pages, const QString &fileName)
{
    PdfStream pdf(fileName, pages.pageWidth, pages.pageHeight, pages.title);
    for (const ReportPage &page : pages.pages)
        pdf.addPage(page);
    pdf.commit();
}
