/*
 * Turns one picture file, dropped on the grid's window or on the photo box, into a student's
 * photo. The constructor enables drops on both widgets and filters their events. eventFilter
 * accepts a drag only while takes agrees for the row that rowAt finds under the cursor. A drop
 * goes to dropped, which checks again and hands the row and file to takeFor, which moves the
 * cursor, asks the operator and saves through PhotoImporter with a one-student plan.
 */
#include "photodrop.h"

#include "photoimporter.h"
#include "photoplan.h"

#include "base/exception.h"
#include "base/exceptionguard.h"
#include "controls/dbgrid.h"
#include "db/tfield.h"
#include "db/ttable.h"
#include "graphics/camerapicture.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>

PhotoDrop::PhotoDrop(TTable *table, TDBGrid *grid, QWidget *photoBox, QObject *parent)
    : QObject(parent), m_table(table), m_grid(grid), m_photoBox(photoBox), m_window(grid->window())
{
    for (QWidget *target : {m_photoBox, m_window}) {
        target->setAcceptDrops(true);
        target->installEventFilter(this);
    }
}

QString PhotoDrop::droppedPicture(const QMimeData *data)
{
    // Exactly one local URL is needed, so two files dropped at once give an empty result.
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().first().isLocalFile())
        return {};
    const QString path = data->urls().first().toLocalFile();
    return QFileInfo(path).isFile() && CameraPicture::isReadable(path) ? path : QString();
}

int PhotoDrop::rowAt(const QObject *target, const QPoint &at) const
{
    if (target == m_photoBox)
        return m_table->recNo();
    const QWidget *viewport = m_grid->viewport();
    // Events on the window carry window coordinates, so the point is mapped into the grid
    // viewport. A point on the grid's empty area gives an invalid index and so row -1.
    const QPoint inViewport = viewport->mapFrom(m_window, at);
    if (!m_grid->isVisible() || !viewport->rect().contains(inViewport))
        return -1;
    return m_grid->indexAt(inViewport).row();
}

bool PhotoDrop::takes(const QDropEvent *event, int row) const
{
    return row >= 0 && m_table->active() && m_table->canModify() && !droppedPicture(event->mimeData()).isEmpty();
}

bool PhotoDrop::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(event);
        if (takes(drag, rowAt(watched, drag->position().toPoint())))
            drag->acceptProposedAction();
        else
            drag->ignore();
        // Drag events are consumed here so the watched widget does not also handle them.
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        dropped(drop, rowAt(watched, drop->position().toPoint()));
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

void PhotoDrop::dropped(QDropEvent *event, int row)
{
    // Checked again because the table may have changed since the last drag move.
    if (!takes(event, row)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const QString picture = droppedPicture(event->mimeData());
    ExceptionGuard::guard([&] { takeFor(row, picture); });
}

void PhotoDrop::takeFor(int row, const QString &picture)
{
    if (row != m_table->recNo())
        m_table->moveTo(row);
    const ClassStudent student{m_table->recNo(), m_table->fieldByName(QStringLiteral("NEstudiante"))->asString(),
                               m_table->fieldByName(QStringLiteral("DocIdent"))->asString(),
                               m_table->fieldByName(QStringLiteral("IdFoto"))->asString()};
    const QString question =
        tr("Make the picture %1 the photo of %2?").arg(QFileInfo(picture).fileName(), student.name);
    // Any answer but Yes returns with no photo written, though the cursor stays on the dropped-on
    // student.
    if (QMessageBox::question(m_window, tr("New photo"), question) != QMessageBox::Yes)
        return;
    const FolderPicture dropped{picture, {}, QFileInfo(picture).lastModified()};
    const ImportOutcome outcome = PhotoImporter::save(*m_table, PhotoPlan({student}, {dropped}));
    // save skips a picture it cannot read and only lists the message; here that message is thrown
    // as EInvalidGraphic instead of ending quietly.
    if (!outcome.unreadable.isEmpty())
        throw EInvalidGraphic(outcome.unreadable.first());
    // The photo box shows the new file, whose IdFoto may not have changed.
    m_table->refresh();
}
