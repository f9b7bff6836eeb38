/*
 * Passes only warnings and above unless logging rules enable more.
 */
#include "inifilestrace.h"

Q_LOGGING_CATEGORY(inifilesTrace, "tolvex.inifiles", QtWarningMsg)
