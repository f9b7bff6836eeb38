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

    // Only the regular face: Wine's tahomabd.ttf draws hardly thicker strokes than the
    // regular one, so bold Tahoma is the regular face emboldened, which is visibly bold on
    // the screen, the printer and in PDF files alike.
    const int id = QFontDatabase::addApplicationFont(QLatin1String(WineFontFolder) + QLatin1String("tahoma.ttf"));
    if (id < 0) {
        allFound = false;
        return allFound;
    }
    // Should the file name its family differently, the design name still finds it.
    QStringList tahomaFamilies = QFontDatabase::applicationFontFamilies(id);
    tahomaFamilies.removeAll(QStringLiteral("Tahoma"));
    if (!tahomaFamilies.isEmpty())
        QFont::insertSubstitutions(QStringLiteral("Tahoma"), tahomaFamilies);
    return allFound;
}
