#pragma once

#include <QAccessibleObject>
#include <QHash>
#include <QPointer>

class TDBGrid;

// What assistive tools read of a grid: a table whose current record is its one selected
// row, while the grid itself selects only the current cell. The children are numbered
// as Qt numbers them in the events it sends for a table view: 0 is the corner, 1 to
// the column count the column titles, then each row's marker followed by its cells.
// The grid's viewport is read as the same table, with the same children, so the cell
// editor (a child of the viewport) sits inside the table.
class DBGridAccessible : public QAccessibleObject, public QAccessibleTableInterface {
public:
    // 'represented' is the grid itself or its viewport.
    DBGridAccessible(TDBGrid *grid, QWidget *represented);
    ~DBGridAccessible() override;

    // The factory that assistive tools get the grid's and its viewport's interfaces from.
    static QAccessibleInterface *create(const QString &className, QObject *object);
    // Tells assistive tools that the selected row moved with the current record.
    static void announceCurrentRow(TDBGrid *grid, int previousRow, int currentRow);
    // Tells assistive tools that the focus is on that cell, as the table view tells it of
    // its current cell.
    static void announceCurrentCell(TDBGrid *grid, int row, int column);
    // The child number of a position in the table; -1 stands for the header row or column.
    static int childIndex(const TDBGrid *grid, int row, int column);
    // The row that is read as selected: the current record's, or -1.
    static int currentRow(const TDBGrid *grid);

    bool isValid() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessibleInterface *parent() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int columnCount() const override;
    int rowCount() const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    int selectedColumnCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    int selectedRowCount() const override;
    QList<int> selectedRows() const override;
    bool isRowSelected(int row) const override;
    // The grid moves its record with its own keys and mouse; these select nothing.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

private:
    QAccessibleInterface *gridInterface() const;
    void forgetChildren();
    void moveRows(int first, int last, int delta);

    QPointer<TDBGrid> m_grid;
    // The children handed out so far, by child number (only the grid's own interface
    // keeps them; the viewport's asks the grid's).
    mutable QHash<int, QAccessible::Id> m_children;
};
