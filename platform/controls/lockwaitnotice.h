#pragma once

#include "base/lockwait.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// Keeps the program's windows painted while it waits for another program's lock: a wait
// cursor at once and, after half a second, a small notice with the given text and a
// Cancel button that gives the wait up. No other input reaches the windows meanwhile.
class LockWaitNotice : public QObject, public LockWaitObserver {
    Q_OBJECT
public:
    static constexpr int NoticeDelayMs = 500;

    explicit LockWaitNotice(const QString &text, QObject *parent = nullptr);
    ~LockWaitNotice() override;

    void waitStarted() override;
    bool waitRound(qint64 elapsedMs) override;
    void waitEnded() override;

    // The notice window while it is shown (for tests and assistive tools).
    QWidget *notice() const { return m_notice; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showNotice();
    bool isInsideNotice(QObject *object) const;

    QString m_text;
    QPointer<QWidget> m_notice;
    QPointer<QWidget> m_activeBefore; // the active window when the wait began
    int m_depth = 0;
    bool m_inRound = false;
    bool m_cancelled = false;
};
