#pragma once

#include <QLoggingCategory>

// The trace of the report engine: which card layout was read, layouts refused. Off by default (only warnings pass); QT_LOGGING_RULES="tolvex.report.info=true"
// turns it on.
Q_DECLARE_LOGGING_CATEGORY(reportTrace)
