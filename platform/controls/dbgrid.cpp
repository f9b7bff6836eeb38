#include "dbgrid.h"

#include "base/exceptionguard.h"
#include "base/notification.h"
#include "db/tdatasource.h"
#include "db/tfield.h"
#include "db/ttable.h"
#include "dbgridaccessible.h"
#include "dbgriddelegate.h"
#include "dbgridindicator.h"
#include "dbgridmodel.h"
#include "focuskeeper.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QWheelEvent>

#include <algorithm>
#include <optional>

TDBGrid::TDBGrid(QWidget *parent)
    : QTableView(parent), m_model(new DBGridModel(this)), m_delegate(new DBGridDelegate(m_model, this))
{
    static const bool factoryInstalled = (QAccessible::installFactory(DBGridAccessible::create), true);
    Q_UNUSED(factoryInstalled);
    setModel(m_model);
    setItemDelegate(m_delegate);
    setVerticalHeader(new DBGridIndicator(m_model, this));
    const int rowHeight = fontMetrics().height() + 5;
    verticalHeader()->setMinimumSectionSize(rowHeight);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    setShowGrid(true);
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(true);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::DoubleClicked);
    connect(m_delegate, &DBGridDelegate::textEdited, this, &TDBGrid::startEditing);
    connect(m_delegate, &DBGridDelegate::commandKey, this, &TDBGrid::handleCommandKey);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TDBGrid::fitColumns);
    m_walkPace.setInterval(WalkAnnounceMs);
    connect(&m_walkPace, &QTimer::timeout, this, &TDBGrid::announceWalk);
}

TDBGrid::~TDBGrid() = default;

void TDBGrid::setDataSource(TDataSource *source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    m_model->setDataSource(source);
    if (source) {
        connect(source, &TDataSource::dataChange, this,
                [this](QObject *, TField *field) { Notification::receive([&] { tableChanged(field); }); });
        connect(source, &TDataSource::stateChange, this,
                [this](QObject *) { Notification::receive([&] { tableChanged(nullptr); }); });
    }
    followTable();
}

TDataSource *TDBGrid::dataSource() const
{
    return m_source;
}

void TDBGrid::setColumns(const QStringList &fields, const QStringList &editable)
{
    m_model->setColumns(fields, editable);
    followTable();
}

QList<int> TDBGrid::markedRows() const
{
    return m_model->markedRows();
}

bool TDBGrid::isMarked(int row) const
{
    return m_model->isMarked(row);
}

void TDBGrid::clearMarks()
{
    m_markAnchor = -1;
    if (m_model->markedRows().isEmpty())
        return;
    m_model->clearMarks();
    emit marksChanged();
}

void TDBGrid::setMarked(int row, bool marked)
{
    if (m_model->isMarked(row) == marked)
        return;
    m_model->setMarked(row, marked);
    // Assistive tools hear the row's cells checked or cleared, and its marker's words.
    QAccessible::State changed;
    changed.checked = true;
    for (int column = -1; column < m_model->columnCount(); ++column) {
        QAccessibleStateChangeEvent event(this, changed);
        event.setChild(DBGridAccessible::childIndex(this, row, column));
        QAccessible::updateAccessibility(&event);
    }
    emit marksChanged();
}

void TDBGrid::markCurrent(Qt::KeyboardModifiers modifiers)
{
    TTable *t = table();
    const int row = t ? t->recNo() : -1;
    if (row < 0)
        return;
    if ((modifiers & Qt::ShiftModifier) && m_markAnchor >= 0 && m_markAnchor < m_model->rowCount()) {
        for (int r = std::min(m_markAnchor, row); r <= std::max(m_markAnchor, row); ++r)
            setMarked(r, true);
        return;
    }
    setMarked(row, (modifiers & Qt::ShiftModifier) ? true : !m_model->isMarked(row));
    m_markAnchor = row;
}

