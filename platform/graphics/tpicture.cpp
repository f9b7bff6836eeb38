#include "tpicture.h"

#include "base/boundedfile.h"
#include "base/exception.h"
#include "base/filestamp.h"
#include "base/winpath.h"
#include "emfplayer.h"
#include "graphicstrace.h"
#include "jpegdecoder.h"
#include "picturelimits.h"
#include "wmfplayer.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <QCoreApplication>
#include <cmath>
#include <optional>

namespace {

enum class Kind { None, Jpeg, Bitmap, Icon, Metafile };

// The extension of the file name in 'path': the text after the last dot of its last
// part, as written. Both '/' and '\' end a folder name.
QString extensionOf(const QString &path)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString name = path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

Kind kindOf(const QString &extension)
{
    const QString ext = extension.toLower();
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return Kind::Jpeg;
    if (ext == QLatin1String("bmp"))
        return Kind::Bitmap;
    if (ext == QLatin1String("ico"))
        return Kind::Icon;
    if (ext == QLatin1String("wmf") || ext == QLatin1String("emf"))
        return Kind::Metafile;
    return Kind::None;
}

// Reads one image from 'bytes' with the named Qt reader, checking its size first.
QImage readRaster(const QByteArray &bytes, const char *format, const QString &invalidMessage)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    QImage best;
    const int count = std::max(1, reader.imageCount());
    // An icon holds several images; the largest one is shown.
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToImage(i))
            break;
        const QSize size = reader.size();
        if (size.isValid())
            checkPictureSize(size);
        QImage image = reader.read();
        if (image.isNull())
            break;
        if (qint64(image.width()) * image.height() > qint64(best.width()) * best.height())
            best = std::move(image);
    }
    if (best.isNull())
        throw EInvalidGraphic(invalidMessage);
    return best;
}

} // namespace

struct TPicture::Private {
    Kind kind = Kind::None;
    QString fileName;
    QString resolvedName; // the file on disk
    FileStamp file;       // as it was when read
    QSize size;
    // The file's bytes, for JPEG and metafile pictures; a JPEG's are read when it is
    // first drawn.
    mutable QByteArray data;
    mutable bool dataRead = true;
    mutable bool fileGone = false; // the JPEG could not be read when it was drawn
    std::optional<WmfPlayer::Header> wmf;
    std::optional<EmfPlayer::Header> emf;

    mutable QImage image;               // the decoded raster
    mutable int decodedDenominator = 0; // 0 before the first decode of a JPEG
    mutable bool decodeFailed = false;
};

TPicture::TPicture() : d(std::make_unique<Private>())
{}

TPicture::~TPicture() = default;

void TPicture::loadFromFile(const QString &path)
{
    try {
        readFile(path);
    } catch (const Exception &failure) {
        qCInfo(graphicsTrace).noquote() << "picture" << path << "refused:" << failure.message();
        throw;
    }
}

void TPicture::readFile(const QString &path)
{
    const QString extension = extensionOf(path);
    const Kind kind = kindOf(extension);
    if (kind == Kind::None)
        throw EInvalidGraphic(QStringLiteral("Unknown picture file extension (.%1)").arg(extension));

    // The picture held is kept when the same file, unchanged, is loaded again: a walk
    // through the table loads each record's photo several times. A picture that could
    // not be decoded is read again, so that each load reports its failure.
    const QString resolved = resolveWindowsPath(path);
    const FileStamp file = FileStamp::of(resolved);
    if (d->kind == kind && !d->decodeFailed && d->resolvedName == resolved && d->file.settled() &&
        d->file.unchanged(file)) {
        d->fileName = path;
        return;
    }
    auto next = std::make_unique<Private>();
    next->kind = kind;
    next->fileName = path;
    next->resolvedName = resolved;
    next->file = file;
    switch (kind) {
    case Kind::Jpeg:
        loadJpegStart(*next);
        break;
    case Kind::Bitmap:
        next->image = readRaster(readRegularFile(resolved, MaxPictureFileBytes, path), "bmp",
                                 QCoreApplication::translate("TPicture", "Bitmap image is not valid"));
        next->size = next->image.size();
        break;
    case Kind::Icon:
        next->image = readRaster(readRegularFile(resolved, MaxPictureFileBytes, path), "ico",
                                 QCoreApplication::translate("TPicture", "Icon image is not valid"));
        next->size = next->image.size();
        break;
    case Kind::Metafile: {
        const QByteArray bytes = readRegularFile(resolved, MaxPictureFileBytes, path);
        if ((next->emf = EmfPlayer::readHeader(bytes)))
            next->size = next->emf->naturalSize;
        else if ((next->wmf = WmfPlayer::readHeader(bytes)))
            next->size = next->wmf->naturalSize;
        else
            throw EInvalidGraphic(QCoreApplication::translate("TPicture", "Metafile is not valid"));
        checkPictureSize(next->size);
        next->data = bytes;
        break;
    }
    case Kind::None:
        break;
    }
    d = std::move(next);
}

