/*
 * Defines the trace category; only warnings pass by default.
 */
#include "graphicstrace.h"

Q_LOGGING_CATEGORY(graphicsTrace, "tolvex.graphics", QtWarningMsg)
