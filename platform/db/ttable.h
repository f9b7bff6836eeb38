#pragma once

#include "data/fielddef.h"
#include "data/tdataset.h"
#include "filtercondition.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class RecordStore;
class TField;

// Opens the storage of a table file: the program hands the cursor the kind of storage
// its tables are kept in. Throws EDatabaseError.
using StoreFactory = std::function<std::unique_ptr<RecordStore>(const QString &path)>;

enum class DataSetState { Inactive, Browse, Edit, Insert };

// What changed, for the data sources bound to the table.
enum class DataEvent {
    Opened,         // the view was opened
    DataSetChanged, // refiltered, positioned on its first record, or re-read after a
                    // post, cancel or delete
    RecordMoved,    // the current record changed
    StateChanged,   // the current record went into (or out of) editing
    FieldChanged,   // a field of the current record changed (field passed)
    Closed
};

// The cursor on one table file in the current directory: its filtered view, the
// current record and its edit buffer.
class TTable : public TDataSet {
    Q_OBJECT
public:
    explicit TTable(QObject *parent = nullptr);
    ~TTable() override;

    void setTableName(const QString &name);
    QString tableName() const;
    void setStoreFactory(StoreFactory factory);

    // Opens the file (found as Windows would find it) through the store factory and
    // positions on the first record of the view. Throws EDatabaseError.
    void open();
    // Opens the view on a store the caller has opened (tests, other storage).
    void open(std::unique_ptr<RecordStore> store);
    // Drops an edit in progress without writing it.
    void close();
    bool active() const;
    // False when the store cannot be written (read-only file).
    bool canModify() const;

    int fieldCount() const;
    TField *field(int index) const;
    TField *findField(const QString &name) const;   // case-insensitive; nullptr if none
    TField *fieldByName(const QString &name) const; // throws "<name>: Field 'x' not found"
    bool hasField(const QString &fieldName) const override;
    QString fieldText(const QString &fieldName) const override;

    // Filter condition and switch, with the rule that every call writes an edit in
    // progress first and, while filtering is on, goes to the first record of the view.
    void setFilter(FilterPtr condition);
    void setFiltered(bool on);
    bool filtered() const;

    void first() override;
    void next() override;
    void prior();
    void last();
    bool eof() const override;
    bool bof() const;
    bool isEmpty() const override;
    int recordCount() const override; // rows in the view, a record being inserted included
    int recNo() const;                // current row of the view, -1 when empty
    void moveTo(int row);             // moves like next()/prior() do, writing an edit first

    // Display text of a row of the view (the edit buffer for the current row while it
    // is being edited or inserted). For the grid, which reads rows on demand.
    QString displayText(int row, int field) const;

    DataSetState state() const;
    bool modified() const; // a field of the edit buffer was assigned
    // How many times the view was read again because another program changed the file.
    int externalChanges() const;
    // Puts the current record into editing on its values as they are in the file now.
    void edit();
    // Puts the current record into editing on its values as last read (refreshRecord()),
    // without reading the file again: an editor has shown them since, and a post over a
    // change another program made after that raises "Record changed by another user.".
    void editAsRead();
    void insert(); // new empty record at the current row
    void append(); // new empty record after the last
    void post();
    void cancel();
    void deleteRecord();
    // A run of writes, one record after another: the table file may stay open from
    // beginWriteRun() to endWriteRun(), while each record is still read, locked, checked
    // and written on its own. endWriteRun() does not throw.
    void beginWriteRun();
    void endWriteRun();
    // Re-reads the view from disk, writing an edit in progress first; the cursor stays on
    // the record it was on (by the record, not its row), or on the row after it when that
    // record is gone.
    void refresh();
    // Reads the current record again from the file, and the whole view with it when
    // another program changed the file, keeping the cursor on the same record wherever
    // its row is now; in Browse state only (an edit in progress is left alone). Throws
    // "Record/Key deleted." when the record is gone.
    void refreshRecord();

    // The whole table beneath the view, for what looks past the filter (a search that
    // says where else a text is found): its rows in the table's order, their display
    // text, and which of them a row of the view shows.
    int storeRowCount() const;
    QString storeDisplayText(int storeRow, int field) const;
    // A number that changes whenever the records beneath the view may have changed: a
    // write or a deletion through this cursor, or records read again from disk. Moving
    // the cursor and filtering without a new read keep it.
    qint64 recordsVersion() const;
    // The table row shown at a row of the view; -1 for a record being inserted or a row
    // outside the view.
    int storeRowOf(int row) const;
    // The row of the view that shows a table row; -1 when the filter hides it.
    int rowOfStoreRow(int storeRow) const;

signals:
    void dataEvent(DataEvent event, TField *field);

private:
    friend class TField;
    // For TField: the current record's value (the edit buffer while editing), the check
    // that the record is being edited, and an assignment to the edit buffer.
    QVariant currentValue(int field) const;
    void requireEditing() const;
    void assignField(int field, const QVariant &value);
    // Sends dataEvent, then raises a failure that one of its handlers left.
    void notify(DataEvent event, TField *field);

    struct Private;
    std::unique_ptr<Private> d;
};
