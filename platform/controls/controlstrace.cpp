/*
 * Defines the controls' trace category, where only warnings pass unless the rules enable more.
 */
#include "controlstrace.h"

Q_LOGGING_CATEGORY(controlsTrace, "tolvex.controls", QtWarningMsg)
