// Header check, then decoding at the reduced scale an image box asks for and, for
// pictures of moderate size, at full size.
#include "base/exception.h"
#include "jpegdecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const QSize natural = bytes.isEmpty() ? QSize() : JpegDecoder::readHeader(bytes);
        const int denominator = JpegDecoder::scaleDenominator(natural, QSize(105, 105));
        JpegDecoder::decode(bytes, denominator);
        if (qint64(natural.width()) * natural.height() <= 4'000'000)
            JpegDecoder::decode(bytes, 1);
    } catch (const Exception &) {
    }
    return 0;
}
