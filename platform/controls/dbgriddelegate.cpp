#include "dbgriddelegate.h"

#include "dbgridmodel.h"
#include "db/tfield.h"

#include <QLineEdit>

DBGridDelegate::DBGridDelegate(DBGridModel *model, QObject *parent)
    : QStyledItemDelegate(parent), m_model(model)
{
}

QWidget *DBGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                      const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    if (TField *f = m_model->columnField(index.column())) {
        if (f->dataType() == FieldType::Alpha && f->size() > 0)
            editor->setMaxLength(f->size());
    }
    auto *self = const_cast<DBGridDelegate *>(this);
    connect(editor, &QLineEdit::textEdited, self, [self, editor] { emit self->textEdited(editor); });
    m_editor = editor;
    return editor;
}

void DBGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    // The table announces its changes for whole rows; what the operator is typing must
    // not be overwritten by them.
    if (!line || line->isModified())
        return;
    line->setText(index.data(Qt::EditRole).toString());
}

void DBGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                  const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line || !line->isModified())
        return;
    if (model->setData(index, line->text(), Qt::EditRole))
        line->setModified(false);
}

void DBGridDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    if (m_editor == editor)
        m_editor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}
