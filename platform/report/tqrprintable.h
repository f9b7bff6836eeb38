#pragma once

#include "rectmm.h"

#include <QObject>

struct BandContext;

// An element of a band: a named box in millimetres relative to the band's top-left
// corner. A disabled element is skipped when the band is printed.
class TQRPrintable : public QObject {
    Q_OBJECT
public:
    explicit TQRPrintable(QObject *parent = nullptr);

    RectMm box() const { return m_box; }
    void setBox(const RectMm &box) { m_box = box; }

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // Called once before a run lays out the first band.
    virtual void beginRun() const {}
    // Places what the element prints for the context's record.
    virtual void layout(BandContext &context) const = 0;

protected:
    RectMm placedBox(const BandContext &context) const;

private:
    RectMm m_box;
    bool m_enabled = true;
};
