/*
 * Loads the CUPS library the first time a function is needed. All its functions are then looked up
 * into one table that lasts as long as the program.
 */
#include "cupslibrary.h"

#include "controlstrace.h"

#include "base/loadedlibrary.h"

const CupsLibrary &cupsLibrary()
{
    // The lambda runs once, on the first call; later calls return the same table.
    static const CupsLibrary functions = [] {
        CupsLibrary c;
        // Kept static so the library stays loaded while its function pointers are in use.
        static const LoadedLibrary library(CupsLibraryName);
        // The && chain stops at the first name not found, leaving later pointers null and loaded
        // false.
        c.loaded = library.resolve("cupsAddOption", c.addOption) && library.resolve("cupsFreeOptions", c.freeOptions) &&
                   library.resolve("cupsServer", c.server) && library.resolve("ippPort", c.port) &&
                   library.resolve("cupsEncryption", c.encryption) && library.resolve("httpConnect2", c.connect) &&
                   library.resolve("httpClose", c.close) && library.resolve("cupsCreateJob", c.createJob) &&
                   library.resolve("cupsStartDocument", c.startDocument) &&
                   library.resolve("cupsWriteRequestData", c.writeRequestData) &&
                   library.resolve("cupsFinishDocument", c.finishDocument) &&
                   library.resolve("cupsCancelJob2", c.cancelJob) &&
                   library.resolve("cupsLastErrorString", c.lastErrorString) &&
                   library.resolve("cupsGetPPD", c.getPpd) && library.resolve("ppdOpenFile", c.openPpd) &&
                   library.resolve("ppdClose", c.closePpd) && library.resolve("ppdFindOption", c.findPpdOption);
        // Warned once, since the table is built once.
        if (!c.loaded)
            qCWarning(controlsTrace) << CupsLibraryName << "cannot be loaded: nothing can be printed";
        return c;
    }();
    return functions;
}
