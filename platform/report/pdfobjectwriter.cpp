#include "pdfobjectwriter.h"

#include <QIODevice>

#include <cerrno>
#include <libdeflate.h>
#include <memory>

namespace {

// Output is handed to the device in pieces of about this size.
constexpr qsizetype FlushSize = 1 << 18;
// Streams shorter than this stay plain: their deflate header and a reader's inflate
// cost more than the bytes saved.
constexpr qsizetype SmallStream = 256;
// libdeflate's level: most of the ratio of the slower levels at a fraction of the time.
constexpr int DeflateLevel = 6;

struct CompressorDeleter {
    void operator()(libdeflate_compressor *c) const { libdeflate_free_compressor(c); }
};

// The data deflated in the zlib format, or empty when that does not save a tenth.
QByteArray deflated(const QByteArray &data)
{
    thread_local std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(DeflateLevel));
    if (!compressor)
        throw std::bad_alloc();
    const size_t room = libdeflate_zlib_compress_bound(compressor.get(), size_t(data.size()));
    QByteArray out(qsizetype(room), Qt::Uninitialized);
    const size_t size =
        libdeflate_zlib_compress(compressor.get(), data.constData(), size_t(data.size()), out.data(), room);
    if (size == 0 || qsizetype(size) > data.size() - data.size() / 10)
        return {};
    out.truncate(qsizetype(size));
    return out;
}

} // namespace

PdfObjectWriter::PdfObjectWriter(QIODevice &device) : m_device(device)
{
    m_buffer.reserve(FlushSize + FlushSize / 4);
    // Binary bytes in the comment tell transfer programs that the file is not text.
    append("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

int PdfObjectWriter::reserve()
{
    m_offsets.append(-1);
    return int(m_offsets.size());
}

void PdfObjectWriter::beginObject(int id)
{
    m_offsets[id - 1] = m_written + m_buffer.size();
    append(QByteArray::number(id) + " 0 obj\n");
}

void PdfObjectWriter::write(int id, const QByteArray &body)
{
    beginObject(id);
    append(body);
    append("\nendobj\n");
}

void PdfObjectWriter::writeStream(int id, const QByteArray &dictionary, const QByteArray &data, bool compress)
{
    const QByteArray packed = compress && data.size() >= SmallStream ? deflated(data) : QByteArray();
    const QByteArray &bytes = packed.isEmpty() ? data : packed;
    beginObject(id);
    append("<<" + dictionary + " /Length " + QByteArray::number(bytes.size()) +
           (packed.isEmpty() ? QByteArray() : QByteArrayLiteral(" /Filter /FlateDecode")) + ">>\nstream\n");
    append(bytes);
    append("\nendstream\nendobj\n");
}

void PdfObjectWriter::finish(int root, int info)
{
    const qint64 xref = m_written + m_buffer.size();
    QByteArray table = "xref\n0 " + QByteArray::number(m_offsets.size() + 1) + "\n0000000000 65535 f \n";
    table.reserve(table.size() + m_offsets.size() * 20);
    char entry[32];
    for (const qint64 offset : std::as_const(m_offsets)) {
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(std::max<qint64>(offset, 0)));
        table.append(entry, 20);
    }
    append(table);
    append("trailer\n<< /Size " + QByteArray::number(m_offsets.size() + 1) + " /Root " + QByteArray::number(root) +
           " 0 R /Info " + QByteArray::number(info) + " 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
    flush();
}

void PdfObjectWriter::append(const QByteArray &bytes)
{
    m_buffer.append(bytes);
    if (m_buffer.size() >= FlushSize)
        flush();
}

void PdfObjectWriter::flush()
{
    if (m_failure != 0) {
        m_buffer.clear();
        return;
    }
    qsizetype done = 0;
    while (done < m_buffer.size()) {
        errno = 0;
        const qint64 n = m_device.write(m_buffer.constData() + done, m_buffer.size() - done);
        if (n <= 0) {
            m_failure = errno != 0 ? errno : EIO;
            break;
        }
        done += qsizetype(n);
    }
    m_written += done;
    m_buffer.clear();
}
