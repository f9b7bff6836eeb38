#pragma once

#include <QLoggingCategory>

// The trace of the Paradox storage: journals rolled back or set aside, waits on another program's lock, companion files refused. Off by default (only warnings pass); QT_LOGGING_RULES="tolvex.db.info=true"
// turns it on.
Q_DECLARE_LOGGING_CATEGORY(dbTrace)
