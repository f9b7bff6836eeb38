/*
 * Maps view indexes to store rows, either all rows or those passing a filter test. m_rows is
 * filled in ascending store order, which lowerBound() relies on for its binary search.
 */
#include "filteredview.h"

#include <algorithm>

void FilteredView::showAll(int rowCount)
{
    m_all = true;
    // No row list is kept in this mode; the count alone describes the view.
    m_count = rowCount;
    m_rows.clear();
    m_rows.shrink_to_fit();
}

void FilteredView::showMatching(int rowCount, const RecordStore::RowPredicate &test)
{
    m_all = false;
    m_count = 0;
    m_rows.clear();
    for (int row = 0; row < rowCount; ++row) {
        if (test(row))
            m_rows.push_back(row);
    }
}

int FilteredView::indexOf(int storeRow) const
{
    const int index = lowerBound(storeRow);
    return index < count() && this->storeRow(index) == storeRow ? index : -1;
}

int FilteredView::lowerBound(int storeRow) const
{
    // Clamped to the row count: asking for row 7 of 5 gives 5.
    if (m_all)
        return std::clamp(storeRow, 0, m_count);
    // The first match at or after storeRow, found by binary search.
    return int(std::lower_bound(m_rows.begin(), m_rows.end(), storeRow) - m_rows.begin());
}
