#pragma once

#include "batchexport.h"

class QCoreApplication;

struct CommandLine {
    bool batch = false;           // --export-pdf given
    bool quitWhenShown = false;   // for start-up timing: quit once the window is shown
    BatchExportRequest exportRequest;
};

// A batch run shows no window: before the application object exists, choose the
// window-less platform unless the caller chose one.
void prepareForBatchRun(int argc, char **argv);

// Parses the options; --help and unknown options print and exit as usual.
CommandLine parseCommandLine(const QCoreApplication &app);
