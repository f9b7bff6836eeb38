/*
 * Walks a fixed list of view rows for a report. Each step moves the table's cursor, so fieldText()
 * reads the chosen record. The table is held through a QPointer: once it is destroyed, hasField()
 * is false and fieldText() throws instead of touching it.
 */
#include "chosenrecords.h"

#include "base/exception.h"
#include "ttable.h"
#include <QCoreApplication>

ChosenRecords::ChosenRecords(TTable *table, QList<int> rows, QObject *parent)
    : TDataSet(parent), m_table(table), m_rows(std::move(rows))
{}

void ChosenRecords::first()
{
    m_at = 0;
    // On an empty list eof() is already true, so the cursor stays put.
    moveToCurrent();
}

void ChosenRecords::next()
{
    // Stops at one past the last row, so calling next() at the end keeps eof() true.
    if (m_at < int(m_rows.size()))
        ++m_at;
    moveToCurrent();
}

bool ChosenRecords::eof() const
{
    return m_at >= int(m_rows.size());
}

bool ChosenRecords::isEmpty() const
{
    return m_rows.isEmpty();
}

int ChosenRecords::recordCount() const
{
    return int(m_rows.size());
}

bool ChosenRecords::hasField(const QString &fieldName) const
{
    return m_table && m_table->hasField(fieldName);
}

QString ChosenRecords::fieldText(const QString &fieldName) const
{
    if (!m_table)
        throw EDatabaseError(QCoreApplication::translate("TTable", "The table of the chosen records is gone"));
    return m_table->fieldText(fieldName);
}

// A row that the view no longer holds (another program deleted records meanwhile)
// would print another student's card: the walk stops with a message instead.
void ChosenRecords::moveToCurrent()
{
    if (eof() || !m_table)
        return;
    const int row = m_rows[m_at];
    // Checked against the view's count at the moment of each move, not when the list was built.
    if (row < 0 || row >= m_table->recordCount())
        throw EDatabaseError(
            QCoreApplication::translate("TTable", "The chosen student in row %1 is no longer in view").arg(row + 1));
    m_table->moveTo(row);
}
