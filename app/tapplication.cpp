#include "tapplication.h"

#include "base/exception.h"
#include "base/exceptionguard.h"

#include "cardfonts.h"
#include "controls/focuskeeper.h"
#include "controls/lockwaitnotice.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QMessageBox>

namespace {

// The window font of the forms, from Wine's fonts, which fontconfig does not list.
// Without it the forms fall back to the system's sans-serif font.
void registerWindowFont()
{
    QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf"));
}

} // namespace

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv),
      m_title(titleFromProgramName(QString::fromLocal8Bit(argv[0])))
{
    // The task bar and window managers group the program's windows under this name.
    setApplicationName(m_title);
    registerWindowFont();
    registerCardFonts();
    ExceptionGuard::setReporter([this](const Exception &failure) { showException(failure); });
    // While the table is locked by another program, the windows stay painted and say so.
    m_lockWaitNotice = std::make_unique<LockWaitNotice>(
        QString::fromUtf8("Esperando a que otro programa libere la tabla\u2026"));
    LockWait::setObserver(m_lockWaitNotice.get());
}

TApplication::~TApplication()
{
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
    const FocusKeeper focus;
    QMessageBox box(QMessageBox::Critical, m_title, withFullStop(failure.message()), QMessageBox::Ok,
                    activeWindow());
    // The message may quote what the operator typed, which is shown as typed.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
