#pragma once

#include <QString>

class QObject;
class TQuickRep;

// Builds a report from a layout file (JSON): page set-up, the detail band and its
// elements in drawing order. Lengths are millimetres, font sizes points, pen widths
// pixels of a screen at the file's "penWidthDpi". A text element's "onPrint" names a
// method of the hook target taking (QObject *sender, QString &text).
class LayoutLoader {
public:
    // Throws EFOpenError when the file cannot be read, EReportError when it is not a
    // valid layout or names a hook the target does not have.
    static void load(TQuickRep &report, const QString &path, QObject *hookTarget);
};