void TPicture::clear()
{
    d = std::make_unique<Private>();
}

bool TPicture::isEmpty() const
{
    return d->kind == Kind::None;
}

QString TPicture::fileName() const
{
    return d->fileName;
}

QSize TPicture::size() const
{
    return d->size;
}

// A JPEG's header is found in its first bytes (a camera's notes and thumbnail come
// before it, within this much), read into memory used again at every load; the file is
// read whole when the picture is drawn. A walk through the table, which loads a photo
// at every record and shows few of them, reads little of each.
void TPicture::loadJpegStart(Private &next)
{
    constexpr qint64 StartBytes = 128 * 1024;
    static QByteArray start;
    qint64 fileSize = 0;
    readRegularFileStart(next.resolvedName, MaxPictureFileBytes, StartBytes, start, &fileSize, next.fileName);
    // An empty file passes here; decoding reports it.
    if (!start.isEmpty()) {
        try {
            next.size = JpegDecoder::readHeader(start);
        } catch (const Exception &) {
            if (start.size() >= fileSize)
                throw;
            // The header lies further in: the whole file decides.
            next.size = JpegDecoder::readHeader(readRegularFile(next.resolvedName, MaxPictureFileBytes, next.fileName));
        }
    }
    next.dataRead = false;
}

// The bytes of a JPEG, read when it is first drawn. A file gone meanwhile shows nothing.
void TPicture::readJpegData() const
{
    if (d->dataRead)
        return;
    d->dataRead = true;
    try {
        d->data = readRegularFile(d->resolvedName, MaxPictureFileBytes, d->fileName);
    } catch (const Exception &) {
        d->fileGone = true;
    }
}

QImage TPicture::image(const QSize &target) const
{
    switch (d->kind) {
    case Kind::None:
        return {};
    case Kind::Bitmap:
    case Kind::Icon:
        return d->image;
    case Kind::Jpeg: {
        const int denominator = JpegDecoder::scaleDenominator(d->size, target);
        const bool firstDecode = d->decodedDenominator == 0;
        // A finer scale than the one decoded is decoded again; a failed decode is not retried.
        if (firstDecode || (!d->decodeFailed && denominator < d->decodedDenominator)) {
            readJpegData();
            if (d->fileGone)
                return {};
            JpegDecoder::Result result;
            try {
                result = JpegDecoder::decode(d->data, denominator);
            } catch (const EInvalidGraphic &) {
                // Too large at this scale: refused once for this load, like a damaged body.
                d->decodedDenominator = denominator;
                d->decodeFailed = true;
                d->image = QImage();
                throw;
            }
            d->image = std::move(result.image);
            d->decodedDenominator = denominator;
            if (result.errorCode != 0 && !d->decodeFailed) {
                d->decodeFailed = true;
                throw EJPEG(QStringLiteral("JPEG error #%1").arg(result.errorCode));
            }
        }
        return d->image;
    }
    case Kind::Metafile: {
        const QSize size = target.isEmpty() ? d->size : target;
        if (size.isEmpty())
            return {};
        checkPictureSize(size);
        QImage rendered(size, QImage::Format_ARGB32_Premultiplied);
        rendered.fill(Qt::transparent);
        QPainter painter(&rendered);
        draw(painter, QRectF(QPointF(0, 0), QSizeF(size)));
        return rendered;
    }
    }
    return {};
}

void TPicture::draw(QPainter &painter, const QRectF &target) const
{
    if (d->kind == Kind::None || target.isEmpty())
        return;
    if (d->kind == Kind::Metafile) {
        if (d->emf)
            EmfPlayer::play(d->data, *d->emf, painter, target);
        else if (d->wmf)
            WmfPlayer::play(d->data, *d->wmf, painter, target);
        return;
    }
    // Decode for the pixels the target covers on the device, not its logical size.
    const QRectF onDevice = painter.deviceTransform().mapRect(target);
    const QSize devicePixels(int(std::ceil(onDevice.width())), int(std::ceil(onDevice.height())));
    // What a damaged file yielded is drawn before its failure is raised.
    QImage picture;
    std::optional<EJPEG> failure;
    try {
        picture = image(devicePixels);
    } catch (const EJPEG &jpegFailure) {
        failure = jpegFailure;
        picture = d->image;
    }
    if (!picture.isNull()) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(target, picture);
        painter.restore();
    }
    if (failure)
        throw *failure;
}
