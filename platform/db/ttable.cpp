#include "ttable.h"

#include "base/exception.h"
#include "base/notification.h"
#include "base/winpath.h"
#include "data/recordstore.h"
#include "fieldvalue.h"
#include "filteredview.h"
#include "tfield.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

// Where a store row ends up after another record was written, so that a cursor can
// find again the record it was heading for.
int rowAfterUpdate(int row, int from, int to)
{
    if (row < 0)
        return row;
    if (row == from)
        return to;
    if (from < to && row > from && row <= to)
        return row - 1;
    if (to < from && row >= to && row < from)
        return row + 1;
    return row;
}

int rowAfterInsert(int row, int inserted)
{
    return row >= 0 && row >= inserted ? row + 1 : row;
}

} // namespace

struct TTable::Private {
    explicit Private(TTable *owner) : q(owner) {}

    TTable *q;
    QString tableName;
    StoreFactory openStore;
    int externalChanges = 0;
    qint64 recordsVersion = 0;
    std::unique_ptr<RecordStore> store;
    std::vector<std::unique_ptr<TField>> fields;
    FilterPtr condition;
    bool filtered = false;
    FilteredView view;
    DataSetState state = DataSetState::Inactive;
    int cur = 0; // current row of the view, counting a record being inserted
    bool bof = true;
    bool eof = true;
    Record buffer;          // the edit buffer in Edit and Insert state
    QVector<bool> assigned; // fields of the buffer assigned since edit()/insert()
    bool modified = false;
    int insertAt = -1; // row of the view that a record being inserted occupies

    bool editing() const { return state == DataSetState::Edit || state == DataSetState::Insert; }
    int rowCount() const { return view.count() + (state == DataSetState::Insert ? 1 : 0); }

    // The store row shown at a row of the view; -1 for a record being inserted.
    int storeRowAt(int row) const
    {
        if (state == DataSetState::Insert) {
            if (row == insertAt)
                return -1;
            if (row > insertAt)
                --row;
        }
        return view.storeRow(row);
    }

    QString prefixed(const QString &message) const
    {
        const QString name = q->objectName();
        return name.isEmpty() ? message : name + QStringLiteral(": ") + message;
    }

    void requireActive() const
    {
        if (state == DataSetState::Inactive)
            throw EDatabaseError(
                prefixed(QCoreApplication::translate("TTable", "Cannot perform this operation on a closed dataset")));
    }

    void requireModifiable() const
    {
        if (store->isReadOnly())
            throw EDatabaseError(prefixed(QCoreApplication::translate("TTable", "Cannot modify a read-only dataset")));
    }

    RecordStore::RowPredicate prepare(const FilterPtr &filter) const
    {
        try {
            return filter->prepare(*store);
        } catch (const EDatabaseError &failure) {
            throw EDatabaseError(prefixed(failure.message()));
        }
    }

    // The fields again after a refresh that found another structure, told to the data
    // sources as a new opening.
    void takeStructure()
    {
        const QVector<FieldDef> &defs = store->fields();
        bool same = int(defs.size()) == int(fields.size());
        for (int i = 0; same && i < defs.size(); ++i)
            same = defs[i].name == fields[size_t(i)]->fieldName() && defs[i].type == fields[size_t(i)]->dataType() &&
                   defs[i].size == fields[size_t(i)]->size();
        if (same)
            return;
        fields.clear();
        for (int i = 0; i < defs.size(); ++i)
            fields.push_back(std::make_unique<TField>(q, i, defs[i]));
        q->notify(DataEvent::Opened, nullptr);
    }

    // Re-reads the table from disk, taking a structure another program gave it.
    void refreshStore()
    {
        const qint64 reads = store->readCount();
        store->refresh();
        if (reads < 0 || store->readCount() != reads)
            ++recordsVersion;
        takeStructure();
    }

    void rebuildView()
    {
        if (filtered && condition)
            view.showMatching(store->rowCount(), prepare(condition));
        else
            view.showAll(store->rowCount());
    }

    // Puts the cursor on a store row, or on the row after it when the filter hides it.
    void placeOn(int storeRow)
    {
        const int index = view.indexOf(storeRow);
        cur = std::clamp(index >= 0 ? index : view.lowerBound(storeRow), 0, std::max(0, view.count() - 1));
    }

    void setBrowse()
    {
        state = DataSetState::Browse;
        buffer.clear();
        assigned.clear();
        modified = false;
        insertAt = -1;
    }

    // The view again after the store re-read the table, on the current record's row
    // 'row' (-1 when it is gone), told to the data sources. False when the record is no
    // longer in the view.
    bool showReread(int row)
    {
        ++externalChanges;
        ++recordsVersion;
        rebuildView();
        const bool inView = row >= 0 && view.indexOf(row) >= 0;
        placeOn(inView ? row : std::max(row, 0));
        bof = eof = view.count() == 0;
        q->notify(DataEvent::DataSetChanged, nullptr);
        return inView;
    }

