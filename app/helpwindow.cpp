/*
 * Shows the help guide in one top-level window and lets F1 open it from anywhere once installF1
 * has put a filter on the application. showHelp keeps a single window through a guarded static
 * pointer and builds a new one after the old one was closed and deleted. The window loads a guide
 * from the resources, in Spanish or English by the locale. Its About button opens a rich-text box
 * with the version and the libraries used.
 */
#include "helpwindow.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// Catches F1 before the focused control or a shortcut sees it.
class F1Filter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Both events are handled: ShortcutOverride is accepted so no shortcut claims F1, and the
        // key press that follows opens help.
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only plain F1 counts, with the keypad modifier ignored; events to objects that are not
        // widgets pass on.
        if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier ||
            !watched->isWidgetType())
            return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::ShortcutOverride) {
            // Accepting the override delivers F1 as a key press instead of a shortcut, and
            // returning true keeps it from the watched widget.
            event->accept();
            return true;
        }
        HelpWindow::showHelp();
        return true;
    }
};

} // namespace

// Qt::Window makes it a separate top-level window even when it has a parent.
HelpWindow::HelpWindow(QWidget *parent) : QWidget(parent, Qt::Window), m_browser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("help"));
    setWindowTitle(tr("Tolvex Help"));
    // Links are not handed to the desktop; the browser follows them within the guide.
    m_browser->setOpenExternalLinks(false);
    // Prefixing "qrc" gives a URL such as qrc:/help/guide_en.html, the form the browser reads
    // resources by.
    m_browser->setSource(QUrl(QStringLiteral("qrc") + guideResource()));
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *about = buttons->addButton(tr("About Tolvex"), QDialogButtonBox::ActionRole);
    about->setObjectName(QStringLiteral("about"));
    buttons->addButton(QDialogButtonBox::Close);
    connect(about, &QPushButton::clicked, this, &HelpWindow::showAbout);
    // Close reports rejected, which closes the window, and the WA_DeleteOnClose set by showHelp
    // then deletes it.
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    layout->addWidget(buttons);
    // A page's width of text, on the screen that shows it.
    const QFontMetrics metrics(font());
    QSize size(metrics.horizontalAdvance(QLatin1Char('x')) * 90, metrics.height() * 36);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);
}

QString HelpWindow::guideResource()
{
    // Any language other than Spanish gets the English guide.
    return QLocale().language() == QLocale::Spanish ? QStringLiteral(":/help/guide_es.html")
                                                    : QStringLiteral(":/help/guide_en.html");
}

HelpWindow *HelpWindow::showHelp()
{
    // QPointer turns null when the window is deleted on close, so the next call builds a new one.
    static QPointer<HelpWindow> window;
    if (!window) {
        window = new HelpWindow;
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    // An existing window is also raised and activated, so pressing F1 again brings it to the
    // front.
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void HelpWindow::installF1(QObject *application)
{
    // The filter is a child of the application object, which owns it and keeps it for its
    // lifetime.
    application->installEventFilter(new F1Filter(application));
}

QString HelpWindow::aboutText() const
{
    return tr("<h3>Tolvex %1</h3>"
              "<p>Student identity cards from the school's register.</p>"
              "<p>Licence: the program has no published licence yet; it is for the use of the school "
              "office it was written for. Ask the developers before passing it on.</p>"
              "<p>Libraries: Qt %2, pxlib, libjpeg-turbo, libuemf, CUPS; fonts: Liberation, "
              "Wine's Tahoma and MS Sans Serif.</p>")
        .arg(QStringLiteral(TOLVEX_VERSION), QString::fromLatin1(qVersion()));
}

void HelpWindow::showAbout()
{
    QMessageBox box(QMessageBox::Information, tr("About Tolvex"), aboutText(), QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("aboutBox"));
    box.setTextFormat(Qt::RichText);
    // exec blocks until Ok, with the box modal over the help window.
    box.exec();
}
