#pragma once

#include <QLoggingCategory>

// The trace of pictures: files refused and why. Off by default (only warnings pass); QT_LOGGING_RULES="tolvex.graphics.info=true"
// turns it on.
Q_DECLARE_LOGGING_CATEGORY(graphicsTrace)
