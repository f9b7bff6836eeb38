#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

// What one photo import changed, kept beside the files it set aside so that the import
// can be undone. File names are relative to the photo folder, with '/'.
struct ImportRecord {
    struct Entry {
        QString file;      // the photo written
        QString kept;      // where the file it replaced went; empty when there was none
        QString student;   // NEstudiante
        QString document;  // DocIdent
        QString oldId;     // IdFoto before the import
        QString newId;     // IdFoto after it
        QByteArray sha256; // of the photo written, to tell it from a later one
    };

    QDateTime when;
    QVector<Entry> entries;

    QByteArray toJson() const;
    // Throws Exception when the bytes are not such a record.
    static ImportRecord fromJson(const QByteArray &json);

    // The record's file name in the folder of kept photos.
    static QString fileName();
};
