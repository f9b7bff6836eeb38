#pragma once

#include "blockeditor.h"

#include <QString>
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
// the table's files, the bytes it will overwrite (and the files' sizes) go to a file
// beside the table, named after it with "-journal" appended, which reaches the disk
// before the first byte of the change is written; it is removed once the change has
// reached the disk. A complete journal found later belongs to a writer that stopped
// half-way: putting its bytes back gives the table as it was before the change. An
// incomplete one was never followed by a write and is dropped. All of it happens under
// the table's write lock.
namespace journal {

QString pathFor(const QString &tablePath);
bool exists(const QString &tablePath);

// Journals, writes and makes durable 'changes'; on a failure puts back what it can and
// throws EDatabaseError naming 'displayName'.
void apply(const QString &tablePath, const std::vector<FileChange> &changes, const QString &displayName);

// Puts back the bytes of a complete journal and removes it, or removes an incomplete
// one. Throws EDatabaseError naming 'displayName' when the files cannot be written.
void rollBack(const QString &tablePath, const QString &displayName);

} // namespace journal
