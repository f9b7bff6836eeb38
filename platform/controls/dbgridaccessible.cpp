/*
 * Gives assistive tools a table reading of a TDBGrid in which the current record is the one
 * selected row. create() makes one interface for the grid and one for its viewport; the viewport's
 * forwards child lookups to the grid's, so both hand out the same cell objects. Cells are made on
 * first request, registered with QAccessible and kept by child number in m_children, which
 * modelChange() keeps in step with rows inserted or removed. The static announce helpers send the
 * selection and focus events that the grid asks for when its current record or cell moves.
 */
#include "dbgridaccessible.h"

#include "dbgrid.h"
#include "dbgridaccessiblecell.h"

#include <QApplication>
#include <QHeaderView>

DBGridAccessible::DBGridAccessible(TDBGrid *grid, QWidget *represented) : QAccessibleObject(represented), m_grid(grid)
{}

DBGridAccessible::~DBGridAccessible()
{
    // Cell interfaces are registered with QAccessible, so they are deleted here by id rather than
    // left behind the table they belong to.
    forgetChildren();
}

QAccessibleInterface *DBGridAccessible::create(const QString &className, QObject *object)
{
    // The static_cast rests on Qt passing the object's own class name, so only a TDBGrid arrives
    // here.
    if (className == QLatin1String("TDBGrid")) {
        auto *grid = static_cast<TDBGrid *>(object);
        return new DBGridAccessible(grid, grid);
    }
    // Qt's item views read their viewport as the view itself, where the cell editor lives.
    if (className == QLatin1String("QWidget") && object->objectName() == QLatin1String("qt_scrollarea_viewport")) {
        // Only a viewport whose parent is a grid is claimed; any other object gets nullptr, so Qt
        // looks for its interface elsewhere.
        if (auto *grid = qobject_cast<TDBGrid *>(object->parent()))
            return new DBGridAccessible(grid, static_cast<QWidget *>(object));
    }
    return nullptr;
}

void DBGridAccessible::announceCurrentRow(TDBGrid *grid, int previousRow, int currentRow)
{
    // Nothing is sent while no tool listens or when the row stays the same.
    if (!QAccessible::isActive() || previousRow == currentRow)
        return;
    const QAbstractItemModel *model = grid->model();
    // One event per cell of the row; a row out of range, such as -1 when there was no current
    // record, sends nothing.
    const auto announce = [&](int row, QAccessible::Event type) {
        if (row < 0 || row >= model->rowCount())
            return;
        for (int column = 0; column < model->columnCount(); ++column) {
            QAccessibleEvent event(grid, type);
            event.setChild(childIndex(grid, row, column));
            QAccessible::updateAccessibility(&event);
        }
    };
    // The old row's cells lose selection before the new row's gain it, and then a single
    // SelectionWithin tells of the change on the table.
    announce(previousRow, QAccessible::SelectionRemove);
    announce(currentRow, QAccessible::SelectionAdd);
    QAccessibleEvent within(grid, QAccessible::SelectionWithin);
    QAccessible::updateAccessibility(&within);
}

void DBGridAccessible::announceCurrentCell(TDBGrid *grid, int row, int column)
{
    const QAbstractItemModel *model = grid->model();
    if (!QAccessible::isActive() || row < 0 || row >= model->rowCount() || column < 0 || column >= model->columnCount())
        return;
    QAccessibleEvent event(grid, QAccessible::Focus);
    event.setChild(childIndex(grid, row, column));
    QAccessible::updateAccessibility(&event);
}

int DBGridAccessible::childIndex(const TDBGrid *grid, int row, int column)
{
    // The header row and column count as row and column -1. With 3 columns: (-1,-1) is 0, the
    // corner; (-1,2) is 3, a title; (0,-1) is 4, row 0's marker; (0,0) is 5.
    return (row + 1) * (grid->model()->columnCount() + 1) + column + 1;
}

