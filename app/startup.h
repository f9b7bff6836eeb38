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

// The window run of a command line, once the application object exists: with
// --choose-folder the tables' folder is settled first (remembered in 'settings', asked
// with 'choose') and made the working folder before the forms are created; a cancelled
// choice ends the program with 0 and nothing shown. The folder is remembered once the
// program has started in it.
int runWindow(TApplication &app, const CommandLine &command, QSettings &settings, const StartFolder::Chooser &choose);

// The program as started from a shell or a launcher: reads the command line before any
// application object exists, prints what it has to say, enters the folder it names, and
// then writes the card sheet or opens the window. Returns the process's exit code.
int runFromCommandLine(int &argc, char **argv);
