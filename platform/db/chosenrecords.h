#pragma once

#include "data/tdataset.h"

#include <QList>
#include <QPointer>

class TTable;

// Some rows of a table's view, walked in the order given, for a report that prints
// only those records: the table's cursor moves to each of them in turn, so whatever
// follows the table's current record follows this walk too.
class ChosenRecords : public TDataSet {
    Q_OBJECT
public:
    ChosenRecords(TTable *table, QList<int> rows, QObject *parent = nullptr);

    void first() override;
    void next() override;
    bool eof() const override;
    bool isEmpty() const override;
    int recordCount() const override;
    bool hasField(const QString &fieldName) const override;
    QString fieldText(const QString &fieldName) const override;

private:
    void moveToCurrent();

    QPointer<TTable> m_table;
    QList<int> m_rows;
    int m_at = 0;
};
