/*
 * Presents one place of a TDBGrid to assistive technology, working out its role, state, name and
 * screen rectangle on each call from the grid, its model and its two headers, with -1 as the row
 * or column of a header place. The parent table and the header cells are reached through the
 * grid's own accessible interface and DBGridAccessible's child numbering, so a cell keeps only a
 * guarded grid pointer and two indices. m_row changes only through setRow, which must follow rows
 * added or removed above the cell.
 */
#include "dbgridaccessiblecell.h"

#include "dbgrid.h"
#include "dbgridaccessible.h"
#include "dbgridmodel.h"

#include <QHeaderView>

DBGridAccessibleCell::DBGridAccessibleCell(TDBGrid *grid, int row, int column)
    : m_grid(grid), m_row(row), m_column(column)
{}

bool DBGridAccessibleCell::isValid() const
{
    if (!m_grid)
        return false;
    const QAbstractItemModel *model = m_grid->model();
    // Either index may be -1 for a header place, the corner included; the upper bounds follow the
    // model's live counts, so a cell left past the last row after rows were removed reads as
    // invalid.
    return m_row >= -1 && m_row < model->rowCount() && m_column >= -1 && m_column < model->columnCount();
}

QAccessible::Role DBGridAccessibleCell::role() const
{
    // Both -1 is the corner, given as a pane.
    if (m_row < 0)
        return m_column < 0 ? QAccessible::Pane : QAccessible::ColumnHeader;
    return m_column < 0 ? QAccessible::RowHeader : QAccessible::Cell;
}

QAccessible::State DBGridAccessibleCell::state() const
{
    QAccessible::State state;
    // A cell whose grid is gone is invalid and reports an empty state.
    if (!isValid())
        return state;
    if (!isHeader())
        state = cellState();
    else
        state.invisible = !(m_row < 0 ? m_grid->horizontalHeader() : m_grid->verticalHeader())->isVisible();
    state.disabled = !m_grid->isEnabled();
    return state;
}

QAccessible::State DBGridAccessibleCell::cellState() const
{
    QAccessible::State state;
    const QModelIndex index = m_grid->model()->index(m_row, m_column);
    const Qt::ItemFlags flags = index.flags();
    state.selectable = state.focusable = flags.testFlag(Qt::ItemIsSelectable);
    state.editable = flags.testFlag(Qt::ItemIsEditable);
    // Selection follows the current record's row, not the view's selection model.
    state.selected = isSelected();
    // A marked row is read as a checked one.
    state.checkable = true;
    state.checked = index.data(DBGridModel::MarkedRole).toBool();
    state.focused = m_grid->hasFocus() && m_grid->currentIndex() == index;
    const QRect shown(m_grid->viewport()->mapToGlobal(QPoint(0, 0)), m_grid->viewport()->size());
    // A cell scrolled out of view has an empty rect(), which intersects nothing, so it is reported
    // invisible.
    state.invisible = !shown.intersects(rect());
    return state;
}

QString DBGridAccessibleCell::text(QAccessible::Text t) const
{
    // Only the Name text is given; the corner and invalid places have none.
    if (t != QAccessible::Name || !isValid() || (m_row < 0 && m_column < 0))
        return {};
    const QAbstractItemModel *model = m_grid->model();
    if (!isHeader())
        return model->index(m_row, m_column).data(Qt::DisplayRole).toString();
    const int section = m_row < 0 ? m_column : m_row;
    const Qt::Orientation orientation = m_row < 0 ? Qt::Horizontal : Qt::Vertical;
    const QString spoken = model->headerData(section, orientation, Qt::AccessibleTextRole).toString();
    // Row headers of rows that are neither current nor marked get an empty spoken text and an
    // empty display title, so they have no name.
    return spoken.isEmpty() ? model->headerData(section, orientation, Qt::DisplayRole).toString() : spoken;
}

QRect DBGridAccessibleCell::rect() const
{
    if (!isValid() || (m_row < 0 && m_column < 0))
        return {};
    return isHeader() ? headerRect() : cellRect();
}

QRect DBGridAccessibleCell::cellRect() const
{
    const QRect shown = m_grid->visualRect(m_grid->model()->index(m_row, m_column));
    if (shown.isEmpty())
        return {};
    // visualRect is in viewport coordinates and empty for a cell the view cannot place; shifting
    // by the viewport's global origin gives screen coordinates.
    return shown.translated(m_grid->viewport()->mapToGlobal(QPoint(0, 0)));
}

QRect DBGridAccessibleCell::headerRect() const
{
    const QHeaderView *header = m_row < 0 ? m_grid->horizontalHeader() : m_grid->verticalHeader();
    const int section = m_row < 0 ? m_column : m_row;
    const QWidget *strip = header->viewport();
    const QPoint origin = strip->mapToGlobal(QPoint(0, 0));
    // The position is relative to the header's viewport after its scrolling; the section spans the
    // strip's whole other side.
    const int position = header->sectionViewportPosition(section);
    const int size = header->sectionSize(section);
    if (m_row < 0)
        return {origin.x() + position, origin.y(), size, strip->height()};
    return {origin.x(), origin.y() + position, strip->width(), size};
}

QAccessibleInterface *DBGridAccessibleCell::parent() const
{
    return table();
}

void *DBGridAccessibleCell::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface *>(this);
    return nullptr;
}

bool DBGridAccessibleCell::isSelected() const
{
    return !isHeader() && m_grid && m_row == DBGridAccessible::currentRow(m_grid);
}

QList<QAccessibleInterface *> DBGridAccessibleCell::columnHeaderCells() const
{
    if (isHeader() || !isValid())
        return {};
    // The header is taken from the table's children at the index DBGridAccessible gives for row -1
    // in this column.
    return {table()->child(DBGridAccessible::childIndex(m_grid, -1, m_column))};
}

QList<QAccessibleInterface *> DBGridAccessibleCell::rowHeaderCells() const
{
    if (isHeader() || !isValid())
        return {};
    return {table()->child(DBGridAccessible::childIndex(m_grid, m_row, -1))};
}

QAccessibleInterface *DBGridAccessibleCell::table() const
{
    return QAccessible::queryAccessibleInterface(m_grid.data());
}
