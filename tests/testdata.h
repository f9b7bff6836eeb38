#pragma once

// The real Paradox tables kept in the source tree, under tests/data/paradox (SOURCES.md there
// says where each came from).

#include <QFile>
#include <QString>
#include <QStringList>

namespace TestData {

inline QString paradoxTable(const QString &file)
{
    return QStringLiteral(TOLVEX_FIXTURES "/paradox/") + file;
}

// Names every file of 'files' that is not there, or is empty when all are. A test checks
// its tables first, so that a tree without them fails naming what is missing rather than
// on the first table that does not open.
inline QString missingParadoxTables(const QStringList &files)
{
    QStringList missing;
    for (const QString &file : files) {
        if (!QFile::exists(paradoxTable(file)))
            missing << paradoxTable(file);
    }
    if (missing.isEmpty())
        return {};
    return QStringLiteral("test data missing: ") + missing.join(QStringLiteral(", "));
}

} // namespace TestData
