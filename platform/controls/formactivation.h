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

signals:
    void activated();

private:
    void focusWindowChanged(QWindow *now);
    static bool isNonModalWindow(const QWindow *window);

    QWidget *m_form;
    QPointer<QWindow> m_lastFocus;   // the last of our windows that had the focus
    bool m_lastWasNonModalOther = false;
    bool m_wentAway = false;         // the focus left the program since m_lastFocus had it
    bool m_activatedOnce = false;
};
