/*
 * Reads HEIF pictures and their Exif data through libheif functions looked up at run time. heif()
 * resolves the whole function table once, and each entry point first checks that every lookup
 * succeeded. The context, image handle and decoded image are held in unique_ptrs whose deleters
 * call libheif's own release functions, so every return or throw frees what was acquired so far.
 * exifTiff() gives up quietly with an empty result at any step. readUpright() throws
 * EInvalidGraphic instead, and checks the picture's size before any pixels are decoded.
 */
#include "heifreader.h"

#include "picturelimits.h"

#include "base/exception.h"
#include "base/loadedlibrary.h"

#include <QCoreApplication>
#include <QFile>
#include <libheif/heif.h>
#include <memory>

namespace {

// libheif is loaded when a phone's picture is first read, not at start-up: with the
// codecs it brings (HEVC, AV1) it is the largest library of the program, and most runs
// never meet a HEIC file. The header gives the functions' types; the soname is that of
// the libheif 1 series, which the package depends on.
constexpr const char *LibraryName = "libheif.so.1";

// One pointer per libheif function used, typed from the header's declarations, so a call through
// one checks its arguments as a direct call would.
struct Heif {
    decltype(&heif_have_decoder_for_format) haveDecoderForFormat = nullptr;
    decltype(&heif_context_alloc) contextAlloc = nullptr;
    decltype(&heif_context_free) contextFree = nullptr;
    decltype(&heif_context_read_from_file) readFromFile = nullptr;
    decltype(&heif_context_get_primary_image_handle) primaryImageHandle = nullptr;
    decltype(&heif_image_handle_release) handleRelease = nullptr;
    decltype(&heif_image_handle_get_width) handleWidth = nullptr;
    decltype(&heif_image_handle_get_height) handleHeight = nullptr;
    decltype(&heif_decode_image) decodeImage = nullptr;
    decltype(&heif_image_release) imageRelease = nullptr;
    decltype(&heif_image_get_plane_readonly) planeReadonly = nullptr;
    decltype(&heif_image_get_width) imageWidth = nullptr;
    decltype(&heif_image_get_height) imageHeight = nullptr;
    decltype(&heif_check_filetype) checkFiletype = nullptr;
    decltype(&heif_image_handle_get_list_of_metadata_block_IDs) metadataBlockIds = nullptr;
    decltype(&heif_image_handle_get_metadata_size) metadataSize = nullptr;
    decltype(&heif_image_handle_get_metadata) metadata = nullptr;
    bool loaded = false;
};

// The library's functions, loaded once; 'loaded' is false when the library or one of
// them is missing.
const Heif &heif()
{
    // A function-local static is initialised once, on the first call, and C++ makes that
    // thread-safe. A failed load is therefore never tried again.
    static const Heif functions = [] {
        Heif h;
        // Static, so the library object lives as long as the function pointers taken from it.
        static const LoadedLibrary library(LibraryName);
        // The && chain stops at the first name that cannot be resolved. The remaining pointers
        // then stay null and 'loaded' is false.
        h.loaded = library.resolve("heif_have_decoder_for_format", h.haveDecoderForFormat) &&
                   library.resolve("heif_context_alloc", h.contextAlloc) &&
                   library.resolve("heif_context_free", h.contextFree) &&
                   library.resolve("heif_context_read_from_file", h.readFromFile) &&
                   library.resolve("heif_context_get_primary_image_handle", h.primaryImageHandle) &&
                   library.resolve("heif_image_handle_release", h.handleRelease) &&
                   library.resolve("heif_image_handle_get_width", h.handleWidth) &&
                   library.resolve("heif_image_handle_get_height", h.handleHeight) &&
                   library.resolve("heif_decode_image", h.decodeImage) &&
                   library.resolve("heif_image_release", h.imageRelease) &&
                   library.resolve("heif_image_get_plane_readonly", h.planeReadonly) &&
                   library.resolve("heif_image_get_width", h.imageWidth) &&
                   library.resolve("heif_image_get_height", h.imageHeight) &&
                   library.resolve("heif_check_filetype", h.checkFiletype) &&
                   library.resolve("heif_image_handle_get_list_of_metadata_block_IDs", h.metadataBlockIds) &&
                   library.resolve("heif_image_handle_get_metadata_size", h.metadataSize) &&
                   library.resolve("heif_image_handle_get_metadata", h.metadata);
        return h;
    }();
    return functions;
}

// Deleters for the unique_ptrs below. They are only reached for objects made after 'loaded' was
// found true.
struct ContextFree {
    void operator()(heif_context *c) const { heif().contextFree(c); }
};
struct HandleRelease {
    void operator()(const heif_image_handle *h) const { heif().handleRelease(h); }
};
struct ImageRelease {
    void operator()(const heif_image *i) const { heif().imageRelease(i); }
};

// Turns a libheif error into an exception carrying libheif's own message.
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
    // Without four bytes there is no offset count, so there is no TIFF data.
    if (block.size() < 4)
        return {};
    // The count is assembled big-endian. For example, bytes 00 00 00 06 give skip 6, so the TIFF
    // header starts at offset 10, just past "Exif\0\0".
    const quint32 skip = quint32(quint8(block[0])) << 24 | quint32(quint8(block[1])) << 16 |
                         quint32(quint8(block[2])) << 8 | quint32(quint8(block[3]));
    // The size is at least 4 here, so the subtraction cannot go negative. A skip past the end
    // gives an empty result; a skip exactly to the end gives an empty mid().
    if (skip > quint32(block.size() - 4))
        return {};
    return block.mid(4 + qsizetype(skip));
}

} // namespace

