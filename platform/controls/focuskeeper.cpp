#include "focuskeeper.h"

#include <QApplication>

FocusKeeper::FocusKeeper()
{
    for (QWidget *w = QApplication::focusWidget(); w && !w->isWindow(); w = w->parentWidget())
        m_chain << w;
}

FocusKeeper::~FocusKeeper()
{
    for (const QPointer<QWidget> &w : m_chain) {
        if (!w || !w->isVisible() || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus)
            continue;
        if (QWidget *window = w->window(); window != QApplication::activeWindow() && window->isVisible())
            window->activateWindow();
        // The window's own focus control, which Qt gives the focus to when the window
        // is active again, is set as well, for a window system that activates it later.
        w->setFocus(Qt::OtherFocusReason);
        return;
    }
}
