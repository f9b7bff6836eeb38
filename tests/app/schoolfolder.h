#pragma once

#include "data/fielddef.h"

#include <QColor>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

// A school folder made for one test: the tables' folder two levels below a root that
// holds images/ESCUDONUEVO.jpg, with Estudiantes.DB, the signature, the settings file and
// the photos in imagenes/.
struct Student {
    QString name;
    int grade = 0;
    QString group;
    QString photoId; // IdFoto
    QString document = QStringLiteral("1000");
};

class SchoolFolder {
public:
    SchoolFolder();

    QString root() const { return m_root.path(); }
    QString tables() const; // the folder the program runs in

    void writeTable(const QVector<Student> &students);
    // A table with the given fields and no records (for a table that lacks a field).
    void writeTable(const QVector<FieldDef> &fields);
    // A photo in imagenes/: a solid colour JPEG, or any bytes.
    void writePhoto(const QString &fileName, const QColor &colour);
    void writeFile(const QString &relativePath, const QByteArray &bytes);
    void writeCrest();
    void writeSignature();
    void writeSettings(const QByteArray &iniBytes);
    // Table, crest and signature: a folder the program starts in.
    void writeComplete(const QVector<Student> &students);

    static QVector<FieldDef> studentFields();

private:
    QTemporaryDir m_root;
};
