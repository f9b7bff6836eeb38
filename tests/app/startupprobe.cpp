/*
 * Filters every event of the application and writes to standard output, flushed at once so a
 * parent process reads each line as it comes: SHOWN on the first Show of a TFrmMain, and a BOX
 * line, fields split by '|' and buttons by commas, for each box the closer closes.
 */
#include "startupprobe.h"

#include "boxcloser.h"

#include "main.h"

#include <QApplication>
#include <QEvent>

StartupProbe::StartupProbe(QObject *parent) : QObject(parent), m_out(stdout), m_closer(new BoxCloser(this))
{
    qApp->installEventFilter(this);
    connect(m_closer, &BoxCloser::closed, this, [this](const BoxCloser::Box &box) {
        m_out << "BOX|" << box.title << '|' << box.icon << '|' << box.text << '|' << box.buttons.join(QLatin1Char(','))
              << '\n'
              << Qt::flush;
    });
}

bool StartupProbe::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && !m_mainShown && qobject_cast<TFrmMain *>(watched)) {
        m_mainShown = true;
        m_out << "SHOWN\n" << Qt::flush;
    }
    // The event is never swallowed; the base filter's answer passes it on.
    return QObject::eventFilter(watched, event);
}