void TDBGrid::markByClick(const QModelIndex &index, Qt::KeyboardModifiers modifiers)
{
    TTable *t = table();
    const TypedText typed = typedText();
    if (index.row() != t->recNo() && !guarded([&] {
            if (commitEditor())
                t->moveTo(index.row());
        })) {
        restoreTypedText(typed);
        return;
    }
    followTable(index.column());
    // Leaving an untouched new record removes its row: the current record is the one
    // clicked, wherever it is now.
    markCurrent(modifiers & Qt::ControlModifier ? Qt::ControlModifier : Qt::ShiftModifier);
}

void TDBGrid::showContextMenu(const QPoint &globalPos)
{
    if (actions().isEmpty())
        return;
    // One menu for the grid's lifetime: assistive tools keep knowing its items.
    if (!m_menu) {
        m_menu = new QMenu(this);
        m_menu->setObjectName(QStringLiteral("gridMenu"));
    }
    m_menu->clear();
    m_menu->addActions(actions());
    m_menu->exec(globalPos);
}

void TDBGrid::contextMenuEvent(QContextMenuEvent *event)
{
    if (actions().isEmpty()) {
        QTableView::contextMenuEvent(event);
        return;
    }
    event->accept();
    if (event->reason() == QContextMenuEvent::Mouse) {
        showContextMenu(event->globalPos());
        return;
    }
    // From the keyboard the menu opens on the current cell.
    const QRect cell = visualRect(currentIndex());
    const QPoint at = cell.isValid() ? cell.center() : viewport()->rect().topLeft();
    showContextMenu(viewport()->mapToGlobal(at));
}

TTable *TDBGrid::table() const
{
    TTable *t = m_model->table();
    return t && t->active() ? t : nullptr;
}

bool TDBGrid::guarded(const std::function<void()> &action)
{
    if (ExceptionGuard::guard(action))
        return true;
    // A handler of the table's notifications may have failed before the grid heard of
    // the change (the photo of the record it moved to): the grid takes the table's
    // rows and current record as they are now.
    if (table())
        tableChanged(nullptr);
    return false;
}

void TDBGrid::tableChanged(TField *field)
{
    if (m_walks > 0 && !updatesEnabled()) {
        m_behind = true;
        return;
    }
    syncWithTable(field);
}

void TDBGrid::syncWithTable(TField *field)
{
    // Rows taken from the model move Qt's current cell; that is no move of the operator.
    m_following = true;
    m_model->sync(field);
    m_following = false;
    followTable();
    verticalHeader()->viewport()->update();
}

// Puts the grid's current cell on the table's current record.
void TDBGrid::followTable(int column)
{
    TTable *t = table();
    if (!t || t->recNo() < 0 || m_model->columnCount() == 0)
        return;
    if (column < 0)
        column = currentIndex().isValid() ? currentIndex().column() : firstColumn();
    const QModelIndex target = m_model->index(t->recNo(), column);
    if (target == currentIndex())
        return;
    m_following = true;
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    m_following = false;
    scrollTo(target);
}

void TDBGrid::fitColumns()
{
    const QFontMetrics metrics = fontMetrics();
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const QString title = m_model->headerData(column, Qt::Horizontal).toString();
        int chars = 10;
        if (TField *f = m_model->columnField(column); f && f->dataType() == FieldType::Alpha)
            chars = std::clamp(f->size(), 1, 40);
        // Some Windows bitmap-style fonts report a far too large average width; the
        // width of a typical lower-case letter measures what a column shows.
        setColumnWidth(column, std::max(metrics.horizontalAdvance(title) + 12,
                                        metrics.horizontalAdvance(QLatin1Char('n')) * chars + 8));
    }
}

int TDBGrid::firstColumn() const
{
    return horizontalHeader()->logicalIndex(0);
}

int TDBGrid::lastColumn() const
{
    return horizontalHeader()->logicalIndex(m_model->columnCount() - 1);
}

