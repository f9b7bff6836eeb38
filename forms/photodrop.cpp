#include "photodrop.h"

#include "photoimporter.h"
#include "photoplan.h"

#include "base/exception.h"
#include "base/exceptionguard.h"
#include "db/tfield.h"
#include "db/ttable.h"
#include "graphics/camerapicture.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>

PhotoDrop::PhotoDrop(TTable *table, QWidget *photoBox, QObject *parent)
    : QObject(parent), m_table(table), m_photoBox(photoBox)
{
    photoBox->setAcceptDrops(true);
    photoBox->installEventFilter(this);
}

QString PhotoDrop::droppedPicture(const QMimeData *data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().first().isLocalFile())
        return {};
    const QString path = data->urls().first().toLocalFile();
    return QFileInfo(path).isFile() && CameraPicture::isReadable(path) ? path : QString();
}

bool PhotoDrop::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(event);
        const bool takes = m_table->active() && m_table->canModify() && !droppedPicture(drag->mimeData()).isEmpty();
        if (takes)
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop:
        dropped(static_cast<QDropEvent *>(event));
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

void PhotoDrop::dropped(QDropEvent *event)
{
    const QString picture = droppedPicture(event->mimeData());
    if (picture.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    if (m_table->recNo() < 0)
        return;
    ExceptionGuard::guard([&] { takeFor(picture); });
}

void PhotoDrop::takeFor(const QString &picture)
{
    const ClassStudent student{m_table->recNo(), m_table->fieldByName(QStringLiteral("NEstudiante"))->asString(),
                               m_table->fieldByName(QStringLiteral("DocIdent"))->asString(),
                               m_table->fieldByName(QStringLiteral("IdFoto"))->asString()};
    const QString question =
        tr("Make the picture %1 the photo of %2?").arg(QFileInfo(picture).fileName(), student.name);
    if (QMessageBox::question(m_photoBox->window(), tr("New photo"), question) != QMessageBox::Yes)
        return;
    const FolderPicture dropped{picture, {}, QFileInfo(picture).lastModified()};
    const ImportOutcome outcome = PhotoImporter::save(*m_table, PhotoPlan({student}, {dropped}));
    if (!outcome.unreadable.isEmpty())
        throw EInvalidGraphic(outcome.unreadable.first());
    // The photo box shows the new file, whose IdFoto may not have changed.
    m_table->refresh();
}
