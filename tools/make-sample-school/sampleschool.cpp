/*
 * Writes a complete sample school under one output folder. It makes a roster (the fixed sample, or
 * a scaled one), creates the folders, then writes the Paradox student table, the photos, crest and
 * signature, and the settings file, in that order, with an optional CSV at the end. Each step
 * replaces what an earlier run left, and any Exception stops the steps after it.
 */
#include "sampleschool.h"

#include "emblempainter.h"
#include "jpegbytes.h"
#include "photoalbum.h"
#include "rostercsv.h"
#include "studentroster.h"

#include "base/codepage.h"
#include "base/exception.h"
#include "db/paradox/paradoxstore.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

void makeFolder(const QString &path)
{
    // mkpath creates any missing parent folders and also succeeds when the folder already exists.
    if (!QDir().mkpath(path))
        throw Exception(u"Cannot create the folder %1"_s.arg(path));
}

// Empty texts are stored as nulls, as the desktop tools store a blank field.
QVariant text(const QString &value)
{
    return value.isEmpty() ? QVariant() : QVariant(value);
}

} // namespace

SampleSchool::SampleSchool(const QString &outDir, Options options)
    : m_outDir(QDir(outDir).absolutePath()), m_options(options)
{}

QString SampleSchool::tablesFolder() const
{
    return m_outDir + "/colegio/tablas"_L1;
}

void SampleSchool::write() const
{
    // A student count of 0 means the sample roster; otherwise the roster is scaled, with the
    // distinctPhotos cap passed only when no photo file size was asked for.
    const StudentRoster roster =
        m_options.students == 0
            ? StudentRoster::sample()
            : StudentRoster::scaled(m_options.students, m_options.photoKb == 0 ? distinctPhotos : 0);
    // Making imagenes also creates the tables folder above it, so both exist before anything is
    // written.
    makeFolder(tablesFolder() + "/imagenes"_L1);
    makeFolder(m_outDir + "/images"_L1);
    writeTable(roster);
    writePictures(roster);
    writeSettings();
    if (!m_options.csvFile.isEmpty())
        RosterCsv::write(m_options.csvFile, roster.students());
}

void SampleSchool::writeTable(const StudentRoster &roster) const
{
    // The registration number comes first: it is the table's one-field primary key.
    const QVector<FieldDef> fields = {
        {u"NumMatr"_s, FieldType::Long, 4},     {u"NEstudiante"_s, FieldType::Alpha, 40},
        {u"Situacion"_s, FieldType::Alpha, 10}, {u"IdFoto"_s, FieldType::Alpha, 30},
        {u"DocIdent"_s, FieldType::Alpha, 15},  {u"NumCarnet"_s, FieldType::Long, 4},
        {u"RH"_s, FieldType::Alpha, 5},         {u"IGrado"_s, FieldType::Short, 2},
        {u"IGrupo"_s, FieldType::Alpha, 5},
    };
    QVector<Record> records;
    records.reserve(roster.students().size());
    for (const Student &s : roster.students()) {
        // The values follow the order of fields; NumCarnet is always left null.
        records.append({s.numMatr, text(s.name), text(s.situacion), text(s.idFoto), text(s.docIdent), QVariant(),
                        text(s.rh), s.grado, text(s.grupo)});
    }
    const QString table = tablesFolder() + "/Estudiantes.DB"_L1;
    // The old table and its index are removed first, so the table is created afresh.
    QFile::remove(table);
    QFile::remove(tablesFolder() + "/Estudiantes.PX"_L1);
    createParadoxTable(table, fields, records, 1, 1252);
}

void SampleSchool::writePictures(const StudentRoster &roster) const
{
    const QString photos = tablesFolder() + "/imagenes"_L1;
    // A file that a former run left for the student meant to lack one must not linger.
    for (const Student &s : roster.students()) {
        if (s.photoMissing)
            QFile::remove(photos + '/'_L1 + s.idFoto + ".jpg"_L1);
    }

    PhotoAlbum(m_options.photoKb).write(photos, roster.students());
    JpegBytes::write(m_outDir + "/images/ESCUDONUEVO.jpg"_L1, JpegBytes::encode(EmblemPainter::crest()));
    // The signature is encoded at quality 95, above encode's default of 90.
    JpegBytes::write(tablesFolder() + "/firmaRectora.jpg"_L1, JpegBytes::encode(EmblemPainter::signature(), 95));
}

void SampleSchool::writeSettings() const
{
    // One [ACTION] section with CRLF line ends, encoded as Windows-1252 so that the accented
    // letters come out as single bytes.
    const QString settings = u"[ACTION]\r\n"
                             "anio=2027\r\n"
                             "fechaVencimiento=dic de 2027\r\n"
                             "colegio=Colegio Nuestra Señora de la Esperanza\r\n"
                             "rector=María Fernanda Gómez Ortiz\r\n"
                             "cargo=Rectora\r\n"
                             "telefono=(604) 321 9876\r\n"
                             "direccion=Carrera 45 # 12-08\r\n"
                             "direccion2=Barrio La Candelaria, Medellín\r\n"
                             "correo=secretaria@nsesperanza.edu.co\r\n"
                             "desplazamientoX=0\r\n"
                             "desplazamientoY=0\r\n"_s;
    const QString path = tablesFolder() + "/tolvex.ini"_L1;
    QFile file(path);
    const QByteArray bytes = CodePage(1252).encode(settings);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw Exception(u"Cannot write %1: %2"_s.arg(path, file.errorString()));
}
