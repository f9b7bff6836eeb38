/*
 * Writes imported student photos into the photo folder so that a failure leaves files and table as
 * they were, and undoes the last import on request. save decodes and cuts each planned picture,
 * and choosePaths picks a file and IdFoto for each. Every JPEG is then written to a temporary
 * file, existing files move to the kept folder, temporaries are renamed into place, changed
 * IdFotos are written and the import record is saved last. Changes logs every file step so a throw
 * can reverse them after the IdFotos are restored. undoLast reads that record, restores the
 * IdFotos, then removes or sets aside the written files and puts the kept ones back.
 */
#include "photoimporter.h"

#include "importrecord.h"
#include "photonames.h"

#include "base/exception.h"
#include "base/winpath.h"
#include "db/tfield.h"
#include "db/ttable.h"
#include "graphics/camerapicture.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

namespace {

// Absolute, so that the record of the import names files relative to the folder.
QString photoFolderPath()
{
    return QFileInfo(resolveWindowsPath(PhotoNames::folder())).absoluteFilePath();
}

// A photo to be written for one student.
struct Photo {
    // Points into the plan's student list, so the plan must outlive these photos.
    const ClassStudent *student = nullptr;
    QByteArray jpeg;
    QString photoId; // the IdFoto it is found by
    QString path;    // where it is written
    QString temporary;
    QString kept; // where the file it replaces went
};

// Everything the import changed so far, undone in reverse order.
class Changes {
public:
    // A created step has an empty source, which undo reads as a file to remove.
    void renamed(const QString &from, const QString &to) { m_steps.append({from, to}); }
    void created(const QString &path) { m_steps.append({QString(), path}); }
    void undo()
    {
        // Reverse order matters here. After a path moved to kept and the temporary moved to that
        // path, undo first moves the path back to the temporary, then kept back to the path.
        for (auto step = m_steps.crbegin(); step != m_steps.crend(); ++step) {
            if (step->first.isEmpty())
                QFile::remove(step->second);
            else
                QFile::rename(step->second, step->first);
        }
        m_steps.clear();
    }

private:
    QVector<std::pair<QString, QString>> m_steps;
};

QString failedWrite(const QString &path, const QString &reason)
{
    return QCoreApplication::translate("PhotoImporter", "Cannot write %1: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

void rename(Changes &changes, const QString &from, const QString &to)
{
    QFile file(from);
    // The step is logged only after the rename succeeded, so undo never moves back a file that was
    // not moved.
    if (!file.rename(to))
        throw Exception(failedWrite(to, file.errorString()));
    changes.renamed(from, to);
}

void writeTemporary(Changes &changes, const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(failedWrite(path, file.errorString()));
    // Logged right after opening, so a write that fails later still has its partial file removed
    // by undo.
    changes.created(path);
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw Exception(failedWrite(path, file.errorString()));
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw Exception(failedWrite(path, file.errorString()));
}

// A name in 'folder' for a photo set aside: its name with the date, and a number
// when that is taken.
QString keptPath(const QDir &folder, const QString &fileName)
{
    const QFileInfo info(fileName);
    // For ab.jpg this gives ab D.jpg, with D today's ISO date, then ab D (2).jpg and so on while
    // the name exists. completeBaseName keeps all but the last suffix, so a.b.jpg keeps a.b.
    const QString base = info.completeBaseName() + QLatin1Char(' ') + QDate::currentDate().toString(Qt::ISODate);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString candidate = base + suffix;
    for (int n = 2; QFileInfo::exists(folder.filePath(candidate)); ++n)
        candidate = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
    return folder.filePath(candidate);
}

QString fieldText(const TTable &table, const char *field)
{
    return table.fieldByName(QLatin1String(field))->asString();
}

// Gives the student on 'row' of the view the IdFoto 'id', checking that the row still
// holds that student.
void writePhotoId(TTable &table, int row, const QString &name, const QString &document, const QString &id)
{
    table.moveTo(row);
    table.edit();
    // The check follows moveTo and edit, so a row that moved or now holds another student cancels
    // the edit and nothing is written.
    if (table.recNo() != row || fieldText(table, "NEstudiante") != name || fieldText(table, "DocIdent") != document) {
        table.cancel();
        throw EDatabaseError(QCoreApplication::translate(
            "PhotoImporter", "Another program changed the class while the photos were imported; "
                             "nothing was written. Open the import again"));
    }
    try {
        table.fieldByName(QStringLiteral("IdFoto"))->setAsString(id);
        table.post();
    } catch (...) {
        table.cancel();
        throw;
    }
}

QString relativeTo(const QDir &folder, const QString &path)
{
    // An empty path stays empty, so a photo that replaced nothing records no kept file.
    return path.isEmpty() ? QString() : folder.relativeFilePath(path);
}

// The IdFoto each photo is found by, and where it goes: the student's own where a JPEG
// written there is found by it and no other photo of this import goes there, otherwise
// a new one that names no file of the folder and no photo of the class.
void choosePaths(QVector<Photo> &photos, const PhotoPlan &plan, const QDir &folder, int idLength)
{
    QSet<QString> taken;
    // Names are compared in lower case. Every entry of the folder, hidden and system ones
    // included, counts as taken, and so does every IdFoto file of the class.
    for (const QString &entry : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System))
        taken.insert(entry.toLower());
    for (const ClassStudent &student : plan.students()) {
        if (!student.photoId.isEmpty())
            taken.insert(PhotoNames::fileOf(student.photoId).toLower());
    }
    QSet<QString> used;
    for (Photo &photo : photos) {
        QString id = photo.student->photoId;
        // A student keeps their own IdFoto only when holdsJpeg accepts it and no earlier photo of
        // this import uses its file. Of two students sharing one IdFoto, the second gets a new
        // one.
        if (id.isEmpty() || !PhotoNames::holdsJpeg(id) || used.contains(PhotoNames::fileOf(id).toLower())) {
            // The new identifier is built from the document and the IdFoto field size, and any
            // candidate whose file is taken or used is refused.
            id = PhotoNames::newPhotoId(photo.student->document, idLength, [&](const QString &candidate) {
                const QString file = PhotoNames::fileOf(candidate).toLower();
                return taken.contains(file) || used.contains(file);
            });
        }
        used.insert(PhotoNames::fileOf(id).toLower());
        photo.photoId = id;
        photo.path = QFileInfo(resolveWindowsPath(PhotoNames::folder() + PhotoNames::fileOf(id))).absoluteFilePath();
    }
}

QVector<Photo> processPictures(const PhotoPlan &plan, ImportOutcome &outcome)
{
    QVector<Photo> photos;
    for (int s = 0; s < plan.students().size(); ++s) {
        // A negative index means the student has no picture in the plan.
        const int picture = plan.pictureOf(s);
        if (picture < 0)
            continue;
        const PhotoPlan::Edit edit = plan.edit(picture);
        try {
            // The picture is read upright, turned by the edit's quarter turns, cut to its frame
            // and encoded as JPEG. An unreadable one adds its message to the outcome and that
            // student gets no photo; any other exception leaves save.
            const QImage upright =
                CameraPicture::turned(CameraPicture::readUpright(plan.pictures()[picture].path), edit.quarterTurns);
            photos.append(
                {&plan.students()[s], CameraPicture::toJpeg(CameraPicture::cut(upright, edit.frame)), {}, {}, {}, {}});
        } catch (const EInvalidGraphic &failure) {
            outcome.unreadable << failure.message();
        }
    }
    return photos;
}

void makeFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        throw Exception(failedWrite(path, QCoreApplication::translate("PhotoImporter", "the folder cannot be made")));
}

void writeRecord(Changes &changes, const QDir &keptFolder, const ImportRecord &record)
{
    const QString path = keptFolder.filePath(ImportRecord::fileName());
    const QString temporary = path + QStringLiteral(".tmp");
    writeTemporary(changes, temporary, record.toJson());
    const QString previous = path + QStringLiteral(".old");
    // The old copy is removed first, since renaming onto an existing file fails. Each step is
    // logged, so a failure brings back the previous record.
    QFile::remove(previous);
    if (QFileInfo::exists(path))
        rename(changes, path, previous);
    rename(changes, temporary, path);
}

} // namespace

