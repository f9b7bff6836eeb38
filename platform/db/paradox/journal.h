#pragma once

#include "blockeditor.h"

#include <QString>
#include <functional>
#include <vector>

// One file of a change made under the table's write lock: where it is, the descriptor it
// is open on for writing, the bytes to write and the size it ends with.
struct FileChange {
    QString path;
    int fd = -1;
    std::vector<FileWrite> writes;
    qint64 size = 0;
};

// The rollback journal of a table: before a change that touches more than one place of
// the table's files, the bytes it will overwrite or cut off (and the files' sizes before
// and after), with a checksum of every sector it will write, go to a new file beside the
// table, named after it with "-journal" appended, which reaches the disk before the first
// byte of the change is written; it is removed once the change has reached the disk.
//
// A complete journal found later belongs to a writer that stopped half-way. Its bytes are
// put back only when every sector it names still holds either what was there before the
// change or what the change wrote: anything else was written by another program since
// (the old programs that share the table know nothing of the journal), and undoing the
// change would undo that program's work too. Such a journal is set aside under a dated
// name and the table left as it is. An incomplete journal was never followed by a write
// and is dropped. All of it happens under the table's write lock.
namespace journal {

QString pathFor(const QString &tablePath);

// The checksum of a journal's body that its trailer holds (FNV-1a, 32 bits): a journal
// whose body does not match it was cut short or damaged and is not used.
quint32 checksum(const char *data, qsizetype length);

// What is in the journal's place: nothing, a regular file, or something else (a link, a
// folder, a device), which is never read, written or removed.
enum class Presence { None, File, NotAFile };
Presence presence(const QString &tablePath);

// Journals, writes and makes durable 'changes': the journal is a new file, never one
// reached through a link. The writes of all files follow each other before any of them
// is made durable, so that other programs see the files disagree as briefly as the
// writes allow. On a failure puts back what it can and throws EDatabaseError naming
// 'displayName'.
void apply(const QString &tablePath, const std::vector<FileChange> &changes, const QString &displayName);

// What a leftover journal of the table at 'tablePath' calls for, found by reading alone.
// 'indexPath' is the table's primary index (or empty): the journal may be no larger than
// the table, the index and a journal's own header together.
struct Finding {
    enum Kind {
        Nothing,    // no journal
        Incomplete, // cut short before the change began: dropped
        Unchanged,  // the change never reached the files: dropped
        Undo,       // the files hold their old bytes or the change's: they are put back
        Foreign,    // another program wrote where the change did: set aside, nothing undone
        OldFormat,  // a journal of an earlier version, which cannot tell whose bytes the
                    // files hold: undone only when the table does not read whole without
        Refused,    // too large, or not a change that a table's change makes: set aside
        NotAFile,   // a link, a folder or a device in the journal's place: left alone
    };
    Kind kind = Nothing;
    QString detail; // for Refused and Foreign, what was found
};
Finding examine(const QString &tablePath, const QString &indexPath, const QString &displayName);

// Deals with a leftover journal as examine() finds it, under the table's write lock:
// puts back, drops or sets aside. 'tableReadsWhole' tells whether the table can be read
// as it stands, for a journal of the old format. Returns what was found and, for a
// journal set aside, the name it was kept under (keptAs) and the operator's notice.
// Throws EDatabaseError naming 'displayName' when the files cannot be written.
struct Outcome {
    Finding finding;
    QString keptAs;
    QString notice;
};
Outcome recover(const QString &tablePath, const QString &indexPath, const QString &displayName,
                const std::function<bool()> &tableReadsWhole);

} // namespace journal
