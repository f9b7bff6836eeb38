#pragma once

#include "tqrcustomlabel.h"

// A text element that prints the display text of one field of the current record;
// nothing when there is no record.
class TQRDBText : public TQRCustomLabel {
    Q_OBJECT
public:
    using TQRCustomLabel::TQRCustomLabel;

    QString dataField() const { return m_dataField; }
    void setDataField(const QString &field) { m_dataField = field; }

protected:
    QString sourceText(const TDataSet *record) const override;

private:
    QString m_dataField;
};
