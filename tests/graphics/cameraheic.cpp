/*
 * Writes a QImage as a HEIC file through libheif, as a phone held on its side would. The pixels
 * are copied row by row into an interleaved 8-bit RGB plane and encoded as HEVC at quality 90,
 * with an orientation that turns the picture a quarter clockwise. The Exif bytes are attached when
 * given, and the file is written. Each step runs only if the earlier ones succeeded, and the
 * libheif objects are released afterwards in every case.
 */
#include "cameraheic.h"

#include <QFile>
#include <cstring>
#include <libheif/heif.h>

namespace CameraHeic {

bool write(const QString &path, const QImage &sensor, const QByteArray &exif)
{
    // Checked first, so a missing encoder gives false before anything is allocated.
    if (!heif_have_encoder_for_format(heif_compression_HEVC))
        return false;
    heif_context *context = heif_context_alloc();
    heif_image *image = nullptr;
    heif_image_create(sensor.width(), sensor.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, sensor.width(), sensor.height(), 8);
    int stride = 0;
    uint8_t *plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    const QImage rgb = sensor.convertToFormat(QImage::Format_RGB888);
    // The copy goes row by row because the plane's stride and the QImage scanline can both be
    // longer than width * 3 bytes.
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(plane + y * stride, rgb.constScanLine(y), size_t(rgb.width() * 3));
    heif_encoder *encoder = nullptr;
    heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder);
    heif_encoder_set_lossy_quality(encoder, 90);
    heif_encoding_options *options = heif_encoding_options_alloc();
    options->image_orientation = heif_orientation_rotate_90_cw;
    heif_image_handle *handle = nullptr;
    // 'written' threads the result through: Exif is added only after a good encode, and the file
    // is written only after both.
    bool written = heif_context_encode_image(context, image, encoder, options, &handle).code == heif_error_Ok;
    if (written && !exif.isEmpty())
        written =
            heif_context_add_exif_metadata(context, handle, exif.constData(), int(exif.size())).code == heif_error_Ok;
    written = written && heif_context_write_to_file(context, QFile::encodeName(path).constData()).code == heif_error_Ok;
    heif_image_handle_release(handle);
    heif_encoding_options_free(options);
    heif_encoder_release(encoder);
    heif_image_release(image);
    heif_context_free(context);
    return written;
}

} // namespace CameraHeic
