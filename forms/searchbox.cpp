/*
 * Lets the user find a student in the table's current view without touching its filter. The
 * constructor wires typing in the line edit to a search, and the event filter turns Escape, Enter
 * and F3 into closing or stepping searches. search() asks the RecordFinder for a row of the view
 * and moves the table there; on no match, sayNotInView() names the classes of the store rows that
 * hold the text. setStatus() is the only place the status label changes, and each change resizes
 * the box and emits resized() so the owner can place it again.
 */
#include "searchbox.h"

#include "base/exceptionguard.h"
#include "db/recordfinder.h"
#include "db/tfield.h"
#include "db/ttable.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// The fields a student is found by, and those that name the class.
const QStringList searchedFields{QStringLiteral("NEstudiante"), QStringLiteral("DocIdent")};
const char *const gradeField = "IGrado";
const char *const groupField = "IGrupo";
// No more classes than these are named; the rest are an ellipsis.
constexpr int namedClasses = 5;

} // namespace

SearchBox::SearchBox(TTable *table, QWidget *parent)
    : QFrame(parent), m_table(table), m_finder(new RecordFinder(table, searchedFields, this)),
      m_edit(new QLineEdit(this)), m_status(new QLabel(this))
{
    setObjectName(QStringLiteral("searchBox"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(4);
    auto *label = new QLabel(QStringLiteral("Buscar:"), this);
    label->setBuddy(m_edit);
    m_edit->setObjectName(QStringLiteral("searchText"));
    m_edit->setAccessibleName(QStringLiteral("Buscar"));
    m_edit->setMinimumWidth(160);
    m_edit->installEventFilter(this);
    m_status->setObjectName(QStringLiteral("searchStatus"));
    m_status->hide();
    layout->addWidget(label);
    layout->addWidget(m_edit);
    layout->addWidget(m_status);
    // Typing searches from the current row itself, so a current record that still matches the
    // longer text stays current; only Enter and F3 start from the next row.
    connect(m_edit, &QLineEdit::textEdited, this, [this] { search(m_table->recNo(), +1); });
    hide();
}

void SearchBox::open()
{
    QWidget *focus = QApplication::focusWidget();
    // A widget inside the box is not kept, so reopening the box while it has the focus does not
    // make close() hand the focus back to the box.
    if (focus && !isAncestorOf(focus))
        m_returnFocus = focus;
    show();
    raise();
    adjustSize();
    emit resized();
    m_edit->setFocus(Qt::ShortcutFocusReason);
    m_edit->selectAll();
}

void SearchBox::close()
{
    hide();
    // The QPointer is null when that widget was destroyed meanwhile, and the focus is then left
    // where it is.
    if (m_returnFocus)
        m_returnFocus->setFocus(Qt::OtherFocusReason);
}

QString SearchBox::status() const
{
    return m_status->text();
}

bool SearchBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_edit || event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // The keypad modifier is masked off so that the exact comparison with ShiftModifier below does
    // not depend on where the key sits.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    switch (key->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        search(m_table->recNo() + 1, +1);
        return true;
    case Qt::Key_F3:
        if (modifiers == Qt::ShiftModifier)
            search(m_table->recNo() - 1, -1);
        else
            search(m_table->recNo() + 1, +1);
        return true;
    default:
        return QFrame::eventFilter(watched, event);
    }
}

void SearchBox::search(int from, int direction)
{
    const QString text = m_edit->text();
    // Text that folds to nothing is no search: the status is cleared and the current record stays.
    if (RecordFinder::folded(text).isEmpty()) {
        setStatus(QString());
        return;
    }
    const int row = m_finder->findInView(text, from, direction);
    if (row < 0) {
        sayNotInView(text);
        return;
    }
    setStatus(QString());
    // A failure of what follows the record (its photo) is reported as a move in the
    // grid reports it.
    ExceptionGuard::guard([&] { m_table->moveTo(row); });
}

void SearchBox::sayNotInView(const QString &text)
{
    QStringList classes;
    const TField *grade = m_table->findField(QString::fromLatin1(gradeField));
    const TField *group = m_table->findField(QString::fromLatin1(groupField));
    bool more = false;
    for (const int row : m_finder->storeRowsHolding(text)) {
        // Without both fields no class can be named, so the status falls back to "Not in the
        // register" even when store rows hold the text.
        if (!grade || !group)
            break;
        const QString name = m_table->storeDisplayText(row, grade->index()) + QLatin1Char(' ') +
                             m_table->storeDisplayText(row, group->index());
        // A repeated class is skipped before the limit check, so rows from five classes alone
        // never add the ellipsis; a sixth distinct class sets 'more' and ends the loop.
        if (classes.contains(name))
            continue;
        if (classes.size() == namedClasses) {
            more = true;
            break;
        }
        classes.append(name);
    }
    if (classes.isEmpty())
        setStatus(tr("Not in the register"));
    else
        setStatus(tr("Not in this class; it is in %1")
                      .arg(classes.join(QStringLiteral(", ")) + (more ? QStringLiteral("…") : QString())));
}

void SearchBox::setStatus(const QString &text)
{
    // Unchanged text skips the resize and the signal, since typing repeats the same status on
    // every key.
    if (text == m_status->text())
        return;
    m_status->setText(text);
    m_status->setVisible(!text.isEmpty());
    // The status also becomes the edit's accessible description, so assistive tools report a
    // failed search.
    m_edit->setAccessibleDescription(text);
    adjustSize();
    emit resized();
}
