#pragma once

class QTranslator;

// The program's own translation for the desktop's locale, loaded once for the whole
// process: the command line reads it before the application object exists, and the
// application object installs it. Empty when the locale has none.
QTranslator &programTranslation();
