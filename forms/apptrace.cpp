/*
 * Declares the storage of the appTrace logging category, named "tolvex.app".
 */
#include "apptrace.h"

Q_LOGGING_CATEGORY(appTrace, "tolvex.app", QtWarningMsg)
