#pragma once

#include <QLoggingCategory>

// The trace of profile files: keys that took their default, and why. Off by default (only warnings pass); QT_LOGGING_RULES="tolvex.inifiles.info=true"
// turns it on.
Q_DECLARE_LOGGING_CATEGORY(inifilesTrace)
