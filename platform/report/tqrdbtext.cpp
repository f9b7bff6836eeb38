/*
 * Supplies the display text of the named field of the current record, or empty text when there is
 * no record.
 */
#include "tqrdbtext.h"

#include "data/tdataset.h"

QString TQRDBText::sourceText(const TDataSet *record) const
{
    return record ? record->fieldText(m_dataField) : QString();
}
