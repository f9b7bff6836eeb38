/*
 * Lays out a throwaway school tree in a QTemporaryDir: the tables' folder colegio/tablas with
 * imagenes/ below it, and images/ at the root. Student lists become the Estudiantes.DB Paradox
 * table, whose record values follow studentFields in order, and every picture is a solid-colour
 * JPEG made in memory. All writes except the crest are relative to the tables' folder.
 */
#include "schoolfolder.h"

#include "db/paradox/paradoxstore.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace {

// Encodes the filled image as JPEG at quality 95 straight into a byte array, with no file in
// between.
QByteArray jpegOf(const QColor &colour, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    return bytes;
}

} // namespace

SchoolFolder::SchoolFolder()
{
    // mkpath also creates colegio and colegio/tablas on the way.
    QDir(m_root.path()).mkpath(QStringLiteral("colegio/tablas/imagenes"));
    QDir(m_root.path()).mkpath(QStringLiteral("images"));
}

QString SchoolFolder::tables() const
{
    return m_root.path() + QStringLiteral("/colegio/tablas");
}

QVector<FieldDef> SchoolFolder::studentFields()
{
    // Order matters: writeTable gives each record's values in this same field order.
    return {
        {QStringLiteral("NumMatr"), FieldType::Long, 4},     {QStringLiteral("NEstudiante"), FieldType::Alpha, 40},
        {QStringLiteral("Situacion"), FieldType::Alpha, 10}, {QStringLiteral("IdFoto"), FieldType::Alpha, 30},
        {QStringLiteral("DocIdent"), FieldType::Alpha, 15},  {QStringLiteral("NumCarnet"), FieldType::Long, 4},
        {QStringLiteral("RH"), FieldType::Alpha, 5},         {QStringLiteral("IGrado"), FieldType::Short, 2},
        {QStringLiteral("IGrupo"), FieldType::Alpha, 5},
    };
}

void SchoolFolder::writeTable(const QVector<Student> &students)
{
    QVector<Record> records;
    // Keys run 1, 2, 3 in list order, so the first student gets NumMatr 1.
    int key = 1;
    for (const Student &s : students) {
        // An empty photo id is stored as a null IdFoto, not as empty text; NumCarnet is always
        // null, Situacion always Activo and RH always O+.
        records.append({key++, s.name, QStringLiteral("Activo"), s.photoId.isEmpty() ? QVariant() : QVariant(s.photoId),
                        s.document, QVariant(), QStringLiteral("O+"), s.grade, s.group});
    }
    createParadoxTable(tables() + QStringLiteral("/Estudiantes.DB"), studentFields(), records, 1);
}

void SchoolFolder::writeTable(const QVector<FieldDef> &fields)
{
    createParadoxTable(tables() + QStringLiteral("/Estudiantes.DB"), fields, {}, 0);
}

void SchoolFolder::writePhoto(const QString &fileName, const QColor &colour)
{
    writeFile(QStringLiteral("imagenes/") + fileName, jpegOf(colour, QSize(24, 30)));
}

void SchoolFolder::writeFile(const QString &relativePath, const QByteArray &bytes)
{
    QFile file(tables() + QLatin1Char('/') + relativePath);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

void SchoolFolder::writeCrest()
{
    // The crest lives at the root, two levels above the tables' folder.
    QFile file(m_root.path() + QStringLiteral("/images/ESCUDONUEVO.jpg"));
    file.open(QIODevice::WriteOnly);
    file.write(jpegOf(QColor(0, 0, 128), QSize(40, 38)));
}

void SchoolFolder::writeSignature()
{
    writeFile(QStringLiteral("firmaRectora.jpg"), jpegOf(QColor(20, 20, 90), QSize(160, 41)));
}

void SchoolFolder::writeSettings(const QByteArray &iniBytes)
{
    writeFile(QStringLiteral("tolvex.ini"), iniBytes);
}

void SchoolFolder::writeComplete(const QVector<Student> &students)
{
    writeTable(students);
    writeCrest();
    writeSignature();
}
