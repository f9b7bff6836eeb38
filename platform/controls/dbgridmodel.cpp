/*
 * Adapts the TTable behind a TDataSource to a Qt table model. Cell and header text are read from
 * the table when asked for; the model keeps only the row and column counts it announced, whether
 * the table was open, and the set of marked rows. Columns are the named fields, or every field of
 * an open table when none are named. sync, called after table notifications, either resets the
 * model when the columns or the open state changed, or adds or removes rows at the end and
 * announces changed cells. setData writes only to the current record, putting the table into
 * editing when the source allows it.
 */
#include "dbgridmodel.h"

#include "base/exceptionguard.h"
#include "db/tdatasource.h"
#include "db/tfield.h"
#include "db/ttable.h"

#include <QApplication>
#include <QBrush>
#include <QPalette>

#include <QCoreApplication>
#include <algorithm>

DBGridModel::DBGridModel(QObject *parent) : QAbstractTableModel(parent)
{}

void DBGridModel::setDataSource(TDataSource *source)
{
    beginResetModel();
    m_marked.clear();
    m_source = source;
    m_rows = 0;
    // The counts are set between begin and end of the reset so views read the new ones.
    m_columns = tableColumnCount();
    if (TTable *t = table())
        m_rows = t->recordCount();
    // This is the open state sync later compares against.
    m_bound = table() && table()->active();
    endResetModel();
}

TTable *DBGridModel::table() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

void DBGridModel::setColumns(const QStringList &fields, const QStringList &editable)
{
    beginResetModel();
    m_marked.clear();
    m_fields = fields;
    m_editable = editable;
    m_columns = tableColumnCount();
    m_bound = table() && table()->active();
    endResetModel();
}

int DBGridModel::tableColumnCount() const
{
    // Named fields set the column count even while the table is closed; their cells are then
    // empty, as columnField finds no field.
    if (!m_fields.isEmpty())
        return int(m_fields.size());
    TTable *t = table();
    return t && t->active() ? t->fieldCount() : 0;
}

QString DBGridModel::columnName(int column) const
{
    if (column < 0 || column >= m_columns)
        return {};
    if (!m_fields.isEmpty())
        return m_fields[column];
    TTable *t = table();
    return t && column < t->fieldCount() ? t->field(column)->fieldName() : QString();
}

TField *DBGridModel::columnField(int column) const
{
    TTable *t = table();
    if (!t || !t->active())
        return nullptr;
    // A named field the table lacks gives null, so its column shows empty text and is never
    // editable.
    return t->findField(columnName(column));
}

bool DBGridModel::columnEditable(int column) const
{
    const QString name = columnName(column);
    // An out-of-range column has an empty name and is never editable.
    return !name.isEmpty() && m_editable.contains(name, Qt::CaseInsensitive);
}

