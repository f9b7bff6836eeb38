#pragma once

#include "tableheader.h"

#include <QByteArray>
#include <QString>

// The primary index (.PX) of a keyed table: one entry per data block, holding the key of
// the block's first record, the block's number and its record count; when one index
// block cannot hold them all, upper levels index the index blocks in the same way, up to
// one root block.
namespace primaryindex {

// The index file for 'table' whose records 'records' are packed densely in blocks, as
// TableSnapshot::image() writes them. 'previous' is the old index file (or empty): its
// change counters are carried forward, so other programs see that the index changed.
QByteArray build(const TableHeader &table, const QByteArray &records, const QByteArray &previous,
                 const QString &indexFileName);

} // namespace primaryindex
