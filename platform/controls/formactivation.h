#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

// Tells when a window is activated the way the Windows forms of the time were: when it
// first receives the focus after being shown, and each time the focus comes to it from
// another non-modal window of the same program (closed or still open). Coming back from
// another program, from the task bar, or from a message box or modal dialog is no
// activation. Qt raises its own activation in all of these cases, so the focus changes of
// the whole application are followed here.
class FormActivation : public QObject {
    Q_OBJECT
public:
    explicit FormActivation(QWidget *form);

    // Another non-modal window of the program has just closed. The focus should come
    // back to the form; when no window system brings it (none, or a slow one), the form
    // takes it itself, and is activated once either way.
    void otherWindowClosed();

signals:
    void activated();

private:
    void focusWindowChanged(QWindow *now);
    static bool isNonModalWindow(const QWindow *window);

    QWidget *m_form;
    QPointer<QWindow> m_lastFocus; // the last of our windows that had the focus
    bool m_lastWasNonModalOther = false;
    bool m_wentAway = false; // the focus left the program since m_lastFocus had it
    bool m_activatedOnce = false;
    bool m_returnPending = false; // an other window closed; the form is not active yet
};
