/*
 * Defines the database trace category, passing only warnings by default.
 */
#include "dbtrace.h"

Q_LOGGING_CATEGORY(dbTrace, "tolvex.db", QtWarningMsg)