    // Puts the cursor on the current record as the file holds it now.
    void rereadCurrent()
    {
        bool reloaded = false;
        const int row = store->reread(view.storeRow(cur), &reloaded);
        if (reloaded && !showReread(row))
            throw EDatabaseError(prefixed(QCoreApplication::translate("TTable", "Record/Key deleted.")));
    }

    // After another program changed the record being edited: the record as it is now,
    // with the fields assigned in this edit taking their assigned values again.
    void rebaseEdit(int row)
    {
        bool reloaded = false;
        const int now = store->reread(row, &reloaded);
        if (!reloaded || !showReread(now))
            return;
        Record fresh = store->record(now);
        for (int f = 0; f < fresh.size() && f < buffer.size(); ++f)
            if (assigned[f])
                fresh[f] = buffer[f];
        buffer = fresh;
    }

    // Writes the edit buffer. 'target', a store row the caller is heading for, is kept
    // pointing at the same record. On failure the edit stays and the error propagates;
    // when another program changed the record, the edit continues on its new values.
    void writeEdit(int *target)
    {
        int written;
        if (state == DataSetState::Edit) {
            const int row = view.storeRow(cur);
            try {
                written = store->update(row, buffer);
            } catch (const RecordChanged &) {
                rebaseEdit(row);
                throw;
            }
            if (target)
                *target = rowAfterUpdate(*target, row, written);
        } else {
            const int before = insertAt < view.count() ? view.storeRow(insertAt) : store->rowCount();
            written = store->insert(before, buffer);
            if (target)
                *target = rowAfterInsert(*target, written);
        }
        ++recordsVersion;
        setBrowse();
        rebuildView();
        placeOn(written);
        q->notify(DataEvent::StateChanged, nullptr);
        q->notify(DataEvent::DataSetChanged, nullptr);
    }

    // A new empty record, at the current row or after the last, becomes the current
    // one, in Insert state. An edit in progress is written first.
    void beginInsert(bool atEnd)
    {
        requireActive();
        checkBrowseMode();
        requireModifiable();
        insertAt = atEnd ? view.count() : std::clamp(cur, 0, view.count());
        cur = insertAt;
        buffer = Record(q->fieldCount());
        assigned = QVector<bool>(q->fieldCount(), false);
        modified = false;
        state = DataSetState::Insert;
        bof = eof = false;
        q->notify(DataEvent::StateChanged, nullptr);
    }

    // The current record into Edit state, its values read from the file first or taken
    // as last read. An empty view gets a new record instead.
    void beginEdit(bool fromFile)
    {
        requireActive();
        if (editing())
            return;
        if (view.count() == 0) {
            beginInsert(false);
            return;
        }
        requireModifiable();
        if (fromFile)
            rereadCurrent();
        buffer = store->record(view.storeRow(cur));
        assigned = QVector<bool>(q->fieldCount(), false);
        modified = false;
        state = DataSetState::Edit;
        q->notify(DataEvent::StateChanged, nullptr);
    }

    void discardEdit()
    {
        if (state == DataSetState::Insert)
            cur = std::clamp(insertAt, 0, std::max(0, view.count() - 1));
        setBrowse();
        q->notify(DataEvent::StateChanged, nullptr);
        q->notify(DataEvent::DataSetChanged, nullptr);
    }

    // Leaves Edit/Insert state before the cursor moves: a modified buffer is written, an
    // untouched one is dropped.
    void checkBrowseMode(int *target = nullptr)
    {
        if (!editing())
            return;
        if (modified)
            writeEdit(target);
        else
            discardEdit();
    }

    void goFirst()
    {
        cur = 0;
        bof = true;
        eof = view.count() == 0;
        q->notify(DataEvent::DataSetChanged, nullptr);
    }

    // Next (+1) or Prior (-1): posts first, then steps to the record that was beside
    // the current one, which it finds again even when the write moved rows.
    void step(int delta)
    {
        requireActive();
        if (delta > 0 ? eof : bof) {
            checkBrowseMode();
            return;
        }
        const int next = cur + delta;
        int target = next >= 0 && next < rowCount() ? storeRowAt(next) : -1;
        checkBrowseMode(&target);
        bof = eof = false;
        const int count = view.count();
        if (target >= 0) {
            placeOn(target);
        } else if (delta > 0) {
            cur = std::max(0, count - 1);
            eof = true;
        } else {
            cur = 0;
            bof = true;
        }
        if (count == 0)
            bof = eof = true;
        q->notify(DataEvent::RecordMoved, nullptr);
    }