// Puts the text of an open editor into its field. False, with the editor left open,
// when the field refused it (the failure has been reported).
bool TDBGrid::commitEditor()
{
    QWidget *editor = m_delegate->openEditor();
    if (!editor)
        return true;
    commitData(editor);
    if (m_delegate->holdsTypedText())
        return false;
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

// The operator's first change in a cell puts the record into editing.
// A failure raised after the record went into editing (a handler of the change, such as
// the photo's) is reported and the typed text stays; a record that did not go into
// editing takes no text. The message box may have closed the editor meanwhile.
void TDBGrid::startEditing(QLineEdit *editor)
{
    TTable *t = table();
    if (!t || t->state() != DataSetState::Browse)
        return;
    const QPointer<QLineEdit> typedInto(editor);
    // The editor opened on the record as the file held it then: what the operator types
    // is a change of those values.
    guarded([&] {
        if (m_source && m_source->autoEdit())
            t->editAsRead();
    });
    if (typedInto && t->state() == DataSetState::Browse)
        closeEditor(typedInto, QAbstractItemDelegate::RevertModelCache);
}

// A table that cannot be written refuses the new record with its message.
TDBGrid::TypedText TDBGrid::typedText() const
{
    auto *line = qobject_cast<QLineEdit *>(m_delegate->openEditor());
    if (!line || !m_delegate->holdsTypedText())
        return {};
    return {currentIndex(), line->text()};
}

// A write that failed may have taken the record back as it is on disk (another program
// changed it): the operator's text is then put in an editor again, to be written once
// more or abandoned with Escape. While the edit buffer still holds it, nothing is done.
void TDBGrid::restoreTypedText(const TypedText &typed)
{
    TTable *t = table();
    if (!typed.cell.isValid() || !t || t->recNo() != typed.cell.row() || m_delegate->openEditor())
        return;
    TField *f = m_model->columnField(typed.cell.column());
    if (!f || (t->state() != DataSetState::Browse && f->asString() == typed.text))
        return;
    const QModelIndex cell = m_model->index(typed.cell.row(), typed.cell.column());
    if (cell != currentIndex()) {
        m_following = true;
        selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
        m_following = false;
    }
    QAbstractItemView::edit(cell);
    if (auto *line = qobject_cast<QLineEdit *>(m_delegate->openEditor())) {
        line->setText(typed.text);
        m_delegate->markTyped();
    }
}

void TDBGrid::appendOrStay()
{
    TTable *t = table();
    // One untouched new record at the end is enough.
    if (t->state() == DataSetState::Insert && !t->modified())
        return;
    t->append();
}

// An open edit is abandoned once the deletion is confirmed; a table that cannot be
// written refuses the deletion with its message before anything is asked.
void TDBGrid::confirmDelete()
{
    TTable *t = table();
    if (t->isEmpty())
        return;
    if (!t->canModify()) {
        t->deleteRecord();
        return;
    }
    const FocusKeeper focus;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), QStringLiteral("Delete record?"),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancel"));
    box.setDefaultButton(QMessageBox::Ok);
    if (box.exec() != QMessageBox::Ok)
        return;
    if (QWidget *editor = m_delegate->openEditor())
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    t->deleteRecord();
}

// The cell to make current is on the table's current record, also when a failure
// stopped the move halfway (the record was left, but the photo of the next one failed).
QModelIndex TDBGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    TTable *t = table();
    if (!t)
        return currentIndex();
    int column = currentIndex().isValid() ? currentIndex().column() : firstColumn();
    const TypedText typed = typedText();
    if (!guarded([&] { stepCursor(action, modifiers, column); }))
        restoreTypedText(typed);
    if (t->recNo() < 0)
        return {};
    return m_model->index(t->recNo(), column);
}

