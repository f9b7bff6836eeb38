/*
 * Supplies the label's caption as its text, whatever the record.
 */
#include "tqrlabel.h"

QString TQRLabel::sourceText(const TDataSet *) const
{
    return m_caption;
}
