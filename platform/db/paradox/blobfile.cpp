#include "blobfile.h"

#include "base/boundedfile.h"
#include "base/exception.h"
#include "companionfile.h"
#include "paradoxformat.h"

#include <QFileInfo>

#include <QCoreApplication>
#include <limits>
#include <unistd.h>

using namespace paradox;

namespace {

constexpr int BlobBlockSize = 0x1000;
constexpr int SingleBlobType = 2;       // a block (or run of blocks) holding one value
constexpr int SubAllocatedType = 3;     // a block shared by up to 64 small values
constexpr int SingleBlobHeader = 9;     // type, block count, length, modification number
constexpr int SubAllocatedTableAt = 12; // five bytes per value from here
// Graphic values carry a small header of their own before the picture's bytes.
constexpr int GraphicHeader = 8;

} // namespace

BlobFile::BlobFile(QString path) : m_path(std::move(path))
{}

void BlobFile::open() const
{
    if (m_fd)
        return;
    // A link must stay in the tables' folder; any other odd entry is named below, by kind.
    if (QFileInfo(m_path).isSymLink()) {
        if (const QString why = companionfile::refusal(m_path, QFileInfo(m_path).absolutePath()); !why.isEmpty())
            throw EDatabaseError(QCoreApplication::translate("ParadoxTable", "Cannot open blob file: %1").arg(why));
    }
    // No practical limit on the size: values are read where the table's offsets point.
    constexpr qint64 AnySize = std::numeric_limits<qint64>::max();
    try {
        m_fd = openRegularFile(m_path, AnySize, &m_size);
    } catch (const EFOpenError &failure) {
        throw EDatabaseError(QCoreApplication::translate("ParadoxTable", "Cannot open blob file '%1': %2")
                                 .arg(m_path, failure.reason()));
    }
}

QByteArray BlobFile::readAt(qint64 offset, qint64 length) const
{
    if (offset < 0 || length < 0 || offset > m_size || length > m_size - offset)
        throw EDatabaseError(QCoreApplication::translate("ParadoxTable", "Blob file '%1' is damaged").arg(m_path));
    QByteArray bytes(length, Qt::Uninitialized);
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = pread(m_fd.get(), bytes.data() + done, size_t(length - done), off_t(offset + done));
        if (n <= 0)
            throw EDatabaseError(QCoreApplication::translate("ParadoxTable", "Cannot read blob file '%1'").arg(m_path));
        done += n;
    }
    return bytes;
}

QByteArray BlobFile::read(const char *field, int size, FieldType type) const
{
    const int leader = size - BlobTrailerSize;
    const char *trailer = field + leader;
    const quint32 offset = le32(trailer);
    const quint32 length = le32(trailer + 4);
    if (length == 0)
        return {};
    // A value short enough to fit in the leader lives in the record alone.
    if (offset == 0) {
        if (length > quint32(leader))
            throw EDatabaseError(QCoreApplication::translate("ParadoxTable", "Blob file '%1' is damaged").arg(m_path));
        return QByteArray(field, int(length));
    }

    open();
    const qint64 block = offset & ~quint32(0xFF);
    const int index = int(offset & 0xFF);
    const QByteArray head = readAt(block, SubAllocatedTableAt + 64 * 5);
    const int blockType = quint8(head[0]);
    QByteArray value;
    if (index == 0xFF) {
        if (blockType != SingleBlobType || le32(head.constData() + 3) != length)
            throw EDatabaseError(QCoreApplication::translate("ParadoxTable", "Blob file '%1' is damaged").arg(m_path));
        value = readAt(block + SingleBlobHeader, length);
    } else {
        if (blockType != SubAllocatedType || index >= 64)
            throw EDatabaseError(QCoreApplication::translate("ParadoxTable", "Blob file '%1' is damaged").arg(m_path));
        const char *entry = head.constData() + SubAllocatedTableAt + index * 5;
        const qint64 start = qint64(quint8(entry[0])) * 16;
        if (start == 0 || start + length > BlobBlockSize)
            throw EDatabaseError(QCoreApplication::translate("ParadoxTable", "Blob file '%1' is damaged").arg(m_path));
        value = readAt(block + start, length);
    }
    if (type == FieldType::Graphic && value.size() >= GraphicHeader)
        value.remove(0, GraphicHeader);
    return value;
}
