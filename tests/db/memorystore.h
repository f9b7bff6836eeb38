#pragma once

#include "data/recordstore.h"

#include <QStringList>

// A RecordStore held in memory, for cursor and grid tests. The "disk" is a second copy
// of the rows that other programs can change (disk()); refresh() takes it over.
// A write can be made to fail, and the calls that would touch a file are counted.
class MemoryStore : public RecordStore {
public:
    MemoryStore(QVector<FieldDef> fields, QVector<Record> rows);

    // Field definitions written as "Name:A20" (Alpha of 20), "Name:S" (Short), "Name:N"
    // (Number) or "Name:L" (Long).
    static QVector<FieldDef> parseFields(const QStringList &descriptions);

    QVector<Record> &disk() { return m_disk; }
    const QVector<Record> &snapshot() const { return m_rows; }
    void setReadOnly(bool on) { m_readOnly = on; }
    // The next write raises EDatabaseError with this message.
    void failNextWrite(const QString &message) { m_failure = message; }

    int refreshCount = 0;
    int writeCount = 0;
    int valueReads = 0;

    QString fileName() const override { return QStringLiteral("memory.db"); }
    const QVector<FieldDef> &fields() const override { return m_fields; }
    int fieldIndex(const QString &name) const override;
    bool isReadOnly() const override { return m_readOnly; }
    void refresh() override;
    int reread(int row, bool *reloaded) override;
    int rowCount() const override { return int(m_rows.size()); }
    QVariant value(int row, int field) const override;
    QString displayText(int row, int field) const override;
    RowPredicate numberEquals(int field, qint64 value) const override;
    RowPredicate textMatches(int field, const QString &text, bool prefix) const override;
    int update(int row, const Record &values) override;
    int insert(int beforeRow, const Record &values) override;
    void remove(int row) override;

private:
    void beginWrite();

    QVector<FieldDef> m_fields;
    QVector<Record> m_rows;
    QVector<Record> m_disk;
    bool m_readOnly = false;
    QString m_failure;
};
