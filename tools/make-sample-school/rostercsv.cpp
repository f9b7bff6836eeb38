/*
 * Formats the roster as CSV text in memory, quoting fields only where needed, and writes it out in
 * one go as UTF-8.
 */
#include "rostercsv.h"

#include "base/exception.h"

#include <QFile>

using namespace Qt::StringLiterals;

QString RosterCsv::field(const QString &value)
{
    const bool needsQuotes = value.contains(u',') || value.contains(u'"') || value.contains(u'\n') ||
                             value.contains(u'\r') || value.startsWith(u' ') || value.endsWith(u' ');
    if (!needsQuotes)
        return value;
    QString quoted = value;
    quoted.replace(u"\""_s, u"\"\""_s);
    return u'"' + quoted + u'"';
}

void RosterCsv::write(const QString &path, const QVector<Student> &students)
{
    // The grade is written as a number and never quoted; the other three columns go through field.
    QString text = u"NEstudiante,DocIdent,IGrado,IGrupo\n"_s;
    for (const Student &s : students) {
        text +=
            field(s.name) + u',' + field(s.docIdent) + u',' + QString::number(s.grado) + u',' + field(s.grupo) + u'\n';
    }
    const QByteArray bytes = text.toUtf8();
    QFile file(path);
    // A short write counts as failure, the same as a failed open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw Exception(u"Cannot write %1: %2"_s.arg(path, file.errorString()));
}