// Moves the table for a cursor key, and 'column' to the column to make current.
void TDBGrid::stepCursor(CursorAction action, Qt::KeyboardModifiers modifiers, int &column)
{
    TTable *t = table();
    if (!commitEditor())
        return;
    const QHeaderView *header = horizontalHeader();
    const int visual = header->visualIndex(column);
    const int lastVisual = m_model->columnCount() - 1;
    const bool onLastRow = t->recNo() == t->recordCount() - 1;
    const int pageRows = std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()) - 1);
    switch (action) {
    case MoveLeft:
        if (visual > 0)
            column = header->logicalIndex(visual - 1);
        break;
    case MoveRight:
        if (visual < lastVisual)
            column = header->logicalIndex(visual + 1);
        break;
    case MoveUp:
        t->prior();
        break;
    case MoveDown:
        if (onLastRow)
            appendOrStay();
        else
            t->next();
        break;
    case MoveNext:
        if (visual < lastVisual) {
            column = header->logicalIndex(visual + 1);
        } else {
            const int before = t->recNo();
            if (onLastRow)
                appendOrStay();
            else
                t->next();
            if (t->recNo() != before)
                column = firstColumn();
        }
        break;
    case MovePrevious:
        if (visual > 0) {
            column = header->logicalIndex(visual - 1);
        } else if (t->recNo() > 0) {
            t->prior();
            column = lastColumn();
        }
        break;
    case MoveHome:
        if (modifiers & Qt::ControlModifier)
            t->first();
        else
            column = firstColumn();
        break;
    case MoveEnd:
        if (modifiers & Qt::ControlModifier)
            t->last();
        else
            column = lastColumn();
        break;
    case MovePageUp:
        t->moveTo(std::max(0, t->recNo() - pageRows));
        break;
    case MovePageDown:
        t->moveTo(t->recNo() + pageRows);
        break;
    }
}

void TDBGrid::keyPressEvent(QKeyEvent *event)
{
    TTable *t = table();
    if (!t) {
        QTableView::keyPressEvent(event);
        return;
    }
    if (handleCommandKey(event))
        return;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const Qt::KeyboardModifiers plain = modifiers & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Space && (plain == Qt::ControlModifier || plain == Qt::ShiftModifier)) {
        event->accept();
        markCurrent(plain);
        return;
    }
    if (event->key() == Qt::Key_F10 && plain == Qt::ShiftModifier) {
        event->accept();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
        contextMenuEvent(&menu);
        return;
    }
    std::optional<CursorAction> action;
    switch (event->key()) {
    case Qt::Key_Up:
        action = MoveUp;
        break;
    case Qt::Key_Down:
        action = MoveDown;
        break;
    case Qt::Key_Left:
        action = MoveLeft;
        break;
    case Qt::Key_Right:
        action = MoveRight;
        break;
    case Qt::Key_PageUp:
        action = MovePageUp;
        break;
    case Qt::Key_PageDown:
        action = MovePageDown;
        break;
    case Qt::Key_Home:
        action = MoveHome;
        break;
    case Qt::Key_End:
        action = MoveEnd;
        break;
    case Qt::Key_Tab:
        action = MoveNext;
        break;
    case Qt::Key_Backtab:
        action = MovePrevious;
        break;
    default:
        break;
    }
    event->accept();
    if (action) {
        const QModelIndex target = moveCursor(*action, modifiers);
        if (target.isValid()) {
            if (target != currentIndex()) {
                m_following = true;
                selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
                m_following = false;
            }
            scrollTo(target);
        }
        return;
    }
    if (event->key() == Qt::Key_Escape && (t->state() == DataSetState::Edit || t->state() == DataSetState::Insert)) {
        guarded([&] { t->cancel(); });
        return;
    }
    if (pasteIntoCell(event))
        return;
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint() && !(modifiers & (Qt::ControlModifier | Qt::AltModifier)) &&
        !(m_model->flags(currentIndex()) & Qt::ItemIsEditable)) {
        // Typing in the editable column of a table that cannot be written says why
        // nothing happens; in a column that takes no text it does nothing (no jumping
        // to a matching row).
        if (m_model->columnEditable(currentIndex().column()) && !t->canModify())
            guarded([&] { t->edit(); });
        return;
    }
    QTableView::keyPressEvent(event);
}

