#pragma once

#include <QString>
#include <QStringList>

struct BatchExportRequest {
    QString pdfFile;
    QString grade; // the grade box's text; empty when not given
    QString group; // the group box's text; empty when not given
    QString campus;
    bool crest = true;
    QStringList documents; // --doc: only the students with these identity documents
    int startAt = 1;       // the place of the first page that the first card takes
    QString paper;         // "carta" or "cr80"; empty: the paper tolvex.ini chooses
    QString sides;         // "both", "front" or "back", for CR80 cards; empty: both
};

// Writes the card sheet of the view as a PDF without showing a window: the forms are
// created as at start-up, the boxes filled in as the operator would, and the report is
// written through the same engine as the preview. A failure prints the error box's text
// on standard error. A grade without a group (or the reverse) and a view without any
// student write no file and fail, and so do sides asked of the Letter sheet. With documents
// named, the whole register is searched and only the cards of those students are written;
// a document that no student has is named, and no file is written. Returns the exit code:
// 0 on success, 1 on failure.
int runBatchExport(const BatchExportRequest &request);