namespace HeifReader {

bool available()
{
    // The short-circuit keeps the decoder query from being called through a null pointer.
    return heif().loaded && heif().haveDecoderForFormat(heif_compression_HEVC) != 0;
}

bool isHeif(const QByteArray &head)
{
    const Heif &h = heif();
    // Any answer other than yes_supported, including a file libheif recognises but cannot read,
    // counts as not HEIF.
    return h.loaded && h.checkFiletype(reinterpret_cast<const uint8_t *>(head.constData()), int(head.size())) ==
                           heif_filetype_yes_supported;
}

QByteArray exifTiff(const QString &path)
{
    const Heif &h = heif();
    if (!h.loaded)
        return {};
    // The context is freed at every return below.
    const std::unique_ptr<heif_context, ContextFree> context(h.contextAlloc());
    if (h.readFromFile(context.get(), QFile::encodeName(path).constData(), nullptr).code != heif_error_Ok)
        return {};
    heif_image_handle *rawHandle = nullptr;
    if (h.primaryImageHandle(context.get(), &rawHandle).code != heif_error_Ok)
        return {};
    const std::unique_ptr<const heif_image_handle, HandleRelease> handle(rawHandle);
    heif_item_id id = 0;
    // Asks for at most one ID, so only the first Exif block is read; a picture with none returns
    // empty.
    if (h.metadataBlockIds(handle.get(), "Exif", &id, 1) != 1)
        return {};
    const size_t size = h.metadataSize(handle.get(), id);
    // An empty or oversized block is refused before any buffer is allocated.
    if (size == 0 || size > MaxExifBytes)
        return {};
    // Left uninitialised because the metadata call fills every byte.
    QByteArray block(qsizetype(size), Qt::Uninitialized);
    if (h.metadata(handle.get(), id, block.data()).code != heif_error_Ok)
        return {};
    return tiffOfExifBlock(block);
}

QImage readUpright(const QString &path)
{
    const Heif &h = heif();
    if (!h.loaded)
        throw EInvalidGraphic(QStringLiteral("%1 cannot be loaded").arg(QLatin1String(LibraryName)));
    const std::unique_ptr<heif_context, ContextFree> context(h.contextAlloc());
    // check() throws on failure, and the unique_ptrs release whatever was acquired before.
    check(h.readFromFile(context.get(), QFile::encodeName(path).constData(), nullptr));
    heif_image_handle *rawHandle = nullptr;
    // The raw handle goes into its unique_ptr only after the call has succeeded.
    check(h.primaryImageHandle(context.get(), &rawHandle));
    const std::unique_ptr<const heif_image_handle, HandleRelease> handle(rawHandle);
    // The limit is checked on the handle's dimensions, before decoding allocates any pixel memory.
    checkPictureSize(h.handleWidth(handle.get()), h.handleHeight(handle.get()));
    heif_image *rawImage = nullptr;
    // Interleaved RGB gives three bytes per pixel, which matches Format_RGB888 below.
    check(h.decodeImage(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr));
    const std::unique_ptr<const heif_image, ImageRelease> image(rawImage);
    int stride = 0;
    const uint8_t *pixels = h.planeReadonly(image.get(), heif_channel_interleaved, &stride);
    const int width = h.imageWidth(image.get(), heif_channel_interleaved);
    const int height = h.imageHeight(image.get(), heif_channel_interleaved);
    // A null plane or a non-positive size is reported as a file without a picture.
    if (!pixels || width <= 0 || height <= 0)
        throw EInvalidGraphic(QCoreApplication::translate("TPicture", "no picture in the file"));
    // This QImage only wraps libheif's buffer, with its stride because rows may be padded. copy()
    // is needed because that buffer is released when 'image' goes out of scope at this return.
    return QImage(pixels, width, height, stride, QImage::Format_RGB888).copy();
}

} // namespace HeifReader