// The keys that work alike whether or not the cell editor is open: Insert, Ctrl+Delete,
// and Ctrl+Tab / Ctrl+Shift+Tab or F6 / Shift+F6, which leave the grid for the next or
// previous control.
bool TDBGrid::handleCommandKey(QKeyEvent *event)
{
    TTable *t = table();
    if (!t)
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (key == Qt::Key_Insert && modifiers == Qt::NoModifier) {
        guarded([&] {
            if (commitEditor())
                t->insert();
        });
        return true;
    }
    if (key == Qt::Key_Delete && (modifiers & Qt::ControlModifier)) {
        guarded([&] { confirmDelete(); });
        return true;
    }
    const bool ctrlTab = (key == Qt::Key_Tab || key == Qt::Key_Backtab) && (modifiers & Qt::ControlModifier);
    const bool f6 = key == Qt::Key_F6 && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier;
    if (ctrlTab || f6) {
        const bool next = key != Qt::Key_Backtab && !(modifiers & Qt::ShiftModifier);
        if (guarded([&] { commitEditor(); }) && !m_delegate->openEditor()) {
            setFocus(Qt::TabFocusReason);
            QWidget::focusNextPrevChild(next);
        }
        return true;
    }
    return false;
}

// Tab and Shift+Tab move between the cells and never take the focus out of the grid.
bool TDBGrid::focusNextPrevChild(bool next)
{
    if (!table() || !tabKeyNavigation())
        return QTableView::focusNextPrevChild(next);
    QKeyEvent key(QEvent::KeyPress, next ? Qt::Key_Tab : Qt::Key_Backtab, Qt::NoModifier);
    keyPressEvent(&key);
    return true;
}

