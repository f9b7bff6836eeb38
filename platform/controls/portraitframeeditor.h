#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>

// A picture shown whole in the box with a portrait frame over it, what lies outside the
// frame dimmed. The frame moves by dragging it with the mouse or with the arrow keys,
// and grows or shrinks with the wheel or with + and -; it keeps its shape and stays on
// the picture. The frame is in the pixels of the full picture, of which the box shows a
// smaller copy.
class PortraitFrameEditor : public QWidget {
    Q_OBJECT
public:
    explicit PortraitFrameEditor(QWidget *parent = nullptr);

    // 'shown' is the full picture, or a smaller copy of it, of 'fullSize' pixels.
    void setPicture(const QImage &shown, const QSizeF &fullSize, const QRectF &frame);
    void clearPicture();
    QRectF frame() const { return m_frame; }
    // What the box says when it shows no picture.
    void setEmptyText(const QString &text);

    QSize sizeHint() const override;

signals:
    // The operator moved or zoomed the frame.
    void frameChanged(const QRectF &frame);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QRectF pictureArea() const; // where the picture is drawn
    double scale() const;       // box pixels per picture pixel
    QRectF frameArea() const;   // where the frame is drawn
    void moveFrameBy(const QPointF &picturePixels);
    void zoomFrame(double factor);
    void setFrame(const QRectF &frame);

    QImage m_shown;
    QSizeF m_full;
    QRectF m_frame;
    QString m_emptyText;
    bool m_dragging = false;
    QPointF m_dragFrom;
};
