/*
 * The translation loads once, on first call, from the :/i18n resources for the current locale.
 */
#include "translations.h"

#include <QLocale>
#include <QTranslator>

QTranslator &programTranslation()
{
    static QTranslator translator;
    static const bool loaded =
        translator.load(QLocale(), QStringLiteral("tolvex"), QStringLiteral("_"), QStringLiteral(":/i18n"));
    Q_UNUSED(loaded);
    return translator;
}
