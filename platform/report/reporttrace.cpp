/*
 * Defines the report engine's trace category, which passes only warnings unless logging rules
 * enable more.
 */
#include "reporttrace.h"

Q_LOGGING_CATEGORY(reportTrace, "tolvex.report", QtWarningMsg)