void TDBGrid::mousePressEvent(QMouseEvent *event)
{
    TTable *t = table();
    const QModelIndex index = indexAt(event->position().toPoint());
    if (t && index.isValid() && event->button() == Qt::LeftButton &&
        (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
        markByClick(index, event->modifiers());
        return;
    }
    if (t && index.isValid() && index.row() != t->recNo()) {
        const int before = t->recNo();
        const TypedText typed = typedText();
        if (!guarded([&] {
                if (commitEditor())
                    t->moveTo(index.row());
            }))
            restoreTypedText(typed);
        if (t->recNo() == before)
            return;
        // Leaving an untouched new record removes its row; the clicked record is then
        // one row higher than where the operator clicked. A failure after the move
        // leaves the grid on the record the table is on.
        if (t->recNo() != index.row() || currentIndex().row() == t->recNo()) {
            followTable(index.column());
            return;
        }
    }
    QTableView::mousePressEvent(event);
}

void TDBGrid::mouseMoveEvent(QMouseEvent *event)
{
    // Dragging over the cells selects nothing and moves no record.
    if (event->buttons() != Qt::NoButton)
        return;
    QTableView::mouseMoveEvent(event);
}

// Each notch of the wheel moves the current record one row, so the marker and what
// follows the record (the photo) stay with the rows in sight.
void TDBGrid::wheelEvent(QWheelEvent *event)
{
    TTable *t = table();
    if (!t || event->modifiers() != Qt::NoModifier) {
        QTableView::wheelEvent(event);
        return;
    }
    event->accept();
    m_wheelAngle += event->angleDelta().y();
    const int notches = m_wheelAngle / QWheelEvent::DefaultDeltasPerStep;
    m_wheelAngle -= notches * QWheelEvent::DefaultDeltasPerStep;
    for (int i = 0; i < std::abs(notches); ++i) {
        const int before = t->recNo();
        QKeyEvent key(QEvent::KeyPress, notches > 0 ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        // The wheel never adds a record below the last one.
        if (notches < 0 && before == t->recordCount() - 1)
            break;
        keyPressEvent(&key);
        if (t->recNo() == before)
            break;
    }
}

// Every way of opening the cell editor (a key, F2, a double click, a paste) opens it on
// the value in the file: the record is read again first, and the editor opens on its
// row, which moves when another program added or deleted records before it. A key that
// opened the editor goes into it there.
bool TDBGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    TTable *t = table();
    const bool opensEditor = t && t->state() == DataSetState::Browse && trigger != AllEditTriggers &&
                             (trigger & editTriggers()) && (m_model->flags(index) & Qt::ItemIsEditable) &&
                             !m_delegate->openEditor();
    if (!opensEditor)
        return QTableView::edit(index, trigger, event);
    if (m_source && !m_source->autoEdit())
        return false;
    if (index.row() != t->recNo() || !guarded([t] { t->refreshRecord(); }))
        return false;
    const QModelIndex cell = m_model->index(t->recNo(), index.column());
    if (cell != currentIndex()) {
        m_following = true;
        selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
        m_following = false;
    }
    return QTableView::edit(cell, trigger, event);
}

// Typing never jumps to a row whose text begins with the key.
void TDBGrid::keyboardSearch(const QString &)
{}

// Ctrl+V or Shift+Insert on an editable cell opens its editor, on the value in the file,
// and pastes there.
bool TDBGrid::pasteIntoCell(QKeyEvent *event)
{
    if (!event->matches(QKeySequence::Paste) || m_delegate->openEditor() ||
        !(m_model->flags(currentIndex()) & Qt::ItemIsEditable))
        return false;
    if (edit(currentIndex(), EditKeyPressed, event))
        if (auto *line = qobject_cast<QLineEdit *>(m_delegate->openEditor()))
            line->paste();
    return true;
}

void TDBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (m_walks > 0) {
        // Told at the walk's pace (announceWalk): the table view's own focus event on the
        // cell is left out as well.
        QAbstractItemView::currentChanged(current, previous); // NOLINT(bugprone-parent-virtual-call)
    } else {
        // The selected row is announced before the view announces the focus on its cell.
        DBGridAccessible::announceCurrentRow(this, previous.isValid() ? previous.row() : -1,
                                             current.isValid() ? current.row() : -1);
        QTableView::currentChanged(current, previous);
    }
    TTable *t = table();
    if (m_following || !t || !current.isValid() || current.row() == t->recNo())
        return;
    // The current cell was moved by some other way than the grid's own keys and mouse
    // handling (accessibility, code): the table follows, or the grid goes back.
    ExceptionGuard::guard([&] { t->moveTo(current.row()); });
    if (t->recNo() != current.row())
        QMetaObject::invokeMethod(
            this, [this] { followTable(); }, Qt::QueuedConnection);
}

// The table view tells assistive tools of the cells its selection gains and loses; in a
// walk that is part of the change of row told at the walk's pace.
void TDBGrid::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    if (m_walks > 0)
        QAbstractItemView::selectionChanged(selected, deselected); // NOLINT(bugprone-parent-virtual-call)
    else
        QTableView::selectionChanged(selected, deselected);
}

void TDBGrid::beginWalk()
{
    if (m_walks++ > 0)
        return;
    const QModelIndex current = currentIndex();
    m_announcedRow = current.isValid() ? current.row() : -1;
    m_announcedColumn = current.isValid() ? current.column() : -1;
    m_walkPace.start();
}

void TDBGrid::catchUp()
{
    if (!m_behind)
        return;
    m_behind = false;
    syncWithTable(nullptr);
}

void TDBGrid::endWalk()
{
    if (m_walks == 0)
        return;
    // Caught up while still in the walk: the move is told with the walk's end.
    if (m_walks == 1)
        catchUp();
    if (--m_walks > 0)
        return;
    m_walkPace.stop();
    announceWalk();
}

void TDBGrid::announceWalk()
{
    const QModelIndex current = currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    const int column = current.isValid() ? current.column() : -1;
    if (row == m_announcedRow && column == m_announcedColumn)
        return;
    DBGridAccessible::announceCurrentRow(this, m_announcedRow, row);
    DBGridAccessible::announceCurrentCell(this, row, column);
    m_announcedRow = row;
    m_announcedColumn = column;
}
