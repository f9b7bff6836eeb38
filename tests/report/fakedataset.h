/*
 * Serves rows held in memory through the TDataSet interface, so a report can be laid out and
 * walked record by record without a table. A cursor index starts at the first row, and eof holds
 * once it reaches the row count. Field reads are counted, so tests can check whether the layout
 * read a record at all. Only the four listed field names count as present, whatever keys the rows
 * hold.
 */
#pragma once

#include "base/exception.h"
#include "data/tdataset.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// A data set over rows held in memory, for laying reports out without a table.
class FakeDataSet : public TDataSet {
public:
    using Row = QHash<QString, QString>;

    explicit FakeDataSet(QList<Row> rows = {}) : m_rows(std::move(rows)) {}

    void setRows(QList<Row> rows)
    {
        m_rows = std::move(rows);
        m_pos = 0;
    }
    int position() const { return m_pos; }
    int fieldReads() const { return m_fieldReads; }

    void first() override { m_pos = 0; }
    void next() override
    {
        // Stops at the row count, so calls past the end leave eof true instead of moving the
        // cursor further.
        if (m_pos < m_rows.size())
            ++m_pos;
    }
    bool eof() const override { return m_pos >= m_rows.size(); }
    bool isEmpty() const override { return m_rows.isEmpty(); }
    int recordCount() const override { return int(m_rows.size()); }
    bool hasField(const QString &fieldName) const override { return m_fields.contains(fieldName); }
    QString fieldText(const QString &fieldName) const override
    {
        // Counted before the checks, so a read that throws still counts.
        ++m_fieldReads;
        if (eof())
            throw EDatabaseError(QStringLiteral("No current record"));
        const Row &row = m_rows.at(m_pos);
        if (!row.contains(fieldName))
            throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(fieldName));
        return row.value(fieldName);
    }

    // 'n' students with distinct names, documents, grade 5, group A.
    static QList<Row> students(int n)
    {
        QList<Row> rows;
        for (int i = 1; i <= n; ++i)
            rows.append({{QStringLiteral("NEstudiante"), QStringLiteral("Estudiante %1").arg(i)},
                         {QStringLiteral("DocIdent"), QString::number(1000 + i)},
                         {QStringLiteral("IGrado"), QStringLiteral("5")},
                         {QStringLiteral("IGrupo"), QStringLiteral("A")}});
        return rows;
    }

private:
    // The fields of the student register that the card prints.
    QStringList m_fields{QStringLiteral("NEstudiante"), QStringLiteral("DocIdent"), QStringLiteral("IGrado"),
                         QStringLiteral("IGrupo")};
    QList<Row> m_rows;
    int m_pos = 0;
    mutable int m_fieldReads = 0;
};