    QVariant currentValue(int field) const
    {
        requireActive();
        if (editing())
            return buffer[field];
        if (view.count() == 0)
            return {};
        return store->value(view.storeRow(cur), field);
    }

    void requireEditing() const
    {
        requireActive();
        if (!editing())
            throw EDatabaseError(prefixed(QCoreApplication::translate("TTable", "Dataset not in edit or insert mode")));
    }

    void assign(int field, const QVariant &value)
    {
        requireEditing();
        buffer[field] = value;
        assigned[field] = true;
        modified = true;
        q->notify(DataEvent::FieldChanged, fields[size_t(field)].get());
    }
};

void TTable::notify(DataEvent event, TField *field)
{
    emit dataEvent(event, field);
    Notification::raiseHeld();
}

TTable::TTable(QObject *parent) : TDataSet(parent), d(std::make_unique<Private>(this))
{}

TTable::~TTable() = default;

void TTable::setTableName(const QString &name)
{
    d->tableName = name;
}

void TTable::setStoreFactory(StoreFactory factory)
{
    d->openStore = std::move(factory);
}

QString TTable::tableName() const
{
    return d->tableName;
}

void TTable::open()
{
    if (active())
        return;
    if (!d->openStore)
        throw EDatabaseError(QCoreApplication::translate("TTable", "No storage for table %1").arg(d->tableName));
    open(d->openStore(resolveWindowsPath(d->tableName)));
}

void TTable::open(std::unique_ptr<RecordStore> store)
{
    if (active())
        close();
    d->store = std::move(store);
    ++d->recordsVersion;
    d->fields.clear();
    const QVector<FieldDef> &defs = d->store->fields();
    for (int i = 0; i < defs.size(); ++i)
        d->fields.push_back(std::make_unique<TField>(this, i, defs[i]));
    try {
        d->rebuildView();
    } catch (...) {
        d->fields.clear();
        d->store.reset();
        throw;
    }
    d->setBrowse();
    d->cur = 0;
    d->bof = true;
    d->eof = d->view.count() == 0;
    notify(DataEvent::Opened, nullptr);
}

void TTable::close()
{
    if (!active())
        return;
    d->setBrowse();
    d->state = DataSetState::Inactive;
    d->fields.clear();
    d->store.reset();
    d->view.showAll(0);
    d->cur = 0;
    d->bof = d->eof = true;
    notify(DataEvent::Closed, nullptr);
}

bool TTable::active() const
{
    return d->state != DataSetState::Inactive;
}

bool TTable::canModify() const
{
    return active() && !d->store->isReadOnly();
}

int TTable::fieldCount() const
{
    return int(d->fields.size());
}

TField *TTable::field(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw EDatabaseError(
            d->prefixed(QCoreApplication::translate("TTable", "Field index out of range (%1)").arg(index)));
    return d->fields[size_t(index)].get();
}

