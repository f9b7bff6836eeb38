#include "lockwaitnotice.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
    case QEvent::Close:
    case QEvent::DragEnter:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

LockWaitNotice::LockWaitNotice(const QString &text, QObject *parent) : QObject(parent), m_text(text)
{}

LockWaitNotice::~LockWaitNotice()
{
    delete m_notice;
}

void LockWaitNotice::waitStarted()
{
    if (m_depth++ > 0)
        return;
    m_cancelled = false;
    m_activeBefore = QApplication::activeWindow();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    qApp->installEventFilter(this);
}

// The windows are painted; the input for them is dropped, and no timer runs, so no
// handler that works on the table starts inside the wait. A wait that begins inside a
// round (a repaint that reads the table) waits without a round of its own.
bool LockWaitNotice::waitRound(qint64 elapsedMs)
{
    if (elapsedMs >= NoticeDelayMs && !m_notice)
        showNotice();
    if (!m_inRound) {
        m_inRound = true;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::X11ExcludeTimers);
        m_inRound = false;
    }
    return m_cancelled;
}

void LockWaitNotice::waitEnded()
{
    if (--m_depth > 0)
        return;
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
    // Gone before the lock message is shown, which must not take the notice as its
    // parent; the window that was active is active again.
    if (m_notice) {
        delete m_notice;
        if (m_activeBefore)
            m_activeBefore->activateWindow();
    }
}

void LockWaitNotice::showNotice()
{
    auto *notice = new QWidget(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint);
    notice->setAttribute(Qt::WA_DeleteOnClose, false);
    notice->setWindowTitle(QApplication::applicationName());
    notice->setAccessibleName(m_text);
    auto *layout = new QVBoxLayout(notice);
    auto *label = new QLabel(m_text, notice);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), notice);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(cancel, &QPushButton::clicked, this, [this] { m_cancelled = true; });
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    notice->setCursor(Qt::ArrowCursor);
    notice->show();
    notice->raise();
    notice->activateWindow();
    cancel->setFocus();
    m_notice = notice;
}

bool LockWaitNotice::isInsideNotice(QObject *object) const
{
    if (!m_notice)
        return false;
    for (QObject *o = object; o; o = o->parent()) {
        if (o == m_notice)
            return true;
    }
    return object == static_cast<QObject *>(m_notice->windowHandle());
}

bool LockWaitNotice::eventFilter(QObject *watched, QEvent *event)
{
    if (!isUserInput(event->type()))
        return false;
    if (isInsideNotice(watched)) {
        // Closing the notice gives the wait up as Cancel does.
        if (event->type() == QEvent::Close && watched == m_notice) {
            m_cancelled = true;
            event->ignore();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::Close)
        event->ignore();
    return true;
}
