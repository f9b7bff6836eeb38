/*
 * Builds repeatable student names from a student index by picking each name part from fixed static
 * lists with pick, giving each part its own purpose number so the parts come from separate mix
 * calls. name joins two surnames with one or two given names, taken from the female or male list
 * as the caller chooses, then cuts the result to maxLength. isFemale reads a single bit of mix for
 * the same index.
 */
#include "spanishnames.h"

#include "mix.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

const QStringList &surnames()
{
    // Built once on first use and returned by reference, so the reference that pick returns stays
    // valid after the call.
    static const QStringList list = {
        u"GARCÍA"_s,   u"RODRÍGUEZ"_s, u"MARTÍNEZ"_s, u"LÓPEZ"_s,   u"GONZÁLEZ"_s, u"HERNÁNDEZ"_s, u"PÉREZ"_s,
        u"SÁNCHEZ"_s,  u"RAMÍREZ"_s,   u"TORRES"_s,   u"FLÓREZ"_s,  u"DÍAZ"_s,     u"GÓMEZ"_s,     u"MUÑOZ"_s,
        u"PEÑA"_s,     u"ROJAS"_s,     u"MORENO"_s,   u"JIMÉNEZ"_s, u"VARGAS"_s,   u"CASTRO"_s,    u"ORTIZ"_s,
        u"RUIZ"_s,     u"SUÁREZ"_s,    u"CASTAÑO"_s,  u"ZÚÑIGA"_s,  u"OSPINA"_s,   u"ARIAS"_s,     u"BERNAL"_s,
        u"CÁRDENAS"_s, u"QUIÑONES"_s,  u"IBÁÑEZ"_s,   u"NÚÑEZ"_s,   u"MEJÍA"_s,    u"ÁLVAREZ"_s,   u"RINCÓN"_s,
        u"CHAPARRO"_s, u"PATIÑO"_s,    u"BEDOYA"_s,   u"LONDOÑO"_s, u"ACUÑA"_s,
    };
    return list;
}

const QStringList &femaleNames()
{
    static const QStringList list = {
        u"MARÍA"_s,   u"ANA"_s,    u"LUCÍA"_s,   u"SOFÍA"_s,   u"VALENTINA"_s, u"ISABELLA"_s, u"CAMILA"_s,
        u"DANIELA"_s, u"SARA"_s,   u"MARIANA"_s, u"JULIANA"_s, u"NATALIA"_s,   u"ÁNGELA"_s,   u"MÓNICA"_s,
        u"INÉS"_s,    u"SALOMÉ"_s, u"XIMENA"_s,  u"LAURA"_s,   u"PAULA"_s,     u"VERÓNICA"_s,
    };
    return list;
}

const QStringList &maleNames()
{
    static const QStringList list = {
        u"JOSÉ"_s,  u"JUAN"_s,   u"ANDRÉS"_s, u"SEBASTIÁN"_s, u"NICOLÁS"_s, u"SANTIAGO"_s, u"MATÍAS"_s,
        u"TOMÁS"_s, u"JESÚS"_s,  u"DAVID"_s,  u"MIGUEL"_s,    u"ÁNGEL"_s,   u"JULIÁN"_s,   u"RAMÓN"_s,
        u"IVÁN"_s,  u"MARTÍN"_s, u"SIMÓN"_s,  u"ESTEBAN"_s,   u"FELIPE"_s,  u"CRISTIÁN"_s,
    };
    return list;
}

// The list must not be empty, or the modulo divides by zero. Purposes in use are 1 for sex, 2 and
// 3 for surnames, 4 and 5 for given names, and 6 for the second-name choice; reusing one on the
// same list would make both parts always equal.
const QString &pick(const QStringList &list, int index, int purpose)
{
    return list.at(int(mix(std::uint64_t(index), std::uint64_t(purpose)) % std::uint64_t(list.size())));
}

} // namespace

bool SpanishNames::isFemale(int index)
{
    // The low bit of mix with purpose 1 decides the sex.
    return (mix(std::uint64_t(index), 1) & 1) != 0;
}

QString SpanishNames::name(int index, bool female, int maxLength)
{
    const QStringList &given = female ? femaleNames() : maleNames();
    const QString &first = pick(given, index, 4);
    QString second = pick(given, index, 5);
    const QString surnamesPart = pick(surnames(), index, 2) + QLatin1Char(' ') + pick(surnames(), index, 3);

    // About two students in three carry a second given name, when there is room for it.
    QString full = surnamesPart + QLatin1Char(' ') + first;
    // When both given-name picks land on the same name, the student keeps one given name.
    const bool twoGiven = mix(std::uint64_t(index), 6) % 3 != 0 && second != first;
    // With maxLength 30, a 26-character surnames-and-first part takes a 3-character second name
    // (26 + 1 + 3 = 30), but a 27-character part does not.
    if (twoGiven && full.size() + 1 + second.size() <= maxLength)
        full += QLatin1Char(' ') + second;
    // This cuts only when the surnames and first name alone are longer than maxLength, because the
    // second name is added only when it fits whole.
    return full.left(maxLength);
}
