#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

class QKeyEvent;
class QLineEdit;
class DBGridModel;

// The in-place editor of a grid cell: a line edit limited to the size of an Alpha
// field, which reports the operator's first change so the record can go into editing.
// It stays open, with what was typed, while another window (a message box) has the
// focus, and it keeps only the first line of a pasted text.
class DBGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DBGridDelegate(DBGridModel *model, QObject *parent = nullptr);

    // The editor open now, if any.
    QWidget *openEditor() const { return m_editor; }
    // Whether the open editor holds text the operator typed or pasted that is not in
    // the field yet.
    bool holdsTypedText() const { return m_editor && m_typed; }
    // The open editor's text is the operator's (put back after a failed write).
    void markTyped() { m_typed = m_editor != nullptr; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

signals:
    // The operator changed the editor's text.
    void textEdited(QLineEdit *editor);
    // A key of the grid's own pressed in the editor (Insert, Ctrl+Delete, Ctrl+Tab,
    // Ctrl+Shift+Tab, F6, Shift+F6), which works the same with the editor open.
    void commandKey(QKeyEvent *event);

private:
    DBGridModel *m_model;
    mutable QPointer<QWidget> m_editor;
    mutable bool m_typed = false;
};
