#include "timage.h"

#include "base/exceptionguard.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace {

// The time a picture must be held before it is painted: one frame of the screen.
constexpr int FrameMs = 16;

// Assistive tools see the box as a graphic, described by the file name it shows.
QAccessibleInterface *accessibleImage(const QString &className, QObject *object)
{
    if (className == QLatin1String("TImage") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    return nullptr;
}

} // namespace

TImage::TImage(QWidget *parent) : QFrame(parent)
{
    static const bool factoryInstalled = (QAccessible::installFactory(accessibleImage), true);
    Q_UNUSED(factoryInstalled);
    setFrameShape(QFrame::NoFrame);
    setAccessibleDescription(m_emptyDescription);
    m_repaint.setSingleShot(true);
    m_repaint.setInterval(FrameMs);
    connect(&m_repaint, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

TImage::~TImage() = default;

void TImage::setStretch(bool stretch)
{
    if (m_stretch == stretch)
        return;
    m_stretch = stretch;
    update();
}

void TImage::clear()
{
    m_picture.clear();
    pictureChanged();
}

void TImage::setPictureFromFile(const QString &path)
{
    m_picture.loadFromFile(path);
    pictureChanged();
}

void TImage::setEmptyDescription(const QString &description)
{
    m_emptyDescription = description;
    pictureChanged();
}

// Assistive tools are told of the new description as it changes.
void TImage::pictureChanged()
{
    setAccessibleDescription(m_picture.isEmpty() ? m_emptyDescription : m_picture.fileName());
    const bool followsAnother = m_repaint.isActive() || (m_sinceChange.isValid() && m_sinceChange.elapsed() < FrameMs);
    m_sinceChange.start();
    if (followsAnother)
        m_repaint.start();
    else
        update();
}

QSize TImage::sizeHint() const
{
    return m_picture.isEmpty() ? QFrame::sizeHint() : m_picture.size();
}

void TImage::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (m_picture.isEmpty())
        return;
    QPainter painter(this);
    const QRectF box = contentsRect();
    const QRectF target = m_stretch ? box : QRectF(box.topLeft(), QSizeF(m_picture.size()));
    painter.setClipRect(box);
    // No exception may leave a paint event, and no message box may be shown inside one:
    // a decoding failure goes to the reporter once the painting is over.
    try {
        m_picture.draw(painter, target);
    } catch (const Exception &failure) {
        const QString message = failure.message();
        QMetaObject::invokeMethod(
            this, [message] { ExceptionGuard::report(Exception(message)); }, Qt::QueuedConnection);
    }
}
