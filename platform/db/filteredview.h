#pragma once

#include "data/recordstore.h"

#include <vector>

// The rows of a store that a cursor shows, in store order: every row, or the rows that
// pass a predicate. Indexes into the view map to store rows and back.
class FilteredView {
public:
    void showAll(int rowCount);
    void showMatching(int rowCount, const RecordStore::RowPredicate &test);

    int count() const { return m_all ? m_count : int(m_rows.size()); }
    int storeRow(int index) const { return m_all ? index : m_rows[size_t(index)]; }
    // The view index of a store row; -1 when the row is not in view.
    int indexOf(int storeRow) const;
    // The view index of the first row at or after a store row (count() when none).
    int lowerBound(int storeRow) const;

private:
    bool m_all = true;
    int m_count = 0;
    std::vector<int> m_rows;
};
