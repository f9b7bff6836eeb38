#pragma once

#include "tqrcustomlabel.h"

// A text element that prints its design text (or what its print hook makes of it).
class TQRLabel : public TQRCustomLabel {
    Q_OBJECT
public:
    using TQRCustomLabel::TQRCustomLabel;

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }

protected:
    QString sourceText(const TDataSet *record) const override;

private:
    QString m_caption;
};
