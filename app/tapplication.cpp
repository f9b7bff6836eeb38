#include "tapplication.h"

#include "helpwindow.h"
#include "translations.h"

#include "base/exception.h"
#include "base/exceptionguard.h"
#include "base/operatornotice.h"

#include "cardfonts.h"
#include "controls/focuskeeper.h"
#include "controls/lockwaitnotice.h"

#include <algorithm>

#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QTranslator>

namespace {

// The forms' window font, "MS Sans Serif" 8 pt, is a bitmap font with strikes of 13,
// 16 and 20 pixels: 96, 120 and 144 dots per inch.
constexpr int WindowFontStrikes[] = {13, 16, 20};
constexpr int DesignedTextHeight = 13;

// The height in device pixels the window font's text has on the primary screen.
// A strike of the bitmap font is drawn as it is only on a screen that Qt does not scale
// (device pixel ratio 1) whose resolution asks for one of the strikes' heights; on a
// scaled screen Qt stretches the strike's glyphs into small letters spread apart.
bool windowFontStrikeFits()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return true;
    if (!qFuzzyCompare(screen->devicePixelRatio(), 1.0))
        return false;
    const int pixels = qRound(DesignedTextHeight * screen->logicalDotsPerInchY() / 96.0);
    return std::find(std::begin(WindowFontStrikes), std::end(WindowFontStrikes), pixels) != std::end(WindowFontStrikes);
}

// Where one of its strikes fits, the window font is Wine's bitmap font, which fontconfig
// does not list. Elsewhere the forms get Tahoma in its place, the scalable sans that took
// over its sizes and widths on Windows, so the texts keep their height and fit their
// controls.
void chooseWindowFont()
{
    if (windowFontStrikeFits())
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf"));
    else
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Tahoma"));
}

// Qt's own texts (dialog buttons, the print and file dialogs) and the program's own, in
// the language of the desktop's locale when there is a translation for it; otherwise
// the texts stay as written.
void installTranslations(QCoreApplication &app)
{
    const QLocale locale;
    auto *qt = new QTranslator(&app);
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    if (!programTranslation().isEmpty())
        QCoreApplication::installTranslator(&programTranslation());
}

} // namespace

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv), m_title(titleFromProgramName(QString::fromLocal8Bit(argv[0])))
{
    // The task bar and window managers group the program's windows under this name.
    setApplicationName(m_title);
    setApplicationVersion(QStringLiteral(TOLVEX_VERSION));
    installTranslations(*this);
    chooseWindowFont();
    registerCardFonts();
    HelpWindow::installF1(this);
    ExceptionGuard::setReporter([this](const Exception &failure) { showException(failure); });
    OperatorNotice::setReporter([this](const QString &message) {
        m_pendingNotices.append(message);
        QTimer::singleShot(0, this, [this] { showPendingNotices(); });
    });
    // While the table is locked by another program, the windows stay painted and say so.
    m_lockWaitNotice =
        std::make_unique<LockWaitNotice>(QString::fromUtf8("Esperando a que otro programa libere la tabla\u2026"));
    LockWait::setObserver(m_lockWaitNotice.get());
}

TApplication::~TApplication()
{
    OperatorNotice::setReporter({});
    LockWait::setObserver(nullptr);
}

QString TApplication::titleFromProgramName(const QString &programPath)
{
    QString name = QFileInfo(QString(programPath).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

QString TApplication::withFullStop(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void TApplication::showException(const Exception &failure) const
{
    showPendingNotices();
    const FocusKeeper focus;
    QMessageBox box(QMessageBox::Critical, m_title, withFullStop(failure.message()), QMessageBox::Ok, activeWindow());
    // The message may quote what the operator typed, which is shown as typed.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void TApplication::showNotice(const QString &message) const
{
    const FocusKeeper focus;
    QMessageBox box(QMessageBox::Information, m_title, message, QMessageBox::Ok, activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void TApplication::showPendingNotices() const
{
    while (!m_pendingNotices.isEmpty())
        showNotice(m_pendingNotices.takeFirst());
}
