#pragma once

#include <QObject>
#include <QTextStream>

class BoxCloser;

// Watches a program run from inside its process: prints every error box (title, icon,
// text, buttons) and presses its OK button, and prints when the main window is shown.
// Lets a test start the real start-up sequence in a child process and read what the
// operator would have seen.
class StartupProbe : public QObject {
    Q_OBJECT
public:
    explicit StartupProbe(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTextStream m_out;
    BoxCloser *m_closer;
    bool m_mainShown = false;
};
