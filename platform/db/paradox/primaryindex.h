#pragma once

#include "tablesnapshot.h"

#include <QByteArray>
#include <QString>

// The primary index (.PX) of a keyed table: one entry per data block, holding the key of
// the block's first record, the block's number and its record count; when one index
// block cannot hold them all, upper levels index the index blocks in the same way, up to
// one root block.
namespace primaryindex {

// The index file for the data file whose blocks and records 'data' holds. 'previous' is
// the old index file (or empty): its change counters are carried forward, so other
// programs see that the index changed.
QByteArray build(const TableSnapshot &data, const QByteArray &previous, const QString &indexFileName);

// Where the index file 'index' (its bytes) disagrees with the data blocks of 'data', as
// a sentence; empty when it lists every block of the chain, in order, with the key of
// its first record and its record count, and every level above counts what it covers.
// The index's own layout (how its blocks are numbered or filled) may be any other
// program's.
QString disagreement(const TableSnapshot &data, const QByteArray &index);

} // namespace primaryindex