int DBGridAccessible::currentRow(const TDBGrid *grid)
{
    const QModelIndex current = grid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

bool DBGridAccessible::isValid() const
{
    // m_grid is a QPointer, so the interface goes invalid once the grid is destroyed.
    return QAccessibleObject::isValid() && m_grid;
}

QAccessible::Role DBGridAccessible::role() const
{
    return QAccessible::Table;
}

QAccessible::State DBGridAccessible::state() const
{
    QAccessible::State state;
    if (!m_grid)
        return state;
    state.invisible = !m_grid->isVisible();
    state.disabled = !m_grid->isEnabled();
    state.focusable = m_grid->focusPolicy() != Qt::NoFocus;
    state.focused = m_grid->hasFocus();
    return state;
}

QString DBGridAccessible::text(QAccessible::Text t) const
{
    if (!m_grid)
        return {};
    switch (t) {
    case QAccessible::Name:
        return m_grid->accessibleName();
    case QAccessible::Description:
        return m_grid->accessibleDescription();
    default:
        return {};
    }
}

QRect DBGridAccessible::rect() const
{
    if (!m_grid)
        return {};
    // The grid's own rectangle, even when this interface stands for the viewport.
    return {m_grid->mapToGlobal(QPoint(0, 0)), m_grid->size()};
}

QAccessibleInterface *DBGridAccessible::parent() const
{
    if (!m_grid)
        return nullptr;
    QObject *above = m_grid->parent();
    // A grid without a parent widget hangs under the application's interface.
    return QAccessible::queryAccessibleInterface(above ? above : qApp);
}

int DBGridAccessible::childCount() const
{
    // Header row and column included: 2 rows and 3 columns give 3 * 4 = 12 children.
    return m_grid ? (rowCount() + 1) * (columnCount() + 1) : 0;
}

QAccessibleInterface *DBGridAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // The viewport's interface asks the grid's, so only one cache exists and both report the same
    // cells.
    if (object() != m_grid)
        return gridInterface()->child(index);
    if (const auto known = m_children.constFind(index); known != m_children.constEnd())
        return QAccessible::accessibleInterface(*known);
    const int columns = columnCount() + 1;
    // Decodes the number childIndex() builds: with 3 columns, 5 gives row 5/4-1 = 0 and column
    // 5%4-1 = 0, and 3 gives row -1 and column 2, a title.
    auto *cell = new DBGridAccessibleCell(m_grid, index / columns - 1, index % columns - 1);
    // The cache holds the registry id, not the pointer, so later lookups go through
    // QAccessible::accessibleInterface.
    m_children.insert(index, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

int DBGridAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child || !child->isValid())
        return -1;
    // tableCellInterface() is not const. A cell whose table is not this grid's interface gets -1.
    auto *cell = const_cast<QAccessibleInterface *>(child)->tableCellInterface();
    if (!cell || cell->table() != gridInterface())
        return -1;
    return childIndex(m_grid, cell->rowIndex(), cell->columnIndex());
}

QAccessibleInterface *DBGridAccessible::childAt(int x, int y) const
{
    if (!m_grid)
        return nullptr;
    const QPoint global(x, y);
    const QWidget *viewport = m_grid->viewport();
    const QPoint inViewport = viewport->mapFromGlobal(global);
    // Inside the viewport an open editor comes before the cell under it.
    if (viewport->rect().contains(inViewport)) {
        const QModelIndex index = m_grid->indexAt(inViewport);
        if (QWidget *editor = m_grid->indexWidget(index))
            return QAccessible::queryAccessibleInterface(editor);
        return index.isValid() ? child(childIndex(m_grid, index.row(), index.column())) : nullptr;
    }
    // Over the column titles the child is a title (row -1); over the row headers it is a row
    // marker (column -1). A point past the last section gives nullptr.
    for (const QHeaderView *header : {m_grid->horizontalHeader(), m_grid->verticalHeader()}) {
        const QPoint inHeader = header->viewport()->mapFromGlobal(global);
        if (!header->isVisible() || !header->viewport()->rect().contains(inHeader))
            continue;
        const int section = header->logicalIndexAt(inHeader);
        if (section < 0)
            return nullptr;
        return header->orientation() == Qt::Horizontal ? child(childIndex(m_grid, -1, section))
                                                       : child(childIndex(m_grid, section, -1));
    }
    return nullptr;
}

// The cell editor while one is open, the current cell otherwise.
QAccessibleInterface *DBGridAccessible::focusChild() const
{
    if (!m_grid)
        return nullptr;
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid())
        return nullptr;
    // The editor's own interface, so tools read what is being typed.
    if (QWidget *editor = m_grid->indexWidget(current))
        return QAccessible::queryAccessibleInterface(editor);
    return child(childIndex(m_grid, current.row(), current.column()));
}

