#pragma once

#include <QWidget>

class QTextBrowser;

// "Ayuda de Tolvex": the guide bundled with the program, in Spanish under a Spanish
// desktop and in English otherwise, with "Acerca de Tolvex" (version, licence, libraries).
// One window for the whole program; F1 in any of its windows brings it up.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Shows the program's help window, making it the first time.
    static HelpWindow *showHelp();
    // F1 anywhere in the application opens the help; a shortcut that changes nothing on
    // screen by itself.
    static void installF1(QObject *application);
    // The guide's resource for the desktop's language.
    static QString guideResource();

    void showAbout();
    QString aboutText() const;

private:
    QTextBrowser *m_browser;
};
