#pragma once

#include <QImage>
#include <QSize>

// Draws the identity-card photo of a made-up student: head, hair, ears, face and the
// school sweater over a white collar, on a plain background. The colours, the hair style
// and the glasses follow from the portrait number, so neighbouring students look
// different and the same number always gives the same face.
class PortraitPainter {
public:
    static constexpr QSize naturalSize{240, 300};

    // The portrait at 'size' (any size of about the same shape; the drawing is scaled).
    // 'grain' adds fine noise, as a scanned photo has, which makes the JPEG larger.
    static QImage paint(int portrait, bool female, QSize size = naturalSize, bool grain = false);
};