void *DBGridAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return nullptr;
}

QAccessibleInterface *DBGridAccessible::cellAt(int row, int column) const
{
    // Header positions are refused here, even though child() hands them out.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    return child(childIndex(m_grid, row, column));
}

QString DBGridAccessible::columnDescription(int column) const
{
    return m_grid ? m_grid->model()->headerData(column, Qt::Horizontal).toString() : QString();
}

QString DBGridAccessible::rowDescription(int row) const
{
    // Rows are described by their header's accessible text rather than its displayed text.
    return m_grid ? m_grid->model()->headerData(row, Qt::Vertical, Qt::AccessibleTextRole).toString() : QString();
}

int DBGridAccessible::columnCount() const
{
    return m_grid ? m_grid->model()->columnCount() : 0;
}

int DBGridAccessible::rowCount() const
{
    return m_grid ? m_grid->model()->rowCount() : 0;
}

int DBGridAccessible::selectedCellCount() const
{
    // At most one row is selected, so the count is 0 or the column count.
    return selectedRowCount() * columnCount();
}

QList<QAccessibleInterface *> DBGridAccessible::selectedCells() const
{
    QList<QAccessibleInterface *> cells;
    for (const int row : selectedRows()) {
        for (int column = 0; column < columnCount(); ++column)
            cells << cellAt(row, column);
    }
    return cells;
}

int DBGridAccessible::selectedRowCount() const
{
    return int(selectedRows().size());
}

QList<int> DBGridAccessible::selectedRows() const
{
    // Only the current record's row counts as selected, whatever cells or marked rows the grid
    // itself shows.
    if (!m_grid || currentRow(m_grid) < 0)
        return {};
    return {currentRow(m_grid)};
}

bool DBGridAccessible::isRowSelected(int row) const
{
    return m_grid && row >= 0 && row == currentRow(m_grid);
}

// Children are places in the table: rows added or removed move the places below them,
// any other change of the model leaves none of them.
void DBGridAccessible::modelChange(QAccessibleTableModelChangeEvent *event)
{
    switch (event->modelChangeType()) {
    // Cell positions stay valid when only data changes.
    case QAccessibleTableModelChangeEvent::DataChanged:
        break;
    case QAccessibleTableModelChangeEvent::RowsInserted:
        // last is -1, so nothing is deleted. Inserting rows 2 to 4 moves a cell on row 2 to row 5.
        moveRows(event->firstRow(), -1, event->lastRow() - event->firstRow() + 1);
        break;
    case QAccessibleTableModelChangeEvent::RowsRemoved:
        // Removing rows 2 to 4 deletes cells on those rows and moves a cell on row 6 to row 3.
        moveRows(event->firstRow(), event->lastRow(), -(event->lastRow() - event->firstRow() + 1));
        break;
    default:
        forgetChildren();
        break;
    }
}

// Rows from 'first' on move by 'delta'; those up to 'last' (none when -1) are gone.
void DBGridAccessible::moveRows(int first, int last, int delta)
{
    // Keys are child numbers, which change with the row, so the hash is rebuilt rather than edited
    // in place.
    QHash<int, QAccessible::Id> kept;
    for (auto it = m_children.cbegin(); it != m_children.cend(); ++it) {
        auto *cell = static_cast<DBGridAccessibleCell *>(QAccessible::accessibleInterface(it.value()));
        // Ids whose interface Qt no longer has are dropped from the cache.
        if (!cell)
            continue;
        const int row = cell->rowIndex();
        if (row >= first && row <= last) {
            QAccessible::deleteAccessibleInterface(it.value());
            continue;
        }
        // Title cells sit on row -1, below any first row, so they never move.
        if (row >= first)
            cell->setRow(row + delta);
        // The key is computed again from the cell's possibly new row.
        kept.insert(childIndex(m_grid, cell->rowIndex(), cell->columnIndex()), it.value());
    }
    m_children = kept;
}

void DBGridAccessible::forgetChildren()
{
    for (const QAccessible::Id id : std::as_const(m_children))
        QAccessible::deleteAccessibleInterface(id);
    m_children.clear();
}

QAccessibleInterface *DBGridAccessible::gridInterface() const
{
    // The interface the factory made for the grid itself, which holds the cell cache.
    return QAccessible::queryAccessibleInterface(m_grid.data());
}
