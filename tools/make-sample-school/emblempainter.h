#pragma once

#include <QImage>

// The school's two pictures: its crest and the principal's signature.
class EmblemPainter {
public:
    // A shield in navy and gold with an open book under a star, on white; 200 x 190 px.
    static QImage crest();
    // A handwritten-looking scribble in dark blue ink on white, 160 x 41 px: at 96 dpi
    // that is 42.33 x 10.85 mm, just inside the place the card keeps for it.
    static QImage signature();
};
