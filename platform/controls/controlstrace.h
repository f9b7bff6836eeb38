#pragma once

#include <QLoggingCategory>

// The trace of the controls: what a print job asked of the printer. Off by default (only warnings pass); QT_LOGGING_RULES="tolvex.controls.info=true"
// turns it on.
Q_DECLARE_LOGGING_CATEGORY(controlsTrace)
