// A metafile's header check and its playback onto an image painter, as an enhanced
// metafile when its header says so and as a Windows metafile otherwise.
#include "emfplayer.h"
#include "wmfplayer.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Text records need the font database, which needs an application object.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    // Load the fonts once here, so that what the font library keeps for good is not
    // taken for a leak of the first input that draws text.
    QImage warm(8, 8, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&warm);
    painter.setFont(QFont(QStringLiteral("Liberation Sans")));
    painter.drawText(QPointF(0, 8), QStringLiteral("A"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QImage canvas(64, 64, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    const QRectF target(4, 4, 56, 56);
    if (const auto emf = EmfPlayer::readHeader(bytes))
        EmfPlayer::play(bytes, *emf, painter, target);
    else if (const auto wmf = WmfPlayer::readHeader(bytes))
        WmfPlayer::play(bytes, *wmf, painter, target);
    return 0;
}
