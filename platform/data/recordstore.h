#pragma once

#include "base/exception.h"
#include "fielddef.h"

#include <functional>

// A write refused because another program changed the table's fields or record size
// since it was read; refresh() takes the new structure.
class TableStructureChanged : public EDatabaseError {
    using EDatabaseError::EDatabaseError;
};

// A write refused because the record on disk is no longer the one the snapshot read.
class RecordChanged : public EDatabaseError {
public:
    RecordChanged() : EDatabaseError(QStringLiteral("Record changed by another user.")) {}
};

// The records of one table file, as the cursor sees them: a snapshot of the table in its
// default order (key order for a keyed table), read from disk by refresh(), and writes
// that reach the disk before they return. Rows are indexes into the current snapshot.
// Every failure is an EDatabaseError whose message names the file where that helps.
class RecordStore {
public:
    virtual ~RecordStore() = default;

    virtual QString fileName() const = 0;
    virtual const QVector<FieldDef> &fields() const = 0;
    // Case-insensitive; -1 when the table has no such field.
    virtual int fieldIndex(const QString &name) const = 0;
    virtual bool isReadOnly() const = 0;

    // Re-reads the records from disk, so other programs' writes become visible. A store
    // may skip the read when it can tell that the file has not changed since.
    virtual void refresh() = 0;
    // Re-reads the records like refresh() when the file changed since they were read,
    // and returns the row that the record at 'row' has now: the same bytes, else the same
    // key (keyed table) or place (unkeyed), so that another program's change to it
    // shows; -1 when it is gone. '*reloaded' tells whether the records were read again.
    // Throws TableStructureChanged, keeping the snapshot, when the structure changed.
    virtual int reread(int row, bool *reloaded) = 0;
    virtual int rowCount() const = 0;
    // A number that changes each time refresh() or reread() reads the records from disk
    // again; -1 for a store that cannot tell, whose records then count as read again at
    // every refresh.
    virtual qint64 readCount() const { return -1; }
    virtual QVariant value(int row, int field) const = 0;
    // The text the grid and the report show: empty for a null, "(Memo)", "(Graphic)" ...
    // for the blob types, the number or date as the desktop tools of the time showed it.
    virtual QString displayText(int row, int field) const = 0;
    Record record(int row) const
    {
        Record r;
        for (int f = 0; f < fields().size(); ++f)
            r.append(value(row, f));
        return r;
    }

    // Fast row tests for the filter, prepared once per condition.
    using RowPredicate = std::function<bool(int row)>;
    // The field compared as a number with 'value'; nulls never match.
    virtual RowPredicate numberEquals(int field, qint64 value) const = 0;
    // The field's text equal to 'text' (or beginning with it when 'prefix'), letter case
    // significant; nulls match only an empty text.
    virtual RowPredicate textMatches(int field, const QString &text, bool prefix) const = 0;

    // Writes. Each holds the table's write lock, checks that the record on disk is still
    // the one this snapshot read (RecordChanged), refuses a duplicate
    // key ("Key violation."), writes, and reaches the disk (fsync) before it returns.
    // A read-only table raises "Table is read only.". They return the row that the record
    // has in the snapshot afterwards (a keyed table keeps key order).
    virtual int update(int row, const Record &values) = 0;
    virtual int insert(int beforeRow, const Record &values) = 0;
    virtual void remove(int row) = 0;

    // A run of writes, one record after another (numbering the whole table): the store
    // may keep the file open from beginRun() to endRun(). Each read and write of the run
    // still takes its own lock and makes its own checks. endRun() does not throw.
    virtual void beginRun() {}
    virtual void endRun() {}
};
