#include "photoelement.h"

#include "bandcontext.h"
#include "base/exception.h"
#include "base/winpath.h"
#include "data/tdataset.h"
#include "graphics/camerapicture.h"
#include "graphics/picturelimits.h"
#include "graphics/tpicture.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QThreadPool>
#include <cmath>
#include <future>
#include <memory>

namespace {

// The part of 'image' of the proportions of 'target': all of its width or all of its
// height, centred across and taken from the top; scaled down to 'target' when larger.
QImage cut(const QImage &image, const QSize &target)
{
    if (image.isNull() || target.isEmpty())
        return {};
    const double aspect = double(target.width()) / target.height();
    int width = image.width();
    int height = std::max(1, int(std::lround(width / aspect)));
    if (height > image.height()) {
        height = image.height();
        width = std::max(1, int(std::lround(height * aspect)));
    }
    QImage part = image.copy((image.width() - width) / 2, 0, width, height);
    if (width > target.width())
        part = part.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A picture with transparent parts shows them white, as on paper; three bytes a
    // pixel keep a preview of many cards small.
    QImage flat(part.size(), QImage::Format_RGB888);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, part);
    painter.end();
    return flat;
}

// The smallest size of a picture of 'natural' size, proportions kept, that covers
// 'target'; a picture of pixels is never made larger than it is.
QSize coverSize(const QSize &natural, const QSize &target, bool enlarge = false)
{
    double scale = std::max(double(target.width()) / natural.width(), double(target.height()) / natural.height());
    if (!enlarge)
        scale = std::min(1.0, scale);
    return {std::max(1, int(std::ceil(natural.width() * scale))),
            std::max(1, int(std::ceil(natural.height() * scale)))};
}

QImage readRaster(const QString &fileName, const char *format, const QSize &target)
{
    QImageReader reader(fileName, format);
    reader.setAutoTransform(true);
    const QSize raw = reader.size();
    if (raw.isEmpty() || qint64(raw.width()) * raw.height() > MaxPicturePixels)
        return {};
    // Decoded straight at the size needed (a JPEG decoder skips the detail it would
    // throw away), the size being the stored one, before the picture is turned upright.
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    const QSize upright = turned ? raw.transposed() : raw;
    const QSize cover = coverSize(upright, target);
    if (cover != upright)
        reader.setScaledSize(turned ? cover.transposed() : cover);
    return reader.read();
}

QImage readMetafile(const QString &fileName, const QSize &target)
{
    TPicture picture;
    try {
        picture.loadFromFile(fileName);
        const QSize natural = picture.size();
        // Played back at the size it is cut from.
        return picture.image(natural.isEmpty() ? target : coverSize(natural, target, true));
    } catch (const Exception &) {
        return {};
    }
}

bool isMetafile(const QString &fileName)
{
    const QString extension = QFileInfo(fileName).suffix().toLower();
    return extension == QLatin1String("wmf") || extension == QLatin1String("emf");
}

// The picture cut for the box, and the same as the JPEG a PDF writer may take as it is.
struct PreparedPhoto {
    QImage image;
    QByteArray jpeg;
};

PreparedPhoto prepare(const QString &fileName, const QSize &target)
{
    PreparedPhoto photo;
    photo.image = PhotoElement::cutToFill(fileName, target);
    if (!photo.image.isNull()) {
        try {
            photo.jpeg = CameraPicture::toJpeg(photo.image);
        } catch (const Exception &) {
            // The picture is still drawn; the writer compresses it itself.
        }
    }
    return photo;
}

// The photo prepared on Qt's thread pool while the layout goes on. Metafiles are played
// on the calling thread: their players share one code page converter.
std::shared_future<PreparedPhoto> prepareAhead(const QString &fileName, const QSize &target)
{
    auto promise = std::make_shared<std::promise<PreparedPhoto>>();
    std::shared_future<PreparedPhoto> photo = promise->get_future().share();
    const auto work = [promise, fileName, target] {
        try {
            promise->set_value(prepare(fileName, target));
        } catch (...) {
            promise->set_exception(std::current_exception());
        }
    };
    if (isMetafile(fileName))
        work();
    else
        QThreadPool::globalInstance()->start(work);
    return photo;
}

PlacedShape whiteBox(const QString &name, const RectMm &box)
{
    PlacedShape white;
    white.name = name;
    white.kind = PlacedShape::Rectangle;
    white.box = box;
    white.pen = Qt::transparent;
    white.penWidth = Distance();
    white.fill = Qt::white;
    return white;
}

} // namespace

QImage PhotoElement::cutToFill(const QString &fileName, const QSize &target)
{
    const QString path = resolveWindowsPath(fileName);
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    const QString extension = info.suffix().toLower();
    QImage image;
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        image = readRaster(path, "jpeg", target);
    else if (extension == QLatin1String("bmp") || extension == QLatin1String("ico"))
        image = readRaster(path, extension.toLatin1().constData(), target);
    else if (extension == QLatin1String("wmf") || extension == QLatin1String("emf"))
        image = readMetafile(path, target);
    return cut(image, target);
}

void PhotoElement::layout(BandContext &context) const
{
    const RectMm box = placedBox(context);
    if (!context.record) {
        context.items.append(whiteBox(objectName(), box));
        return;
    }
    const QString text = context.record->fieldText(m_dataField);
    const QString name = m_nameRule ? m_nameRule(text) : text;
    if (name.isEmpty()) {
        ++m_missing;
        context.items.append(whiteBox(objectName(), box));
        return;
    }
    const QSize target(std::max(1, int(std::ceil(box.width.toPixels(MaxDpi)))),
                       std::max(1, int(std::ceil(box.height.toPixels(MaxDpi)))));
    // Named from the folder of now: the picture is read on another thread.
    const QString fileName = QDir::current().absoluteFilePath(toNativeSeparators(name));
    // The box stays white until the picture is there; counted when it is not.
    context.later.append({context.items.size(), [this, box, photo = prepareAhead(fileName, target)]() -> PlacedItem {
                              const PreparedPhoto &ready = photo.get();
                              if (ready.image.isNull()) {
                                  ++m_missing;
                                  return whiteBox(objectName(), box);
                              }
                              PlacedImage placed;
                              placed.name = objectName();
                              placed.box = box;
                              placed.imageRect = box;
                              placed.image = ready.image;
                              placed.jpeg = ready.jpeg;
                              return placed;
                          }});
    context.items.append(whiteBox(objectName(), box));
}
