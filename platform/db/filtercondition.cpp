/*
 * Builds the filter conditions and turns each into a row test. prepare() looks up each field by
 * name once, then asks the store for its fast test, so a missing field throws before any row is
 * tested. AllOf prepares its parts in order and joins their tests.
 */
#include "filtercondition.h"

#include "base/exception.h"

namespace {

// Turns the store's -1 for an unknown field name into the "not found" error that the header
// promises.
int requireField(const RecordStore &store, const QString &field)
{
    const int index = store.fieldIndex(field);
    if (index < 0)
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(field));
    return index;
}

class NumberEquals final : public FilterCondition {
public:
    NumberEquals(QString field, qint64 value) : m_field(std::move(field)), m_value(value) {}
    RecordStore::RowPredicate prepare(const RecordStore &store) const override
    {
        return store.numberEquals(requireField(store, m_field), m_value);
    }

private:
    QString m_field;
    qint64 m_value;
};

class TextEquals final : public FilterCondition {
public:
    TextEquals(QString field, const QString &text) : m_field(std::move(field))
    {
        // A lone "*" is an ordinary character; only a final one after some text is the
        // "begins with" wildcard.
        m_prefix = text.size() >= 2 && text.endsWith(QLatin1Char('*'));
        m_text = m_prefix ? text.chopped(1) : text;
    }
    RecordStore::RowPredicate prepare(const RecordStore &store) const override
    {
        return store.textMatches(requireField(store, m_field), m_text, m_prefix);
    }

private:
    QString m_field;
    QString m_text;
    bool m_prefix = false;
};

class AllOf final : public FilterCondition {
public:
    explicit AllOf(std::vector<FilterPtr> conditions) : m_conditions(std::move(conditions)) {}
    RecordStore::RowPredicate prepare(const RecordStore &store) const override
    {
        std::vector<RecordStore::RowPredicate> tests;
        for (const FilterPtr &condition : m_conditions) {
            // Null entries in the list are skipped, not treated as failing.
            if (condition)
                tests.push_back(condition->prepare(store));
        }
        // A single test is returned as it is, saving the wrapping call on every row.
        if (tests.size() == 1)
            return tests.front();
        // With no tests the loop is empty, so every row matches. Otherwise tests run in list order
        // and stop at the first that fails.
        return [tests = std::move(tests)](int row) {
            for (const RecordStore::RowPredicate &test : tests) {
                if (!test(row))
                    return false;
            }
            return true;
        };
    }

private:
    std::vector<FilterPtr> m_conditions;
};

} // namespace

FilterPtr fieldEqualsNumber(const QString &field, qint64 value)
{
    // The factories return shared pointers to immutable conditions, so one condition can be shared
    // and prepared against several stores.
    return std::make_shared<NumberEquals>(field, value);
}

FilterPtr fieldEqualsText(const QString &field, const QString &text)
{
    return std::make_shared<TextEquals>(field, text);
}

FilterPtr allOf(std::vector<FilterPtr> conditions)
{
    return std::make_shared<AllOf>(std::move(conditions));
}
