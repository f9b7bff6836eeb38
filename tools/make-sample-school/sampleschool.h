#pragma once

#include <QString>

class StudentRoster;

// A complete school folder for the card program:
//   OUTDIR/colegio/tablas/Estudiantes.DB (+ .PX)   the student table
//   OUTDIR/colegio/tablas/imagenes/                the students' photos
//   OUTDIR/colegio/tablas/firmaRectora.jpg         the principal's signature
//   OUTDIR/colegio/tablas/tolvex.ini               the card settings (Windows-1252)
//   OUTDIR/images/ESCUDONUEVO.jpg                  the crest, two folders above the tables
class SampleSchool {
public:
    struct Options {
        int students = 0; // 0: the sixty-student demonstration school
        int photoKb = 0;  // 0: plain portraits, a few hundred files at most
        QString csvFile;  // also write the roster as CSV there, when not empty
    };

    SampleSchool(const QString &outDir, Options options);

    // The folder the program is started in.
    QString tablesFolder() const;

    // Writes everything, replacing what a former run wrote. Throws Exception.
    void write() const;

    // Photo files written at most for a large school without a file size.
    static constexpr int distinctPhotos = 300;

private:
    void writeTable(const StudentRoster &roster) const;
    void writePictures(const StudentRoster &roster) const;
    void writeSettings() const;

    QString m_outDir;
    Options m_options;
};
