/*
 * Holds two copies of the rows. m_rows is what callers read, and m_disk stands for the file, which
 * tests change through disk(). refresh() and reread() copy m_disk over m_rows. update, insert and
 * remove first pass beginWrite(), then change both copies.
 */
#include "memorystore.h"

#include "base/exception.h"

MemoryStore::MemoryStore(QVector<FieldDef> fields, QVector<Record> rows)
    : m_fields(std::move(fields)), m_rows(rows), m_disk(std::move(rows))
{}

QVector<FieldDef> MemoryStore::parseFields(const QStringList &descriptions)
{
    QVector<FieldDef> defs;
    for (const QString &text : descriptions) {
        const QString name = text.section(QLatin1Char(':'), 0, 0);
        const QString kind = text.section(QLatin1Char(':'), 1);
        FieldDef def;
        def.name = name;
        // Unknown or empty kinds become Long of 4; "Code:A20" gives size 20, and a missing or
        // non-numeric width gives 0.
        if (kind.startsWith(QLatin1Char('A'))) {
            def.type = FieldType::Alpha;
            def.size = kind.mid(1).toInt();
        } else if (kind == u"S") {
            def.type = FieldType::Short;
            def.size = 2;
        } else if (kind == u"N") {
            def.type = FieldType::Number;
            def.size = 8;
        } else {
            def.type = FieldType::Long;
            def.size = 4;
        }
        defs.append(def);
    }
    return defs;
}

int MemoryStore::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void MemoryStore::refresh()
{
    ++refreshCount;
    m_rows = m_disk;
}

int MemoryStore::reread(int row, bool *reloaded)
{
    *reloaded = m_rows != m_disk;
    m_rows = m_disk;
    return row < rowCount() ? row : -1;
}

QVariant MemoryStore::value(int row, int field) const
{
    const_cast<MemoryStore *>(this)->valueReads++;
    return m_rows.at(row).at(field);
}

QString MemoryStore::displayText(int row, int field) const
{
    const QVariant v = value(row, field);
    return v.isValid() ? v.toString() : QString();
}

RecordStore::RowPredicate MemoryStore::numberEquals(int field, qint64 value) const
{
    // Captures this, so the predicate reads m_rows when it is called and must not outlive the
    // store; null or non-numeric values never match.
    return [this, field, value](int row) {
        const QVariant v = m_rows.at(row).at(field);
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        return v.isValid() && ok && n == value;
    };
}

RecordStore::RowPredicate MemoryStore::textMatches(int field, const QString &text, bool prefix) const
{
    return [this, field, text, prefix](int row) {
        const QString v = m_rows.at(row).at(field).toString();
        return prefix ? v.startsWith(text, Qt::CaseSensitive) : v == text;
    };
}

void MemoryStore::beginWrite()
{
    if (m_readOnly)
        throw EDatabaseError(QStringLiteral("Table is read only."));
    if (!m_failure.isEmpty()) {
        const QString message = m_failure;
        // Cleared before throwing, so only one write fails; a message equal to RecordChanged's own
        // is rethrown as that type.
        m_failure.clear();
        if (message == RecordChanged().message())
            throw RecordChanged();
        throw EDatabaseError(message);
    }
    ++writeCount;
}

int MemoryStore::update(int row, const Record &values)
{
    beginWrite();
    // Finds the first disk record equal to the view's row; if disk() changed it since the last
    // refresh, there is none and the write is refused.
    const int diskRow = m_disk.indexOf(m_rows.at(row));
    if (diskRow < 0)
        throw EDatabaseError(QStringLiteral("Record changed by another user."));
    m_rows[row] = values;
    m_disk[diskRow] = values;
    return row;
}

int MemoryStore::insert(int beforeRow, const Record &values)
{
    beginWrite();
    m_rows.insert(beforeRow, values);
    // Clamped because the disk copy may be shorter than the view.
    m_disk.insert(std::min(beforeRow, int(m_disk.size())), values);
    return beforeRow;
}

void MemoryStore::remove(int row)
{
    beginWrite();
    m_disk.removeOne(m_rows.at(row));
    m_rows.removeAt(row);
}