void DBGridModel::sync(TField *changed)
{
    TTable *t = table();
    const int rows = t ? t->recordCount() : 0;
    // Columns take their titles, widths and editability from the fields once the table
    // is open, so opening or closing it resets the model as a change of columns does.
    const bool bound = t && t->active();
    // Marks are cleared before m_rows changes, so the repaint of the rows they were on still uses
    // the old count.
    if (rows != m_rows)
        clearMarks();
    if (tableColumnCount() != m_columns || bound != m_bound) {
        beginResetModel();
        m_columns = tableColumnCount();
        m_rows = rows;
        m_bound = bound;
        endResetModel();
        return;
    }
    // Rows are added or taken at the end and every cell is announced as changed: the
    // view repaints what it shows and reads nothing else.
    if (rows < m_rows) {
        // From 10 rows to 7, rows 7 to 9 are removed; from 7 to 10, rows 7 to 9 are inserted.
        beginRemoveRows(QModelIndex(), rows, m_rows - 1);
        m_rows = rows;
        endRemoveRows();
    } else if (rows > m_rows) {
        beginInsertRows(QModelIndex(), m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    }
    if (m_rows == 0 || m_columns == 0)
        return;
    // Here m_rows is above zero, so the table exists. With a field named and the current record in
    // view only its row is announced; otherwise every cell, e.g. (0,0) to (6,3) for 7 rows and 4
    // columns.
    if (changed && t->recNo() >= 0 && t->recNo() < m_rows)
        emit dataChanged(index(t->recNo(), 0), index(t->recNo(), m_columns - 1));
    else
        emit dataChanged(index(0, 0), index(m_rows - 1, m_columns - 1));
}

int DBGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DBGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

void DBGridModel::setMarked(int row, bool marked)
{
    // An out-of-range row or an unchanged mark sends no signal.
    if (row < 0 || row >= m_rows || isMarked(row) == marked)
        return;
    if (marked)
        m_marked.insert(row);
    else
        m_marked.remove(row);
    markedRowChanged(row);
}

QList<int> DBGridModel::markedRows() const
{
    QList<int> rows(m_marked.begin(), m_marked.end());
    // The set has no order, so the rows are sorted into view order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void DBGridModel::clearMarks()
{
    // The rows are copied before clearing so each one that was marked is repainted afterwards.
    const QList<int> rows = markedRows();
    m_marked.clear();
    for (const int row : rows)
        markedRowChanged(row);
}

void DBGridModel::markedRowChanged(int row)
{
    if (row < m_rows && m_columns > 0)
        emit dataChanged(index(row, 0), index(row, m_columns - 1), {Qt::BackgroundRole, MarkedRole});
    // The row header is refreshed too, since its spoken text includes "marked".
    emit headerDataChanged(Qt::Vertical, row, row);
}

QVariant DBGridModel::data(const QModelIndex &index, int role) const
{
    if (role == MarkedRole)
        return isMarked(index.row());
    // Marked rows take the selection colour, lighter, so the current cell stays apart.
    if (role == Qt::BackgroundRole) {
        if (!isMarked(index.row()))
            return {};
        QColor marked = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
        // An alpha of 96 out of 255 gives the highlight at about 38% opacity.
        marked.setAlpha(96);
        return QBrush(marked);
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::AccessibleTextRole)
        return {};
    TTable *t = table();
    TField *f = columnField(index.column());
    if (!t || !f)
        return QString();
    // Display, edit and spoken text are the same text, read by view row and field index.
    return t->displayText(index.row(), f->index());
}

QVariant DBGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    if (orientation == Qt::Vertical)
        return role == Qt::AccessibleTextRole ? markerText(section) : QString();
    if (TField *f = columnField(section))
        return f->fieldName();
    return columnName(section);
}

// What the record marker shows, in words: on the current record only.
QString DBGridModel::markerText(int row) const
{
    TTable *t = table();
    if (!t || !t->active())
        return {};
    const QString marked = isMarked(row) ? QStringLiteral("marked") : QString();
    if (row != t->recNo())
        return marked;
    // A marked current record being edited reads "current record, editing, marked".
    const QString andMarked = marked.isEmpty() ? QString() : QStringLiteral(", ") + marked;
    switch (t->state()) {
    case DataSetState::Edit:
        return QCoreApplication::translate("TDBGrid", "current record, editing") + andMarked;
    case DataSetState::Insert:
        return QCoreApplication::translate("TDBGrid", "current record, new") + andMarked;
    default:
        return QCoreApplication::translate("TDBGrid", "current record") + andMarked;
    }
}

Qt::ItemFlags DBGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    TTable *t = table();
    // Editable needs a modifiable table, an existing field and the column's name in the editable
    // list.
    if (t && t->canModify() && columnField(index.column()) && columnEditable(index.column()))
        result |= Qt::ItemIsEditable;
    return result;
}

bool DBGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    TTable *t = table();
    TField *f = columnField(index.column());
    if (role != Qt::EditRole || !t || !f || !(flags(index) & Qt::ItemIsEditable))
        return false;
    if (index.row() != t->recNo())
        return false;
    // A record still in Browse can only be put into editing when the source's autoEdit is on.
    if (t->state() == DataSetState::Browse && !m_source->autoEdit())
        return false;
    // Qt calls this from its own event handling, where no exception may pass. A failure
    // of a handler told of the change (the photo's) comes after the field took the text,
    // which is then in the field all the same.
    const QString text = value.toString();
    const bool ok = ExceptionGuard::guard([&] {
        if (t->state() == DataSetState::Browse)
            t->edit();
        f->setAsString(text);
    });
    // A failure still counts as a success when the table left Browse and the field holds exactly
    // the text; if edit() itself failed, the table stays in Browse and false is returned.
    return ok || (t->state() != DataSetState::Browse && f->asString() == text);
}
