#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

// The field types a Paradox 3.x-7.x table can hold.
enum class FieldType {
    Alpha,
    Date,
    Short,
    Long,
    Currency,
    Number,
    Logical,
    Memo,
    Blob,
    FormattedMemo,
    Ole,
    Graphic,
    Time,
    Timestamp,
    Autoinc,
    BCD,
    Bytes
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::Alpha;
    int size = 0; // bytes in the record
};

// One value per field, in field order. An invalid QVariant is a null (empty) value.
// Alpha: QString; Short, Long, Autoinc: int; Number, Currency: double; BCD: QString
// (decimal text); Logical: bool; Date: QDate; Time: QTime; Timestamp: QDateTime;
// Memo, Blob, FormattedMemo, Ole, Graphic, Bytes: QByteArray.
using Record = QVector<QVariant>;
