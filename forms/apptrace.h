#pragma once

#include <QLoggingCategory>

// The trace of the program's own: its forms, start-up and batch export. Off by default (only warnings pass); QT_LOGGING_RULES="tolvex.app.info=true"
// turns it on.
Q_DECLARE_LOGGING_CATEGORY(appTrace)
