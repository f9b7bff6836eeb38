/*
 * Shows a picture scaled into the widget with the frame drawn over it, and turns drags, arrow
 * keys, the wheel and + and - into moves and zooms of the frame in full-picture pixels. Every
 * change goes through setFrame, which puts the frame back on the picture with
 * PortraitFrame::fitted and emits frameChanged only when the fitted frame differs. setPicture fits
 * the frame it is given but emits nothing.
 */
#include "portraitframeeditor.h"

#include "graphics/portraitframe.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

namespace {

// One step of the keys: a fiftieth of the picture's width; one zoom step: a tenth.
constexpr double keyStep = 1.0 / 50;
constexpr double zoomStep = 1.1;

} // namespace

PortraitFrameEditor::PortraitFrameEditor(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(160, 160);
    setCursor(Qt::OpenHandCursor);
}

void PortraitFrameEditor::setPicture(const QImage &shown, const QSizeF &fullSize, const QRectF &frame)
{
    m_shown = shown;
    m_full = fullSize;
    m_frame = PortraitFrame::fitted(frame, m_full);
    update();
}

void PortraitFrameEditor::clearPicture()
{
    m_shown = QImage();
    m_full = QSizeF();
    m_frame = QRectF();
    update();
}

void PortraitFrameEditor::setEmptyText(const QString &text)
{
    m_emptyText = text;
    update();
}

QSize PortraitFrameEditor::sizeHint() const
{
    return {320, 320};
}

QRectF PortraitFrameEditor::pictureArea() const
{
    if (m_full.isEmpty())
        return {};
    // Example: a full picture of 2000 × 3000 in a 320 × 320 box is fitted into 312 × 312, giving
    // 208 × 312, centred 4 pixels from the top and bottom.
    QSizeF size = m_full.scaled(QSizeF(rect().size()) - QSizeF(8, 8), Qt::KeepAspectRatio);
    QRectF area(QPointF(), size);
    area.moveCenter(QRectF(rect()).center());
    return area;
}

double PortraitFrameEditor::scale() const
{
    // In that example the scale is 208 / 2000 = 0.104 box pixels per picture pixel.
    return m_full.isEmpty() ? 1.0 : pictureArea().width() / m_full.width();
}

QRectF PortraitFrameEditor::frameArea() const
{
    const QRectF area = pictureArea();
    const double s = scale();
    return {area.left() + m_frame.left() * s, area.top() + m_frame.top() * s, m_frame.width() * s,
            m_frame.height() * s};
}

void PortraitFrameEditor::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (m_shown.isNull()) {
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, m_emptyText);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = pictureArea();
    painter.drawImage(area, m_shown);
    QPainterPath outside;
    outside.addRect(area);
    QPainterPath inside;
    inside.addRect(frameArea());
    // The frame's rectangle cut out of the picture's leaves only the outside to dim, with black at
    // alpha 140.
    painter.fillPath(outside.subtracted(inside), QColor(0, 0, 0, 140));
    // The frame's edge takes the highlight colour while the box has focus.
    painter.setPen(QPen(hasFocus() ? palette().highlight().color() : QColor(Qt::white), 2));
    painter.drawRect(frameArea());
}

void PortraitFrameEditor::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_shown.isNull())
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    m_dragFrom = event->position();
    setCursor(Qt::ClosedHandCursor);
}

void PortraitFrameEditor::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return QWidget::mouseMoveEvent(event);
    // Box pixels are divided by the scale: a drag of 10 box pixels at 0.104 moves the frame about
    // 96 picture pixels. The start point moves on with each event, so each move carries only the
    // distance since the last one.
    const QPointF moved = (event->position() - m_dragFrom) / scale();
    m_dragFrom = event->position();
    moveFrameBy(moved);
}

void PortraitFrameEditor::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return QWidget::mouseReleaseEvent(event);
    m_dragging = false;
    setCursor(Qt::OpenHandCursor);
}

void PortraitFrameEditor::wheelEvent(QWheelEvent *event)
{
    if (m_shown.isNull() || event->angleDelta().y() == 0)
        return QWidget::wheelEvent(event);
    // Turning the wheel forward passes the smaller factor, as + does.
    zoomFrame(event->angleDelta().y() > 0 ? 1 / zoomStep : zoomStep);
}

void PortraitFrameEditor::keyPressEvent(QKeyEvent *event)
{
    if (m_shown.isNull())
        return QWidget::keyPressEvent(event);
    // Example: on a picture 2000 wide each key press moves the frame 40 picture pixels, whatever
    // the box's size.
    const double step = m_full.width() * keyStep;
    switch (event->key()) {
    case Qt::Key_Left:
        moveFrameBy({-step, 0});
        break;
    case Qt::Key_Right:
        moveFrameBy({step, 0});
        break;
    case Qt::Key_Up:
        moveFrameBy({0, -step});
        break;
    case Qt::Key_Down:
        moveFrameBy({0, step});
        break;
    case Qt::Key_Plus:
        zoomFrame(1 / zoomStep);
        break;
    case Qt::Key_Minus:
        zoomFrame(zoomStep);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
}

void PortraitFrameEditor::moveFrameBy(const QPointF &picturePixels)
{
    setFrame(m_frame.translated(picturePixels));
}

void PortraitFrameEditor::zoomFrame(double factor)
{
    setFrame(PortraitFrame::zoomed(m_frame, factor, m_full));
}

void PortraitFrameEditor::setFrame(const QRectF &frame)
{
    const QRectF fitted = PortraitFrame::fitted(frame, m_full);
    // A move the fitting undoes, such as pushing a frame already at the edge further out, changes
    // nothing and emits nothing.
    if (fitted == m_frame)
        return;
    m_frame = fitted;
    update();
    emit frameChanged(m_frame);
}
