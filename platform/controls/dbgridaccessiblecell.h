#pragma once

#include <QAccessible>
#include <QPointer>

class TDBGrid;

// One place of the grid's accessible table, by row and column: a cell, or with row -1 a
// column title, with column -1 a row's record marker, with both -1 the corner. Every
// cell of the current record's row is selected; a cell of a column the operator may type
// in is editable. Its text is changed through the grid's editor only.
class DBGridAccessibleCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    DBGridAccessibleCell(TDBGrid *grid, int row, int column);

    // Rows are added or removed above this one.
    void setRow(int row) { m_row = row; }

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void *interface_cast(QAccessible::InterfaceType type) override;

    bool isSelected() const override;
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override;
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override;

private:
    bool isHeader() const { return m_row < 0 || m_column < 0; }
    QAccessible::State cellState() const;
    QRect cellRect() const;
    QRect headerRect() const;

    QPointer<TDBGrid> m_grid;
    int m_row;
    int m_column;
};
