#pragma once

#include "batchexport.h"
#include "photoimportrun.h"

#include <QString>
#include <QStringList>

// What the command line asks for. It is read before any application object exists, so
// that --help, --version and every mistake are answered on the terminal without a display.
struct CommandLine {
    enum class Run {
        Window,        // the main window, as a start without arguments
        ExportPdf,     // --export-pdf: the card sheet written without a window
        MissingPhotos, // --missing-photos: the students without a usable photo, as CSV
        ImportPhotos,  // --import-photos or --undo-import: the photos written without a window
        Check,         // --check: the register, its index and its journal looked at, nothing written
        Repair,        // --repair: an interrupted change dealt with, the index written anew if need be
        Finish,        // --help, --version or a mistake: print and end with exitCode
    };

    Run run = Run::Window;
    int exitCode = 0;
    QString output;                   // for standard output: the help or the version
    QString errors;                   // for standard error: the mistake, or what was ignored
    QString folder;                   // FOLDER: the folder to start in; empty: the current one
    bool chooseFolder = false;        // --choose-folder: find the tables' folder, asking if need be
    bool quitWhenShown = false;       // for start-up timing: quit once the window is shown
    BatchExportRequest exportRequest; // with --missing-photos, only its grade and group
    PhotoImportRequest importRequest;
};

// Reads the arguments (the program's name first). Without --export-pdf nothing on the
// command line stops the program from starting: what it cannot use is named in 'errors'
// and left alone, since a desktop launcher may pass anything. With --export-pdf every
// argument must be understood, or the run finishes with exit code 1; the same holds for
// --missing-photos, which takes --grade and --group and no other option of the export, and
// for --check and --repair. A relative PDF file name is taken from the current folder at
// the time of the call.
CommandLine parseCommandLine(const QStringList &arguments);
