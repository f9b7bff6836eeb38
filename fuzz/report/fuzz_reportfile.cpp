// A saved report file read back, as the preview's "Open" reads one: any failure must be
// an Exception, whatever the bytes, and what is accepted claims no more than the bytes
// hold: every page holds a band (so a page costs the file at least its band), and the
// pictures together hold no more pixels than one picture may.
#include "base/exception.h"
#include "graphics/picturelimits.h"
#include "report/reportfile.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Fonts and images in the pages need an application object.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("fuzz.qrp"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    std::shared_ptr<PageModel> pages;
    try {
        pages = ReportFile::load(path);
    } catch (const Exception &) {
        return 0;
    }
    constexpr size_t MinBandBytes = 4 + 4 * 8 + 4;
    if (size_t(pages->pages.size()) * MinBandBytes > size)
        abort();
    std::set<qint64> pictures;
    qint64 pixels = 0;
    for (const ReportPage &page : pages->pages) {
        if (page.bands.isEmpty())
            abort();
        for (const PlacedBand &band : page.bands)
            for (const PlacedItem &item : band.items)
                if (const auto *image = std::get_if<PlacedImage>(&item);
                    image && pictures.insert(image->image.cacheKey()).second)
                    pixels += qint64(image->image.width()) * image->image.height();
    }
    if (pixels > MaxPicturePixels)
        abort();
    return 0;
}
