#pragma once

#include "startfolder.h"

#include <functional>

class QSettings;
class TApplication;
struct CommandLine;

// Creates the two forms in their fixed order, shows the main window and runs the message
// loop until it closes. A failure on the way is shown in the error box and ends the
// program. 'whenShown' runs once the main window is up. Returns the process's exit code, 0.
int runProgram(TApplication &app, bool quitWhenShown, const std::function<void()> &whenShown = {});

// The window run of a command line, once the application object exists: enters the
// folder the command line names; with --choose-folder the tables' folder is settled next
// (remembered in 'settings', asked with 'choose') and made the working folder before the
// forms are created; a cancelled choice ends the program with 0 and nothing shown. The
// folder is remembered once the program has started in it. A folder that cannot be
// entered is a start-up failure: its error box, then 0, and no window.
int runWindow(TApplication &app, const CommandLine &command, QSettings &settings, const StartFolder::Chooser &choose);

// The program as started from a shell or a launcher: reads the command line before any
// application object exists, prints what it has to say, and then writes the card sheet
// or opens the window. Returns the process's exit code; a batch run whose folder cannot
// be entered ends with 1.
int runFromCommandLine(int &argc, char **argv);
