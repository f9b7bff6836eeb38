#include "cardfonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace {
const char *const WineFontFolder = "/usr/share/wine/fonts/";
} // namespace

bool registerCardFonts()
{
    static bool registered = false;
    static bool allFound = true;
    if (registered)
        return allFound;
    registered = true;

    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));

    QStringList tahomaFamilies;
    for (const char *file : {"tahoma.ttf", "tahomabd.ttf"}) {
        const int id = QFontDatabase::addApplicationFont(QLatin1String(WineFontFolder) + QLatin1String(file));
        if (id < 0) {
            allFound = false;
            continue;
        }
        tahomaFamilies += QFontDatabase::applicationFontFamilies(id);
    }
    // Should the files name their family differently, the design name still finds them.
    tahomaFamilies.removeDuplicates();
    tahomaFamilies.removeAll(QStringLiteral("Tahoma"));
    if (!tahomaFamilies.isEmpty())
        QFont::insertSubstitutions(QStringLiteral("Tahoma"), tahomaFamilies);
    return allFound;
}