namespace PhotoImporter {

QString keptFolderName()
{
    return QStringLiteral("anteriores");
}

ImportOutcome save(TTable &table, const PhotoPlan &plan)
{
    ImportOutcome outcome;
    QVector<Photo> photos = processPictures(plan, outcome);
    // With nothing readable, no folder is made and no record is written; only the unreadable
    // messages return.
    if (photos.isEmpty())
        return outcome;

    makeFolder(photoFolderPath());
    const QDir folder(photoFolderPath());
    const QDir keptFolder(folder.filePath(keptFolderName()));
    choosePaths(photos, plan, folder, table.fieldByName(QStringLiteral("IdFoto"))->size());

    Changes changes;
    QVector<const Photo *> idsWritten;
    ImportRecord record;
    record.when = QDateTime::currentDateTime();
    try {
        // First every new photo beside its place, so that a full disk stops the import
        // before any file was replaced.
        for (int i = 0; i < photos.size(); ++i) {
            Photo &photo = photos[i];
            const QFileInfo target(photo.path);
            makeFolder(target.absolutePath());
            // The index keeps two photos in one folder from sharing a temporary name.
            photo.temporary = target.dir().filePath(QStringLiteral(".tolvex-import-%1.tmp").arg(i));
            writeTemporary(changes, photo.temporary, photo.jpeg);
        }
        makeFolder(keptFolder.path());
        for (Photo &photo : photos) {
            // Only now are existing files touched: each file at a target moves into the kept
            // folder before the temporary is renamed onto its place.
            if (QFileInfo::exists(photo.path)) {
                photo.kept = keptPath(keptFolder, QFileInfo(photo.path).fileName());
                rename(changes, photo.path, photo.kept);
            }
            rename(changes, photo.temporary, photo.path);
            // The SHA-256 of the written bytes lets undoLast tell whether the file was replaced
            // since the import.
            record.entries.append({relativeTo(folder, photo.path), relativeTo(folder, photo.kept), photo.student->name,
                                   photo.student->document, photo.student->photoId, photo.photoId,
                                   QCryptographicHash::hash(photo.jpeg, QCryptographicHash::Sha256)});
        }
        for (const Photo &photo : photos) {
            // Unchanged identifiers are not written, so they never enter idsWritten and are not
            // restored.
            if (photo.photoId == photo.student->photoId)
                continue;
            writePhotoId(table, photo.student->row, photo.student->name, photo.student->document, photo.photoId);
            idsWritten.append(&photo);
        }
        // The record is written last, so it exists only when every file and IdFoto step succeeded.
        writeRecord(changes, keptFolder, record);
    } catch (...) {
        // IdFotos are put back newest first, with their own failures ignored so the original
        // exception is rethrown; the file steps are undone after that.
        for (auto photo = idsWritten.crbegin(); photo != idsWritten.crend(); ++photo) {
            try {
                writePhotoId(table, (*photo)->student->row, (*photo)->student->name, (*photo)->student->document,
                             (*photo)->student->photoId);
            } catch (const Exception &) {
                // The first failure is the one reported.
            }
        }
        changes.undo();
        throw;
    }
    // The previous record copy is removed only once the new record is in place.
    QFile::remove(keptFolder.filePath(ImportRecord::fileName() + QStringLiteral(".old")));
    outcome.saved = int(photos.size());
    return outcome;
}

bool canUndo()
{
    return QFileInfo::exists(
        QDir(photoFolderPath()).filePath(keptFolderName() + QLatin1Char('/') + ImportRecord::fileName()));
}

void undoLast(TTable &table)
{
    const QDir folder(photoFolderPath());
    const QDir keptFolder(folder.filePath(keptFolderName()));
    QFile file(keptFolder.filePath(ImportRecord::fileName()));
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QCoreApplication::translate("PhotoImporter", "There is no photo import to undo"));
    const ImportRecord record = ImportRecord::fromJson(file.readAll());
    file.close();

