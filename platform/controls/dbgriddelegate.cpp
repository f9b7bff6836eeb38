#include "dbgriddelegate.h"

#include "db/tfield.h"
#include "dbgridmodel.h"
#include "singlelinevalidator.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

bool isCommandKey(const QKeyEvent &key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    switch (key.key()) {
    case Qt::Key_Insert:
        return modifiers == Qt::NoModifier;
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return modifiers & Qt::ControlModifier;
    case Qt::Key_F6:
        return (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier;
    default:
        return false;
    }
}

} // namespace

DBGridDelegate::DBGridDelegate(DBGridModel *model, QObject *parent) : QStyledItemDelegate(parent), m_model(model)
{}

QWidget *DBGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setValidator(new SingleLineValidator(editor));
    // A screen reader names the editor after its column.
    editor->setAccessibleName(m_model->headerData(index.column(), Qt::Horizontal).toString());
    if (TField *f = m_model->columnField(index.column())) {
        if (f->dataType() == FieldType::Alpha && f->size() > 0)
            editor->setMaxLength(f->size());
    }
    auto *self = const_cast<DBGridDelegate *>(this);
    connect(editor, &QLineEdit::textEdited, self, [self, editor] {
        self->m_typed = true;
        emit self->textEdited(editor);
    });
    m_editor = editor;
    m_typed = false;
    return editor;
}

void DBGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    // The table announces its changes for whole rows; what the operator is typing must
    // not be overwritten by them.
    if (!line || (editor == m_editor && m_typed))
        return;
    line->setText(index.data(Qt::EditRole).toString());
}

void DBGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line || editor != m_editor || !m_typed)
        return;
    if (model->setData(index, line->text(), Qt::EditRole))
        m_typed = false;
}

void DBGridDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    if (m_editor == editor)
        m_editor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

bool DBGridDelegate::eventFilter(QObject *object, QEvent *event)
{
    // The focus going to another window (a message box shown while the record goes into
    // editing, or another program) neither puts the text into the field nor closes the
    // editor: the editor gets the focus back, with what was typed, when the window goes.
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent *>(event)->reason() == Qt::ActiveWindowFocusReason)
        return false;
    if (event->type() == QEvent::KeyPress && isCommandKey(*static_cast<QKeyEvent *>(event))) {
        emit commandKey(static_cast<QKeyEvent *>(event));
        return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
