#pragma once

#include <cups/cups.h>

// The driver file's functions, which CUPS marks deprecated: for a queue with a driver file
// they are the only way to its choices (printerdriver.cpp).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

// The functions of the CUPS client library that the program calls, from the library
// loaded when the program first prints or asks a queue for its driver's choices. At
// start-up the library would bring some twenty others (Kerberos, GnuTLS, Avahi), which
// took about a tenth of the time to the first painted window.
struct CupsLibrary {
    decltype(&cupsAddOption) addOption = nullptr;
    decltype(&cupsFreeOptions) freeOptions = nullptr;
    decltype(&cupsServer) server = nullptr;
    decltype(&ippPort) port = nullptr;
    decltype(&cupsEncryption) encryption = nullptr;
    decltype(&httpConnect2) connect = nullptr;
    decltype(&httpClose) close = nullptr;
    decltype(&cupsCreateJob) createJob = nullptr;
    decltype(&cupsStartDocument) startDocument = nullptr;
    decltype(&cupsWriteRequestData) writeRequestData = nullptr;
    decltype(&cupsFinishDocument) finishDocument = nullptr;
    decltype(&cupsCancelJob2) cancelJob = nullptr;
    decltype(&cupsLastErrorString) lastErrorString = nullptr;
    decltype(&cupsGetPPD) getPpd = nullptr;
    decltype(&ppdOpenFile) openPpd = nullptr;
    decltype(&ppdClose) closePpd = nullptr;
    decltype(&ppdFindOption) findPpdOption = nullptr;

    // False when the library or one of the functions is missing: nothing can be printed.
    bool loaded = false;
};

#pragma GCC diagnostic pop

// The library's soname, which the package depends on by name.
inline constexpr const char *CupsLibraryName = "libcups.so.2";

// Loaded on the first call; the same functions afterwards.
const CupsLibrary &cupsLibrary();
