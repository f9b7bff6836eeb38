#include "heifreader.h"

#include "picturelimits.h"

#include "base/exception.h"

#include <QCoreApplication>
#include <QFile>
#include <libheif/heif.h>
#include <memory>

namespace {

struct ContextFree {
    void operator()(heif_context *c) const { heif_context_free(c); }
};
struct HandleRelease {
    void operator()(const heif_image_handle *h) const { heif_image_handle_release(h); }
};
struct ImageRelease {
    void operator()(const heif_image *i) const { heif_image_release(i); }
};

void check(const heif_error &error)
{
    if (error.code != heif_error_Ok)
        throw EInvalidGraphic(QString::fromUtf8(error.message));
}

// An Exif block larger than this is no camera's: it is not read.
constexpr size_t MaxExifBytes = 1024 * 1024;

// The TIFF structure of an Exif block as HEIF stores it: a big-endian count of the
// bytes between itself and the TIFF header ("Exif\0\0" as a rule, or none), then the
// header.
QByteArray tiffOfExifBlock(const QByteArray &block)
{
    if (block.size() < 4)
        return {};
    const quint32 skip = quint32(quint8(block[0])) << 24 | quint32(quint8(block[1])) << 16 |
                         quint32(quint8(block[2])) << 8 | quint32(quint8(block[3]));
    if (skip > quint32(block.size() - 4))
        return {};
    return block.mid(4 + qsizetype(skip));
}

} // namespace

namespace HeifReader {

bool available()
{
    return heif_have_decoder_for_format(heif_compression_HEVC) != 0;
}

bool isHeif(const QByteArray &head)
{
    return heif_check_filetype(reinterpret_cast<const uint8_t *>(head.constData()), int(head.size())) ==
           heif_filetype_yes_supported;
}

QByteArray exifTiff(const QString &path)
{
    const std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    if (heif_context_read_from_file(context.get(), QFile::encodeName(path).constData(), nullptr).code != heif_error_Ok)
        return {};
    heif_image_handle *rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
        return {};
    const std::unique_ptr<const heif_image_handle, HandleRelease> handle(rawHandle);
    heif_item_id id = 0;
    if (heif_image_handle_get_list_of_metadata_block_IDs(handle.get(), "Exif", &id, 1) != 1)
        return {};
    const size_t size = heif_image_handle_get_metadata_size(handle.get(), id);
    if (size == 0 || size > MaxExifBytes)
        return {};
    QByteArray block(qsizetype(size), Qt::Uninitialized);
    if (heif_image_handle_get_metadata(handle.get(), id, block.data()).code != heif_error_Ok)
        return {};
    return tiffOfExifBlock(block);
}

QImage readUpright(const QString &path)
{
    const std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    check(heif_context_read_from_file(context.get(), QFile::encodeName(path).constData(), nullptr));
    heif_image_handle *rawHandle = nullptr;
    check(heif_context_get_primary_image_handle(context.get(), &rawHandle));
    const std::unique_ptr<const heif_image_handle, HandleRelease> handle(rawHandle);
    checkPictureSize(heif_image_handle_get_width(handle.get()), heif_image_handle_get_height(handle.get()));
    heif_image *rawImage = nullptr;
    check(heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr));
    const std::unique_ptr<const heif_image, ImageRelease> image(rawImage);
    int stride = 0;
    const uint8_t *pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!pixels || width <= 0 || height <= 0)
        throw EInvalidGraphic(QCoreApplication::translate("TPicture", "no picture in the file"));
    return QImage(pixels, width, height, stride, QImage::Format_RGB888).copy();
}

} // namespace HeifReader
