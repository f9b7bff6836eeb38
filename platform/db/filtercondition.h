#pragma once

#include "data/recordstore.h"

#include <QString>
#include <memory>
#include <vector>

// A filter condition the table engine evaluates; built in code, never parsed from text.
class FilterCondition {
public:
    virtual ~FilterCondition() = default;
    // Prepares the test for the rows of 'store'; throws EDatabaseError
    // ("Field 'x' not found") when a field is missing.
    virtual RecordStore::RowPredicate prepare(const RecordStore &store) const = 0;
};

using FilterPtr = std::shared_ptr<const FilterCondition>;

// field = value, compared as numbers.
FilterPtr fieldEqualsNumber(const QString &field, qint64 value);
// field = text, compared as texts with letter case significant. Every character of the
// text stands for itself, quotes included, except a final '*' when the text has two or
// more characters: it is dropped and the condition becomes "begins with the rest".
FilterPtr fieldEqualsText(const QString &field, const QString &text);
// Every condition holds.
FilterPtr allOf(std::vector<FilterPtr> conditions);
