/*
 * Checks a Paradox table for the operator and repairs what can be repaired. The check holds a read
 * lock while it examines any leftover journal and reads the table whole. It then compares a keyed
 * table's primary index with the table and reports the journal finding as one line. A table is
 * sound only when it reads, its index agrees (or none is needed) and no journal waits. The repair
 * rewrites a stale index and then runs the check again, listing what it did before the check's
 * lines.
 */
#include "tablecheck.h"

#include "base/exception.h"
#include "base/filedescriptor.h"
#include "companionfile.h"
#include "journal.h"
#include "paradoxformat.h"
#include "paradoxtable.h"
#include "primaryindex.h"
#include "tablelock.h"
#include "tablesnapshot.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Incomplete and Unchanged share one line, since the change reached the table in neither case.
// NotAFile with a detail means a journal that cannot be used; without a detail, something else
// stands in the journal's place.
QString journalLine(const journal::Finding &finding, const QString &journalPath)
{
    using journal::Finding;
    switch (finding.kind) {
    case Finding::Nothing:
        return QCoreApplication::translate("TableCheck", "No journal of an interrupted change waits.");
    case Finding::Incomplete:
    case Finding::Unchanged:
        return QCoreApplication::translate(
                   "TableCheck", "The journal '%1' waits; its change never reached the table, and --repair removes it.")
            .arg(journalPath);
    case Finding::Undo:
        return QCoreApplication::translate(
                   "TableCheck", "The journal '%1' of an interrupted change waits; --repair undoes the change.")
            .arg(journalPath);
    case Finding::Foreign:
        return QCoreApplication::translate(
                   "TableCheck",
                   "The journal '%1' of an interrupted change waits, but another program has changed the table since "
                   "(%2); --repair leaves the table as it is and keeps the journal under another name.")
            .arg(journalPath, finding.detail);
    case Finding::OldFormat:
        return QCoreApplication::translate(
                   "TableCheck",
                   "The journal '%1' of an interrupted change, written by an earlier version, waits; --repair undoes "
                   "it only if the table does not read whole without it.")
            .arg(journalPath);
    case Finding::Refused:
        return QCoreApplication::translate(
                   "TableCheck",
                   "'%1' waits, but it does not describe a change of the table (%2); --repair keeps it under another "
                   "name without using it.")
            .arg(journalPath, finding.detail);
    case Finding::NotAFile:
        return finding.detail.isEmpty()
                   ? QCoreApplication::translate(
                         "TableCheck",
                         "'%1' is in the place of the table's journal and is not a regular file; remove it before "
                         "the table is written.")
                         .arg(journalPath)
                   : QCoreApplication::translate("TableCheck", "The journal '%1' waits, but it cannot be used: %2.")
                         .arg(journalPath, finding.detail);
    }
    // Reached only for a kind outside those listed, which gives an empty line.
    return {};
}

// The index's finding for the table read from 'tableFd'; false when it disagrees.
bool checkIndex(const TableSnapshot &table, const QString &tablePath, QStringList *lines)
{
    if (!table.header.keyed())
        return true;
    const QString indexPath = companionfile::find(tablePath, QStringLiteral("PX"));
    if (indexPath.isEmpty()) {
        lines->append(
            QCoreApplication::translate("TableCheck", "The table is keyed but has no primary index (.PX) beside it."));
        return false;
    }
    if (const QString why = companionfile::refusal(indexPath, QFileInfo(tablePath).absolutePath()); !why.isEmpty()) {
        lines->append(QCoreApplication::translate("TableCheck", "The primary index cannot be used: %1.").arg(why));
        return false;
    }
    // O_NONBLOCK keeps the open from waiting when a FIFO stands at the index's path.
    const FileDescriptor fd(::open(QFile::encodeName(indexPath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    // This is the largest index build can write: a 0x800-byte header and 0xFFFF blocks. A larger
    // file is reported without being read into memory.
    const qint64 largest = 0x800 + qint64(0xFFFF) * table.header.blockSize();
    QString wrong;
    if (!fd || fstat(fd.get(), &status) != 0) {
        wrong = QString::fromLocal8Bit(strerror(errno));
    } else if (status.st_size > largest) {
        wrong = QCoreApplication::translate("TableCheck", "it is larger than any index of the table");
    } else {
        QByteArray bytes(status.st_size, Qt::Uninitialized);
        // A read error becomes the finding, just as a disagreement does.
        try {
            fileio::readAt(fd.get(), 0, bytes.data(), bytes.size(), indexPath);
            wrong = primaryindex::disagreement(table, bytes);
        } catch (const Exception &e) {
            wrong = e.message();
        }
    }
    if (wrong.isEmpty()) {
        lines->append(
            QCoreApplication::translate("TableCheck", "The primary index '%1' agrees with the table.").arg(indexPath));
        return true;
    }
    lines->append(
        QCoreApplication::translate(
            "TableCheck", "The primary index '%1' does not agree with the table: %2; --repair writes it anew.")
            .arg(indexPath, wrong));
    return false;
}

} // namespace

TableCheck checkParadoxTable(const QString &path)
{
    TableCheck check;
    const QFileInfo info(path);
    // canonicalFilePath is empty for a path that does not resolve, and the absolute path stands in
    // for it.
    const QString tablePath = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    bool sound = true;
    try {
        // The lock is held across examining the journal and reading the table, so no writer
        // changes the table between them.
        const TableLock lock(tablePath, TableLock::Read, path);
        const journal::Finding finding =
            journal::examine(tablePath, companionfile::find(tablePath, QStringLiteral("PX")), path);
        const TableSnapshot table = TableSnapshot::read(lock.fd(), path);
        check.lines.append(
            QCoreApplication::translate("TableCheck", "The table '%1' reads whole: %2 records in %3 blocks.")
                .arg(path)
                .arg(table.rowCount())
                .arg(table.blocks.size()));
        // checkIndex comes before '&& sound', so it runs and adds its line even after an earlier
        // problem.
        sound = checkIndex(table, tablePath, &check.lines) && sound;
        check.lines.append(journalLine(finding, journal::pathFor(tablePath)));
        sound = finding.kind == journal::Finding::Nothing && sound;
    } catch (const Exception &e) {
        // A failure to lock or read ends the check with that message alone, so no index or journal
        // line follows.
        check.lines.append(e.message());
        sound = false;
    }
    check.sound = sound;
    return check;
}

TableCheck repairParadoxTable(const QString &path)
{
    QStringList done;
    try {
        ParadoxTable table(path, path);
        // A table that cannot be written here is left untouched.
        if (table.isReadOnly())
            done.append(QCoreApplication::translate("TableCheck",
                                                    "The table '%1' cannot be written here; nothing was repaired.")
                            .arg(path));
        else if (table.rebuildStaleIndex())
            done.append(
                QCoreApplication::translate("TableCheck", "The primary index '%1' was written anew from the table.")
                    .arg(table.indexFile()));
    } catch (const Exception &e) {
        done.append(e.message());
    }
    // The check runs after the table object is gone, on the files as the repair left them.
    TableCheck check = checkParadoxTable(path);
    check.lines = done + check.lines;
    return check;
}
