#include "jpegdecoder.h"

#include "base/exception.h"
#include "picturelimits.h"

#include <csetjmp>

#include <jerror.h>
#include <jpeglib.h>

namespace JpegDecoder {

namespace {

// libjpeg may ask for this much working memory at most (progressive pictures keep all
// their coefficients); a request beyond it is an error instead of exhausting memory.
constexpr long MaxWorkingMemory = 768L * 1024 * 1024;

// libjpeg's default error handler ends the process; this one jumps back to the caller,
// and messages (warnings included) are never printed.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void errorExit(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<ErrorManager *>(cinfo->err)->jump, 1);
}

void outputMessage(j_common_ptr)
{}

// A decompressor with the jumping error handler, reading from memory. Its members are
// plain C data, so a longjmp out of libjpeg leaves nothing undestroyed.
struct Decompressor {
    jpeg_decompress_struct cinfo{};
    ErrorManager error{};

    Decompressor()
    {
        cinfo.err = jpeg_std_error(&error.pub);
        error.pub.error_exit = errorExit;
        error.pub.output_message = outputMessage;
        jpeg_create_decompress(&cinfo);
        cinfo.mem->max_memory_to_use = MaxWorkingMemory;
    }
    ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
    Decompressor(const Decompressor &) = delete;
    Decompressor &operator=(const Decompressor &) = delete;
};

// Runs the header read; false with the message number in *code when libjpeg failed.
bool readHeaderInto(Decompressor &d, const QByteArray &data, int *code)
{
    if (setjmp(d.error.jump)) {
        *code = d.error.pub.msg_code;
        return false;
    }
    jpeg_mem_src(&d.cinfo, reinterpret_cast<const unsigned char *>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&d.cinfo, TRUE);
    return true;
}

// Adobe writes CMYK JPEGs with inverted components; others store them plainly.
void cmykRowToRgb(const JSAMPLE *cmyk, QRgb *out, JDIMENSION width, bool inverted)
{
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4) {
        int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        out[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
    }
}

// Starts the decompression and reads every scanline into *image, allocated here once
// the output size is known. On a failure *image keeps the rows read so far.
bool decodeInto(Decompressor &d, const QByteArray &data, int denominator, QImage *image, int *code)
{
    if (setjmp(d.error.jump)) {
        *code = d.error.pub.msg_code;
        return false;
    }
    j_decompress_ptr cinfo = &d.cinfo;
    jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char *>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(cinfo, TRUE);

    cinfo->scale_num = 1;
    cinfo->scale_denom = static_cast<unsigned int>(denominator);
    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    const bool gray = cinfo->jpeg_color_space == JCS_GRAYSCALE;
    cinfo->out_color_space = cmyk ? JCS_CMYK : gray ? JCS_GRAYSCALE : JCS_EXT_BGRX;

    jpeg_calc_output_dimensions(cinfo);
    // The limit is on what is decoded: a large photo decoded at a reduced scale passes.
    checkPictureSize(cinfo->output_width, cinfo->output_height);
    *image = QImage(int(cinfo->output_width), int(cinfo->output_height),
                    gray ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (image->isNull())
        ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
    image->fill(Qt::white);

    jpeg_start_decompress(cinfo);
    JSAMPARRAY cmykRow = cmyk ? (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                                            cinfo->output_width * 4, 1)
                              : nullptr;
    while (cinfo->output_scanline < cinfo->output_height) {
        const int y = int(cinfo->output_scanline);
        if (cmyk) {
            jpeg_read_scanlines(cinfo, cmykRow, 1);
            cmykRowToRgb(cmykRow[0], reinterpret_cast<QRgb *>(image->scanLine(y)), cinfo->output_width,
                         cinfo->saw_Adobe_marker);
        } else {
            JSAMPROW row = image->scanLine(y);
            jpeg_read_scanlines(cinfo, &row, 1);
        }
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

} // namespace

QSize readHeader(const QByteArray &data)
{
    Decompressor d;
    int code = 0;
    if (!readHeaderInto(d, data, &code))
        throw EJPEG(QStringLiteral("JPEG error #%1").arg(code));
    return QSize(int(d.cinfo.image_width), int(d.cinfo.image_height));
}

int scaleDenominator(const QSize &natural, const QSize &target)
{
    if (target.isEmpty() || natural.isEmpty())
        return 1;
    int denominator = 1;
    for (int candidate : {2, 4, 8}) {
        const int w = (natural.width() + candidate - 1) / candidate;
        const int h = (natural.height() + candidate - 1) / candidate;
        if (w < target.width() || h < target.height())
            break;
        denominator = candidate;
    }
    return denominator;
}

Result decode(const QByteArray &data, int denominator)
{
    Result result;
    Decompressor d;
    decodeInto(d, data, denominator, &result.image, &result.errorCode);
    return result;
}

} // namespace JpegDecoder
