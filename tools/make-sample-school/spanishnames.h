#pragma once

#include <QString>

// Student names as a Colombian school register holds them: two surnames and one or two
// given names, in capitals, with the accents and the Ñ of Spanish.
class SpanishNames {
public:
    // The name of the student at 'index', at most 'maxLength' characters long. The same
    // index always gives the same name; 'female' tells which given names it takes.
    static QString name(int index, bool female, int maxLength);
    // Whether the student at 'index' is a girl (about half are).
    static bool isFemale(int index);
};
