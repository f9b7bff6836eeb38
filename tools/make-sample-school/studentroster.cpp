#include "studentroster.h"

#include "mix.h"
#include "spanishnames.h"

#include <QStringList>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Places of the special students (indexes into the roster, registration number - 1001).
constexpr int penaIndex = 4;
constexpr int emptyPhotoIndex = 7;
constexpr int upperCaseFileIndex = 9;
constexpr int missingPhotoIndex = 12;
constexpr int longNameIndex = 20;

// Names in the demonstration school stay short enough for the card, except the long one.
constexpr int sampleNameLength = 30;

// Blood groups, about as often as they occur in Colombia.
const QStringList &bloodGroups()
{
    static const QStringList list = {u"O+"_s, u"O+"_s, u"O+"_s, u"O+"_s, u"O+"_s,  u"A+"_s, u"A+"_s,
                                     u"A+"_s, u"B+"_s, u"O-"_s, u"A-"_s, u"AB+"_s, u"B-"_s};
    return list;
}

QString groupName(int number)
{
    const QChar letter(u'A' + number % 26);
    const int round = number / 26;
    return round == 0 ? QString(letter) : letter + QString::number(round);
}

// A shuffle that is the same on every platform (std::shuffle is not).
template<typename T>
void shuffle(QVector<T> &items, std::uint64_t purpose)
{
    for (qsizetype i = items.size() - 1; i > 0; --i) {
        const auto j = qsizetype(mix(std::uint64_t(i), purpose) % std::uint64_t(i + 1));
        std::swap(items[i], items[j]);
    }
}

} // namespace

StudentRoster::StudentRoster(const QVector<Seat> &seats, int nameLength, int distinctPhotos)
{
    m_students.reserve(seats.size());
    for (int i = 0; i < seats.size(); ++i) {
        Student s;
        s.numMatr = firstNumMatr + i;
        s.female = SpanishNames::isFemale(i);
        s.name = SpanishNames::name(i, s.female, nameLength);
        // One student in thirteen has left the school; never the first one.
        s.situacion = i % 13 == 11 ? u"Retirado"_s : u"Activo"_s;
        s.docIdent = QString::number(1000000000LL + qint64(i) * 17 + qint64(mix(std::uint64_t(i), 8) % 17));
        s.rh = bloodGroups().at(int(mix(std::uint64_t(i), 9) % std::uint64_t(bloodGroups().size())));
        s.grado = seats.at(i).grado;
        s.grupo = seats.at(i).grupo;
        s.portrait = i;
        m_students.append(std::move(s));
    }
    addSpecialStudents();
    assignPhotos(distinctPhotos);
}

StudentRoster StudentRoster::sample()
{
    const struct {
        int grado;
        const char *grupo;
        int size;
    } classes[] = {{3, "A", 8}, {3, "B", 7},  {4, "A", 9},   {5, "A", 6},
                   {5, "B", 8}, {10, "A", 9}, {10, "A1", 5}, {11, "A", 8}};
    QVector<Seat> seats;
    for (const auto &c : classes) {
        for (int n = 0; n < c.size; ++n)
            seats.append({c.grado, QString::fromLatin1(c.grupo)});
    }
    // Registration numbers are given as students enrol, so the classes interleave in key
    // order; the long name is moved into class 5 A.
    shuffle(seats, 10);
    for (int i = 0; i < seats.size(); ++i) {
        if (seats.at(i).grado == 5 && seats.at(i).grupo == "A"_L1) {
            std::swap(seats[i], seats[longNameIndex]);
            break;
        }
    }
    return StudentRoster(seats, sampleNameLength, 0);
}

StudentRoster StudentRoster::scaled(int count, int distinctPhotos)
{
    const int classes = qMax(1, (count + 20) / 40);
    QVector<Seat> seats;
    seats.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int c = i % classes;
        seats.append({1 + c % 11, groupName(c / 11)});
    }
    return StudentRoster(seats, maxNameLength, distinctPhotos);
}

void StudentRoster::addSpecialStudents()
{
    const auto at = [this](int index) -> Student * { return index < m_students.size() ? &m_students[index] : nullptr; };
    if (Student *s = at(penaIndex)) {
        s->name = u"PEÑA MUÑOZ MARÍA JOSÉ"_s;
        s->female = true;
    }
    if (Student *s = at(upperCaseFileIndex)) {
        s->name = u"RESTREPO ÁLVAREZ ANA LUCÍA"_s;
        s->female = true;
    }
    if (Student *s = at(longNameIndex)) {
        s->name = u"BOHÓRQUEZ CASTAÑEDA MARÍA DE LOS ÁNGELES"_s;
        s->female = true;
    }
}

void StudentRoster::assignPhotos(int distinctPhotos)
{
    QStringList written; // identifiers (without ".jpg") that have a photo file
    for (int i = 0; i < m_students.size(); ++i) {
        Student &s = m_students[i];
        const bool withSuffix = i % 4 == 2;
        if (i == emptyPhotoIndex)
            continue;
        if (i == upperCaseFileIndex) {
            s.idFoto = u"ana.JPG"_s;
            s.photoFile = u"ANA.jpg"_s;
            continue;
        }
        if (i == missingPhotoIndex) {
            s.idFoto = QString::number(s.numMatr);
            s.photoMissing = true;
            continue;
        }
        QString id;
        if (distinctPhotos == 0 || written.size() < distinctPhotos) {
            id = QString::number(s.numMatr);
            s.photoFile = id + ".jpg"_L1;
            written.append(id);
        } else {
            // Shares the file of an earlier student, and so that student's face.
            id = written.at(int(mix(std::uint64_t(i), 11) % std::uint64_t(written.size())));
        }
        s.idFoto = withSuffix ? id + ".jpg"_L1 : id;
    }
}
