#include "formactivation.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {
// How long the window system gets to give the focus back after a window closed.
constexpr int focusReturnMs = 100;
} // namespace

FormActivation::FormActivation(QWidget *form) : QObject(form), m_form(form)
{
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &FormActivation::focusWindowChanged);
}

bool FormActivation::isNonModalWindow(const QWindow *window)
{
    const Qt::WindowType type = window->type();
    return window->modality() == Qt::NonModal && (type == Qt::Window || type == Qt::Dialog);
}

void FormActivation::focusWindowChanged(QWindow *now)
{
    if (!now) {
        m_wentAway = true;
        return;
    }
    QWindow *form = m_form->windowHandle();
    if (now == form) {
        // From another of our non-modal windows directly, or after that window closed
        // (the focus may pass through "no window" while it goes). Returning from another
        // program while that window is still open is no activation.
        const bool otherStillOpen = m_lastFocus && m_lastFocus->isVisible();
        const bool fromOther = m_lastWasNonModalOther && (!m_wentAway || !otherStillOpen);
        const bool activation = !m_activatedOnce || fromOther;
        m_activatedOnce = true;
        m_lastFocus = now;
        m_lastWasNonModalOther = false;
        m_wentAway = false;
        if (activation) {
            m_returnPending = false;
            emit activated();
        }
        return;
    }
    m_lastFocus = now;
    m_lastWasNonModalOther = isNonModalWindow(now);
    m_wentAway = false;
}

void FormActivation::otherWindowClosed()
{
    m_returnPending = true;
    QTimer::singleShot(focusReturnMs, this, [this] {
        if (!m_returnPending || !m_form->isVisible())
            return;
        m_returnPending = false;
        // The focus arriving later comes from the form itself: no second activation.
        m_lastFocus = m_form->windowHandle();
        m_lastWasNonModalOther = false;
        m_wentAway = false;
        m_form->activateWindow();
        emit activated();
    });
}
