#pragma once

#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <QTimer>

#include "walkfollower.h"

#include <functional>

class TDataSource;
class TTable;
class TField;
class DBGridModel;
class DBGridDelegate;
class QLineEdit;
class QMenu;

// A data-aware grid over a data source: one column per named field, titles from the
// fields, a record indicator, editing straight into the table.
class TDBGrid : public QTableView, public WalkFollower {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget *parent = nullptr);
    ~TDBGrid() override;

    void setDataSource(TDataSource *source);
    TDataSource *dataSource() const;
    // Column fields in order; only the fields in 'editable' accept typing.
    void setColumns(const QStringList &fields, const QStringList &editable);
    void keyboardSearch(const QString &search) override;

    // Rows of the view the operator marked with Ctrl+click or Ctrl+Space (one row) and
    // Shift+click or Shift+Space (the rows from the last one marked), in view order. The
    // grid forgets them when the view's rows change in number; its owner clears them
    // when it shows other records.
    QList<int> markedRows() const;
    bool isMarked(int row) const;
    void clearMarks();

    // A walk through the table (a card report's, the numbering) runs between beginWalk()
    // and endWalk(), which may nest. The grid follows it on screen as ever, but assistive
    // tools hear of it only every WalkAnnounceMs and when it ends: each time one change of
    // row, from the cell they last heard of to the current one, told as a single move
    // tells it, in place of the selection and focus events of every record passed.
    static constexpr int WalkAnnounceMs = 100;
    void beginWalk();
    void endWalk();
    // In a walk, while its painting is held, the grid follows the table only when it may
    // show itself again: here, and at the walk's end.
    void catchUp() override;

signals:
    void marksChanged();

public:
    // The grid's actions (QWidget::addAction) make its context menu: right click, the
    // Menu key or Shift+F10.
    void showContextMenu(const QPoint &globalPos);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    TTable *table() const;
    void tableChanged(TField *field);
    // The model and the current cell brought to the table's rows and current record.
    void syncWithTable(TField *field);
    void followTable(int column = -1);
    void fitColumns();
    bool commitEditor();
    void startEditing(QLineEdit *editor);
    void stepCursor(CursorAction action, Qt::KeyboardModifiers modifiers, int &column);
    // Runs an action on the table, reporting its failure; the grid follows the table
    // afterwards either way.
    bool guarded(const std::function<void()> &action);
    bool handleCommandKey(QKeyEvent *event);
    bool pasteIntoCell(QKeyEvent *event);
    struct TypedText {
        QModelIndex cell;
        QString text;
    };
    TypedText typedText() const;
    void restoreTypedText(const TypedText &typed);
    void appendOrStay();
    void confirmDelete();
    // Ctrl+click or Shift+click: the clicked row becomes current and is marked.
    void markByClick(const QModelIndex &index, Qt::KeyboardModifiers modifiers);
    // Ctrl: the current row's mark toggles; Shift: the rows from the anchor to the
    // current one are marked.
    void markCurrent(Qt::KeyboardModifiers modifiers);
    void setMarked(int row, bool marked);
    int firstColumn() const;
    int lastColumn() const;
    // Tells assistive tools of the move from the cell they last heard of during the walk.
    void announceWalk();

    QPointer<TDataSource> m_source;
    DBGridModel *m_model;
    DBGridDelegate *m_delegate;
    bool m_following = false;
    int m_wheelAngle = 0;  // wheel turn not yet making a whole notch
    int m_markAnchor = -1; // the row last marked or unmarked one at a time
    QMenu *m_menu = nullptr;
    int m_walks = 0;         // walks running, nested
    bool m_behind = false;   // the table changed while the walk held the grid's painting
    int m_announcedRow = -1; // the current cell assistive tools last heard of in a walk
    int m_announcedColumn = -1;
    QTimer m_walkPace;
};
