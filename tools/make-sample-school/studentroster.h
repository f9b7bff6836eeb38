#pragma once

#include <QString>
#include <QVector>

// One row of the student table, with what the generator needs to draw the photo.
struct Student {
    int numMatr = 0; // registration number, the table's key
    QString name;
    QString situacion;
    QString idFoto; // photo identifier, with or without ".jpg"
    QString docIdent;
    QString rh;
    int grado = 0;
    QString grupo;
    // The file in the photos folder that this student's photo is written to; empty when
    // the student shares another student's file, has no identifier, or its file is missing.
    QString photoFile;
    // The identifier names a file that the school is meant to lack.
    bool photoMissing = false;
    // How the face in this student's photo file is drawn.
    bool female = false;
    int portrait = 0;
};

// The students of a generated school, in registration-number (key) order.
//
// Every roster holds the same special students at the same places, for as many of them
// as the roster is long:
//   - the first student (1001) has a photo file, so the program starts with a picture;
//   - 1005 is "PEÑA MUÑOZ MARÍA JOSÉ";
//   - 1008 has an empty photo identifier;
//   - 1010 has the identifier "ana.JPG" and the file "ANA.jpg" (found case-insensitively);
//   - 1013 has the identifier "1013" but no file;
//   - 1021 has a 40-character name, far wider than the name's place on the card.
// Identifiers of every fourth student carry ".jpg" ("1003.jpg"), the others do not.
class StudentRoster {
public:
    // The demonstration school: sixty students in grades 3, 4, 5, 10 and 11, groups "A",
    // "B" and one "A1"; class 5 A holds six students (two pages of cards) and the long
    // name, class 10 A1 five (exactly one page). Each student has a photo file of its own.
    static StudentRoster sample();

    // 'count' students in classes of about forty, spread over grades 1 to 11 with as many
    // groups ("A" ... "Z", "A1" ...) as needed. At most 'distinctPhotos' photo files are
    // written (0: one per student); later students reuse the identifiers of earlier ones.
    static StudentRoster scaled(int count, int distinctPhotos);

    const QVector<Student> &students() const { return m_students; }

    static constexpr int firstNumMatr = 1001;
    static constexpr int maxNameLength = 40;

private:
    struct Seat {
        int grado;
        QString grupo;
    };
    StudentRoster(const QVector<Seat> &seats, int nameLength, int distinctPhotos);
    void addSpecialStudents();
    void assignPhotos(int distinctPhotos);

    QVector<Student> m_students;
};
