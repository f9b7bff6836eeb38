/*
 * Reads and writes one field of the table's current record by its index. Reads go through the
 * table's current value and display text. Each setter first requires edit or insert state, then
 * converts its input with FieldValue against this field's definition and passes it to the table to
 * assign.
 */
#include "tfield.h"

#include "fieldvalue.h"
#include "ttable.h"

TField::TField(TTable *table, int index, const FieldDef &def) : m_table(table), m_index(index), m_def(def)
{}

bool TField::isNull() const
{
    // The invalid variant the table returns for an empty view also counts as null.
    const QVariant v = value();
    return !v.isValid() || v.isNull();
}

QVariant TField::value() const
{
    return m_table->currentValue(m_index);
}

QString TField::asString() const
{
    return m_table->displayText(m_table->recNo(), m_index);
}

void TField::setAsString(const QString &text)
{
    m_table->requireEditing();
    m_table->assignField(m_index, FieldValue::fromText(m_def, text));
}

void TField::setAsInteger(qint32 value)
{
    m_table->requireEditing();
    m_table->assignField(m_index, FieldValue::fromInteger(m_def, value));
}

void TField::setValue(const QVariant &value)
{
    m_table->requireEditing();
    m_table->assignField(m_index, FieldValue::fromVariant(m_def, value));
}
