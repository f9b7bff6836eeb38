#pragma once

#include "memorystore.h"

#include "db/ttable.h"

#include <QStringList>

// A small student-like table in memory: name, grade, group, photo id, card number.
struct TableFixture {
    static QVector<FieldDef> fields()
    {
        return MemoryStore::parseFields({QStringLiteral("NEstudiante:A30"), QStringLiteral("IGrado:L"),
                                         QStringLiteral("IGrupo:A5"), QStringLiteral("IdFoto:A20"),
                                         QStringLiteral("NumCarnet:L")});
    }
    static Record row(const QString &name, int grade, const QVariant &group, const QString &photo = {})
    {
        return Record{name, grade, group, photo.isEmpty() ? QVariant() : QVariant(photo), QVariant()};
    }
    // Opens 'table' on the rows and returns the store it now owns.
    static MemoryStore *open(TTable &table, const QVector<Record> &rows)
    {
        auto store = std::make_unique<MemoryStore>(fields(), rows);
        MemoryStore *raw = store.get();
        table.setObjectName(QStringLiteral("TblEstudiantes"));
        table.open(std::move(store));
        return raw;
    }
    static QVector<Record> threeStudents()
    {
        return {row(QStringLiteral("Bea"), 5, QStringLiteral("A"), QStringLiteral("b.jpg")),
                row(QStringLiteral("Ana"), 5, QStringLiteral("B"), QStringLiteral("a.jpg")),
                row(QStringLiteral("Cid"), 6, QStringLiteral("A"), QStringLiteral("c.jpg"))};
    }
    // The names in the view, first to last, walking the table.
    static QStringList names(TTable &table)
    {
        QStringList result;
        for (table.first(); !table.eof(); table.next())
            result << table.fieldText(QStringLiteral("NEstudiante"));
        return result;
    }
};
