#pragma once

#include <QCoreApplication>
#include <QString>

class QObject;
class TQuickRep;

// Builds a report from a layout file (JSON): page set-up, the detail band and its
// elements in drawing order. Lengths are millimetres, font sizes points, pen widths
// pixels of a screen at the file's "penWidthDpi". A text element's "onPrint" names a
// method of the hook target taking (QObject *sender, QString &text). The file is read in
// whatever encoding a school's editor saved it (decodeTextFile).
class LayoutLoader {
    Q_DECLARE_TR_FUNCTIONS(LayoutLoader)

public:
    // Throws EFOpenError when the file cannot be read, EReportError when it is not a
    // valid layout: not JSON, a key the layout does not have, a value of the wrong kind,
    // a band or a box of no height, a print hook the target does not have, or a field
    // that the report's data set (when it has one) does not have. The message names the
    // file, the element and the key.
    static void load(TQuickRep &report, const QString &path, QObject *hookTarget);
};
