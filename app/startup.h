#pragma once

class TApplication;

// Creates the two forms in their fixed order, shows the main window and runs the message
// loop until it closes. A failure on the way is shown in the error box and ends the
// program. Returns the process's exit code, 0.
int runProgram(TApplication &app, bool quitWhenShown);
