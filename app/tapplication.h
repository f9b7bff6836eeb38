#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>

#include <memory>

class Exception;
class LockWaitNotice;

// The application object: its title, taken from the program file's name, the error box
// in which every failure that leaves a handler, or start-up, is shown, and the notice box
// for what the layers below tell the operator (shown once the message loop runs, so that
// a notice found while the main window is being created appears over it).
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int &argc, char **argv);
    ~TApplication() override;

    QString title() const { return m_title; }

    // The program file's name without its folder and without everything from its first
    // full stop on, every letter after the first in lower case ("TOLVEX.EXE" -> "Tolvex").
    static QString titleFromProgramName(const QString &programPath);
    // The message with a full stop added when its last character's code is greater than
    // that of the full stop.
    static QString withFullStop(const QString &message);

    // The error box: error icon, one OK button, the application's title.
    void showException(const Exception &failure) const;
    // The notice box: information icon, one OK button, the application's title.
    void showNotice(const QString &message) const;
    // The notices told since the message loop last ran, each in its box; the error box
    // shows them first, so that a start-up that fails still tells them.
    void showPendingNotices() const;

private:
    QString m_title;
    std::unique_ptr<LockWaitNotice> m_lockWaitNotice;
    mutable QStringList m_pendingNotices;
};
