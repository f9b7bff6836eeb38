#pragma once

#include <QString>
#include <QStringList>

// What an office can run when another program reports the table's index out of date, or
// after a crash: a look at the table, its primary index and its journal that writes
// nothing, and the repair that the next opening of the table would make.
struct TableCheck {
    QStringList lines;  // one finding a line, in the program's language
    bool sound = false; // the table reads, its index agrees with it, and no journal waits
};

// Reads only: whether the table reads, whether its primary index agrees with its blocks
// and whether a journal of an interrupted change waits (and what would become of it).
TableCheck checkParadoxTable(const QString &path);

// Deals with a waiting journal as the next opening would (rolls it back, or sets it aside
// when another program wrote since) and writes the primary index anew when it disagrees
// with the table; then checks the table as checkParadoxTable() does.
TableCheck repairParadoxTable(const QString &path);
