/*
 * Lists the table rows whose student photo cannot be shown, each with a reason, and writes such a
 * list as semicolon-separated text. find looks up five columns by field name and passes each row's
 * IdFoto to problemOf. problemOf checks for an empty identifier, then a missing file, then a
 * failed decode, and returns the first reason found. Rows with no reason are skipped, and csv
 * writes a title line plus one csvField-quoted line per entry.
 */
#include "missingphotos.h"

#include "photonames.h"

#include "main.h"

#include "base/exception.h"
#include "base/winpath.h"
#include "db/tfield.h"
#include "db/ttable.h"
#include "graphics/tpicture.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// The photo box is this size at most; decoding for it is what showing the photo does.
const QSize photoBox(105, 105);

// Uses the same context that the QT_TRANSLATE_NOOP marks below give, so the marked texts are found
// among the translations.
QString translated(const char *text)
{
    return QCoreApplication::translate("MissingPhotos", text);
}

// The photo file as the operator finds it from the tables' folder.
QString shownPath(QString path)
{
    // Backslashes become slashes and a leading ./ is cut, so .\imagenes\a.jpg gives
    // imagenes/a.jpg.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path.startsWith(QLatin1String("./")) ? path.mid(2) : path;
}

// Why the photo of this identifier cannot be shown; empty when it can.
QString problemOf(const QString &photoId)
{
    if (photoId.isEmpty())
        return translated(QT_TRANSLATE_NOOP("MissingPhotos", "IdFoto is empty"));
    const QString path = PhotoNames::pathOf(photoId);
    // A directory of that name also counts as a missing file, since isFile is false for it.
    if (!QFileInfo(resolveWindowsPath(path)).isFile())
        return translated(QT_TRANSLATE_NOOP("MissingPhotos", "the file %1 is missing")).arg(shownPath(path));
    try {
        TPicture picture;
        picture.loadFromFile(path);
        // A file that loads yet decodes to a null image at the photo box size is unusable too. An
        // Exception while loading or decoding becomes the reason, with its message.
        if (picture.image(photoBox).isNull())
            return translated(QT_TRANSLATE_NOOP("MissingPhotos", "the picture in %1 holds no image"))
                .arg(shownPath(path));
    } catch (const Exception &failure) {
        return translated(QT_TRANSLATE_NOOP("MissingPhotos", "the picture in %1 cannot be loaded: %2"))
            .arg(shownPath(path), failure.message());
    }
    return {};
}

QString csvField(const QString &text)
{
    // Text is quoted only when it holds the separator, a quote or a line break; inner quotes are
    // doubled, so a"b becomes "a""b".
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QList<MissingPhoto> MissingPhotos::find(const TTable &table)
{
    const auto fieldOf = [&table](const char *name) { return table.fieldByName(QString::fromLatin1(name))->index(); };
    const int name = fieldOf("NEstudiante");
    const int document = fieldOf("DocIdent");
    const int grade = fieldOf("IGrado");
    const int group = fieldOf("IGrupo");
    const int photo = fieldOf("IdFoto");
    QList<MissingPhoto> students;
    // Rows are checked in order, so the list follows the view, and each entry keeps its row index.
    for (int row = 0; row < table.recordCount(); ++row) {
        const QString photoId = table.displayText(row, photo);
        const QString reason = problemOf(photoId);
        if (reason.isEmpty())
            continue;
        students.append({row, table.displayText(row, name), table.displayText(row, document),
                         table.displayText(row, grade), table.displayText(row, group), photoId, reason});
    }
    return students;
}

QString MissingPhotos::csv(const QList<MissingPhoto> &students)
{
    // An empty list still gives the title line, and every line, the last one included, ends in a
    // line break.
    QString text = QStringLiteral("NEstudiante;DocIdent;IGrado;IGrupo;IdFoto;motivo\n");
    for (const MissingPhoto &s : students) {
        const QStringList fields{s.name, s.document, s.grade, s.group, s.photoId, s.reason};
        QStringList written;
        for (const QString &field : fields)
            written.append(csvField(field));
        text += written.join(QLatin1Char(';')) + QLatin1Char('\n');
    }
    return text;
}
