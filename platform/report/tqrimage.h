#pragma once

#include "graphics/tpicture.h"
#include "tqrprintable.h"

// A picture element. Stretched: the picture fills the whole box, its proportions not
// kept. Otherwise it keeps its natural size, one picture pixel per pixel of a 96 dpi
// screen, its top-left corner at the box's, cut off at the box's edges. An empty
// picture prints nothing.
class TQRImage : public TQRPrintable {
    Q_OBJECT
public:
    // Resolution at which a stretched picture is decoded for the page.
    static constexpr double StretchDpi = 600.0;
    // The screen resolution that gives a picture its natural size on paper.
    static constexpr double NaturalDpi = 96.0;

    using TQRPrintable::TQRPrintable;

    TPicture &picture() { return m_picture; }
    const TPicture &picture() const { return m_picture; }

    bool stretch() const { return m_stretch; }
    void setStretch(bool on) { m_stretch = on; }

    // Decodes the picture the first time it is printed in a run (a decoding failure
    // leaves this call); later printings of the run share the decoded image.
    void layout(BandContext &context) const override;

private:
    TPicture m_picture;
    bool m_stretch = false;
};
