// The Exif time of taking read from arbitrary bytes given as the start of a JPEG file.
#include "graphics/exifdatetime.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    ExifDateTime::taken(bytes);
    return 0;
}
