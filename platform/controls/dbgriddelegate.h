#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

class QLineEdit;
class DBGridModel;

// The in-place editor of a grid cell: a line edit limited to the size of an Alpha
// field, which reports the operator's first change so the record can go into editing.
class DBGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DBGridDelegate(DBGridModel *model, QObject *parent = nullptr);

    // The editor open now, if any.
    QWidget *openEditor() const { return m_editor; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;

signals:
    // The operator changed the editor's text.
    void textEdited(QLineEdit *editor);

private:
    DBGridModel *m_model;
    mutable QPointer<QWidget> m_editor;
};
