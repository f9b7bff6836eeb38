#pragma once

#include "graphics/tpicture.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QTimer>

// An image box: shows its picture at its natural size from the top-left corner, or,
// with stretch on, stretched to fill the whole box without keeping its proportions.
// A failure while decoding the picture for painting is reported through the exception
// reporter once the painting is over (once for each load, as the picture raises it
// once) and the box stays usable. A new picture after a frame without one (a keystroke,
// a click) is painted at once; one that follows another within a frame (a walk through
// the table) is painted only once it has been held for a frame, so that such a walk
// decodes at most its first picture.
class TImage : public QFrame {
    Q_OBJECT
    Q_PROPERTY(bool stretch READ stretch WRITE setStretch)

public:
    explicit TImage(QWidget *parent = nullptr);
    ~TImage() override;

    TPicture &picture() { return m_picture; }
    const TPicture &picture() const { return m_picture; }

    bool stretch() const { return m_stretch; }
    void setStretch(bool stretch);

    // What assistive tools hear of the box while it shows no picture; with a picture
    // they hear its file name.
    void setEmptyDescription(const QString &description);

    // Removes the picture; the box shows nothing.
    void clear();

    // Loads the file into the picture (raising as TPicture::loadFromFile does, with the
    // previous picture kept on failure) and repaints the box.
    void setPictureFromFile(const QString &path);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void pictureChanged();

    TPicture m_picture;
    bool m_stretch = false;
    QString m_emptyDescription = QStringLiteral("no picture");
    QTimer m_repaint;
    QElapsedTimer m_sinceChange; // since the last new picture
};
