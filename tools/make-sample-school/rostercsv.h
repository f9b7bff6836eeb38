#pragma once

#include "studentroster.h"

#include <QString>

// The roster as a comma-separated file for label and mail-merge programs: a first line
// of column names "NEstudiante,DocIdent,IGrado,IGrupo", then one line per student in
// roster order, UTF-8, each line ended by a line feed.
class RosterCsv {
public:
    // Writes the file, replacing it. Throws Exception naming the file.
    static void write(const QString &path, const QVector<Student> &students);

    // One field as CSV needs it: quoted when it holds a comma, a quote, a line break or
    // a space at either end, with every quote inside doubled.
    static QString field(const QString &value);
};