TField *TTable::findField(const QString &name) const
{
    for (const std::unique_ptr<TField> &f : d->fields) {
        if (f->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    }
    return nullptr;
}

TField *TTable::fieldByName(const QString &name) const
{
    TField *f = findField(name);
    if (!f)
        throw EDatabaseError(d->prefixed(QStringLiteral("Field '%1' not found").arg(name)));
    return f;
}

bool TTable::hasField(const QString &fieldName) const
{
    return findField(fieldName) != nullptr;
}

QString TTable::fieldText(const QString &fieldName) const
{
    return fieldByName(fieldName)->asString();
}

void TTable::setFilter(FilterPtr condition)
{
    if (!active()) {
        d->condition = std::move(condition);
        return;
    }
    d->checkBrowseMode();
    if (condition)
        d->prepare(condition);
    d->condition = std::move(condition);
    if (d->filtered) {
        d->refreshStore();
        d->rebuildView();
        d->goFirst();
    }
}

void TTable::setFiltered(bool on)
{
    if (!active()) {
        d->filtered = on;
        return;
    }
    d->checkBrowseMode();
    d->filtered = on;
    d->refreshStore();
    d->rebuildView();
    d->goFirst();
}

bool TTable::filtered() const
{
    return d->filtered;
}

void TTable::first()
{
    d->requireActive();
    d->checkBrowseMode();
    d->goFirst();
}

void TTable::next()
{
    d->step(+1);
}

void TTable::prior()
{
    d->step(-1);
}

void TTable::last()
{
    d->requireActive();
    d->checkBrowseMode();
    d->cur = std::max(0, d->view.count() - 1);
    d->eof = true;
    d->bof = d->view.count() == 0;
    notify(DataEvent::DataSetChanged, nullptr);
}

bool TTable::eof() const
{
    return d->eof;
}

bool TTable::bof() const
{
    return d->bof;
}

bool TTable::isEmpty() const
{
    return recordCount() == 0;
}

int TTable::recordCount() const
{
    return active() ? d->rowCount() : 0;
}

int TTable::recNo() const
{
    return recordCount() == 0 ? -1 : d->cur;
}

void TTable::moveTo(int row)
{
    d->requireActive();
    const int count = d->rowCount();
    if (count == 0)
        return;
    row = std::clamp(row, 0, count - 1);
    if (row == d->cur)
        return;
    int target = d->storeRowAt(row);
    d->checkBrowseMode(&target);
    d->placeOn(target);
    d->bof = d->eof = false;
    notify(DataEvent::RecordMoved, nullptr);
}

QString TTable::displayText(int row, int field) const
{
    if (!active() || row < 0 || row >= d->rowCount() || field < 0 || field >= fieldCount())
        return {};
    if (d->editing() && row == d->cur) {
        if (d->assigned[field] || d->state == DataSetState::Insert)
            return FieldValue::toText(d->store->fields()[field], d->buffer[field]);
    }
    return d->store->displayText(d->storeRowAt(row), field);
}

DataSetState TTable::state() const
{
    return d->state;
}

bool TTable::modified() const
{
    return d->modified;
}

int TTable::externalChanges() const
{
    return d->externalChanges;
}

void TTable::edit()
{
    d->beginEdit(true);
}

void TTable::editAsRead()
{
    d->beginEdit(false);
}

void TTable::insert()
{
    d->beginInsert(false);
}

void TTable::append()
{
    d->beginInsert(true);
}

void TTable::post()
{
    d->requireActive();
    if (d->editing())
        d->writeEdit(nullptr);
}

void TTable::cancel()
{
    d->requireActive();
    if (d->editing())
        d->discardEdit();
}

void TTable::deleteRecord()
{
    d->requireActive();
    if (d->state == DataSetState::Insert) {
        d->discardEdit();
        return;
    }
    if (d->view.count() == 0)
        throw EDatabaseError(
            d->prefixed(QCoreApplication::translate("TTable", "Cannot perform this operation on an empty dataset")));
    d->requireModifiable();
    d->store->remove(d->view.storeRow(d->cur));
    ++d->recordsVersion;
    const bool wasEditing = d->editing();
    d->setBrowse();
    d->rebuildView();
    d->cur = std::clamp(d->cur, 0, std::max(0, d->view.count() - 1));
    d->bof = d->eof = d->view.count() == 0;
    if (wasEditing)
        notify(DataEvent::StateChanged, nullptr);
    notify(DataEvent::DataSetChanged, nullptr);
}

void TTable::beginWriteRun()
{
    d->requireActive();
    d->store->beginRun();
}

void TTable::endWriteRun()
{
    if (active())
        d->store->endRun();
}

void TTable::refresh()
{
    d->requireActive();
    d->checkBrowseMode();
    int keep = 0;
    if (d->view.count() > 0) {
        const int row = d->view.storeRow(d->cur);
        bool reloaded = false;
        try {
            keep = d->store->reread(row, &reloaded);
            // Gone: the row after it, which now has its place.
            if (keep < 0)
                keep = row;
        } catch (const TableStructureChanged &) {
            keep = 0;
        }
    }
    d->refreshStore();
    d->rebuildView();
    d->placeOn(keep);
    d->bof = d->eof = d->view.count() == 0;
    notify(DataEvent::DataSetChanged, nullptr);
}

void TTable::refreshRecord()
{
    d->requireActive();
    if (d->state != DataSetState::Browse || d->view.count() == 0)
        return;
    d->rereadCurrent();
}

int TTable::storeRowCount() const
{
    return active() ? d->store->rowCount() : 0;
}

QString TTable::storeDisplayText(int storeRow, int field) const
{
    if (!active() || storeRow < 0 || storeRow >= d->store->rowCount() || field < 0 || field >= fieldCount())
        return {};
    return d->store->displayText(storeRow, field);
}

qint64 TTable::recordsVersion() const
{
    return d->recordsVersion;
}

int TTable::storeRowOf(int row) const
{
    if (!active() || row < 0 || row >= d->rowCount())
        return -1;
    return d->storeRowAt(row);
}

int TTable::rowOfStoreRow(int storeRow) const
{
    if (!active() || storeRow < 0)
        return -1;
    const int index = d->view.indexOf(storeRow);
    if (index < 0 || d->state != DataSetState::Insert)
        return index;
    return index >= d->insertAt ? index + 1 : index;
}

QVariant TTable::currentValue(int field) const
{
    return d->currentValue(field);
}

void TTable::requireEditing() const
{
    d->requireEditing();
}

void TTable::assignField(int field, const QVariant &value)
{
    d->assign(field, value);
}
