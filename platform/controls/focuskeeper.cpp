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
        // The window system may not give the window back its activation by itself. The
        // control is also made the window's own focus control, which Qt gives the focus
        // to when the activation comes.
        w->window()->activateWindow();
        w->setFocus(Qt::OtherFocusReason);
        return;
    }
}