    // The register first: when it cannot be written, nothing has changed.
    const bool wasFiltered = table.filtered();
    table.setFiltered(false);
    QVector<std::pair<int, const ImportRecord::Entry *>> reverted;
    try {
        // One walk of the table: each record is compared with the students still to be
        // put back.
        QVector<const ImportRecord::Entry *> pending;
        for (const ImportRecord::Entry &entry : record.entries) {
            if (entry.oldId != entry.newId)
                pending.append(&entry);
        }
        // Each matched entry leaves pending, so it changes one row only, and the walk ends as soon
        // as none are left.
        for (table.first(); !table.eof() && !pending.isEmpty(); table.next()) {
            const QString name = fieldText(table, "NEstudiante");
            const QString document = fieldText(table, "DocIdent");
            const QString id = fieldText(table, "IdFoto");
            for (auto entry = pending.begin(); entry != pending.end(); ++entry) {
                if ((*entry)->student != name || (*entry)->document != document || (*entry)->newId != id)
                    continue;
                writePhotoId(table, table.recNo(), name, document, (*entry)->oldId);
                reverted.append({table.recNo(), *entry});
                pending.erase(entry);
                break;
            }
        }
    } catch (...) {
        // On failure, the rows already reverted get their new IdFotos back, so the table matches
        // the files still in place.
        for (const auto &[row, entry] : reverted) {
            try {
                writePhotoId(table, row, entry->student, entry->document, entry->newId);
            } catch (const Exception &) {
                // The first failure is the one reported.
            }
        }
        table.setFiltered(wasFiltered);
        throw;
    }
    table.setFiltered(wasFiltered);

    QStringList notPutBack;
    for (auto entry = record.entries.crbegin(); entry != record.entries.crend(); ++entry) {
        const QString path = folder.filePath(entry->file);
        QFile written(path);
        if (written.open(QIODevice::ReadOnly)) {
            // A written file unchanged since the import is removed; one whose bytes differ is
            // moved into the kept folder instead of being deleted.
            const bool ours = QCryptographicHash::hash(written.readAll(), QCryptographicHash::Sha256) == entry->sha256;
            written.close();
            if (ours)
                QFile::remove(path);
            else
                QFile::rename(path, keptPath(keptFolder, QFileInfo(path).fileName()));
        }
        // The kept file is renamed back even when the written file could not be opened, and each
        // one that fails to come back is listed.
        if (!entry->kept.isEmpty() && !QFile::rename(folder.filePath(entry->kept), path))
            notPutBack << QDir::toNativeSeparators(entry->kept);
    }
    // The record stays while a photo is still set aside, so that undoing again puts it back.
    if (!notPutBack.isEmpty())
        throw Exception(
            QCoreApplication::translate("PhotoImporter", "These photos could not be put back and are still kept: %1")
                .arg(notPutBack.join(QStringLiteral(", "))));
    QFile::remove(keptFolder.filePath(ImportRecord::fileName()));
}

} // namespace PhotoImporter
