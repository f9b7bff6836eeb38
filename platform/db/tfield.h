#pragma once

#include "data/fielddef.h"

#include <QString>
#include <QVariant>

class TTable;

// One field of a table's current record. Owned by the table.
class TField {
public:
    TField(TTable *table, int index, const FieldDef &def);

    TTable *dataSet() const { return m_table; }
    int index() const { return m_index; }
    QString fieldName() const { return m_def.name; }
    FieldType dataType() const { return m_def.type; }
    int size() const { return m_def.size; }
    bool isNull() const;
    QVariant value() const;
    QString asString() const; // display text; empty for a null

    // Assignments need the record in edit or insert state; they raise
    // EConvertError for a text the field cannot take.
    void setAsString(const QString &text);
    void setAsInteger(qint32 value);
    void setValue(const QVariant &value);

private:
    TTable *m_table;
    int m_index;
    FieldDef m_def;
};
