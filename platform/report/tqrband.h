#pragma once

#include "distance.h"

#include <QList>
#include <QObject>

class TQRPrintable;

// The detail band: printed once for every record, its elements drawn in their order.
class TQRBand : public QObject {
    Q_OBJECT
public:
    explicit TQRBand(QObject *parent = nullptr);

    Distance height() const { return m_height; }
    void setHeight(Distance height) { m_height = height; }
    Distance width() const { return m_width; }
    void setWidth(Distance width) { m_width = width; }

    // Takes ownership; the element is drawn after those added before it.
    void addElement(TQRPrintable *element);
    const QList<TQRPrintable *> &elements() const { return m_elements; }
    void clear();

private:
    Distance m_height;
    Distance m_width;
    QList<TQRPrintable *> m_elements;
};
