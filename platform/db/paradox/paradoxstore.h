#pragma once

#include "data/recordstore.h"

#include <QString>
#include <memory>

// Opens a Paradox data file (.DB) for shared reading and writing; a file that cannot be
// written opens read-only. Throws EDatabaseError naming the file when it is missing,
// not a Paradox data file, damaged or encrypted.
std::unique_ptr<RecordStore> openParadoxStore(const QString &path);

// Creates a new Paradox 7 data file with these fields and records, in code page
// 'codePage'. keyFields > 0 makes the first keyFields fields the primary key and writes
// the .PX beside it (records are stored in key order). For tests, benchmarks and the
// sample-school generator; the program itself never creates a table.
void createParadoxTable(const QString &path, const QVector<FieldDef> &fields, const QVector<Record> &records,
                        int keyFields = 0, int codePage = 1252);
