/*
 * Writes the card-sheet PDF without a window. runBatchExport first checks that grade and group
 * come together. It then installs a reporter that marks the run failed and prints each reported
 * Exception on standard error, builds the forms windowless, and fills the main form's boxes before
 * the paper and sides are chosen. From there it either writes only the cards of named documents,
 * refuses an empty view, or exports the whole view. When it exports the view it gathers overflow
 * and misfits page by page and prints their notices once after the file is written. The forms are
 * released before the exit code is returned.
 */
#include "batchexport.h"

#include "programforms.h"
#include "tapplication.h"

#include "main.h"
#include "reporte.h"

#include "base/exception.h"
#include "base/operatornotice.h"
#include "base/scopedreporter.h"
#include "db/ttable.h"
#include "report/pageoverflow.h"
#include "report/tquickrep.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>

namespace {

void printError(const QString &message)
{
    // Each error becomes one UTF-8 line on standard error, passed through
    // TApplication::withFullStop first.
    std::fprintf(stderr, "%s\n", qUtf8Printable(TApplication::withFullStop(message)));
}

// What the view holds no student of, for the message.
QString emptyViewMessage(const BatchExportRequest &request)
{
    // Grade and group were checked to come together, so an empty grade means no filter and the
    // view is the whole register.
    if (request.grade.isEmpty())
        return QCoreApplication::translate("BatchExport", "The register has no student; no file was written");
    return QCoreApplication::translate("BatchExport", "Grade %1, group %2 has no student; no file was written")
        .arg(request.grade, request.group);
}

// The cards of the students with the documents asked for, from the whole register; a
// document that no student has is named on standard error and nothing is written.
bool exportChosenCards(const BatchExportRequest &request)
{
    QStringList missing;
    // rowsWithDocuments fills 'missing' with the asked documents it found on no row.
    const QList<int> rows = FrmMain->rowsWithDocuments(request.documents, missing);
    // One unmatched document is enough to write nothing: with --doc A1,Z9 where Z9 has no student,
    // the message names Z9 and the function returns false.
    if (!missing.isEmpty()) {
        printError(QCoreApplication::translate("BatchExport",
                                               "No student of the register has the identity document %1; "
                                               "no file was written")
                       .arg(missing.join(QStringLiteral(", "))));
        return false;
    }
    // The PDF is written from inside the callback handed to withChosenCards, together with the
    // rows found above.
    FrmMain->withChosenCards(rows, [&request] { FrmReporte->QuickRep1->exportPdf(request.pdfFile); });
    return true;
}

} // namespace

int runBatchExport(const BatchExportRequest &request)
{
    // One of the two alone would silently print the whole register.
    if (request.grade.isEmpty() != request.group.isEmpty()) {
        printError(QCoreApplication::translate("BatchExport", "--grade and --group are given together or not at all"));
        return 1;
    }
    bool failed = false;
    // Shared by the scoped reporter and the catch below, so a failure that is reported and one
    // that is thrown end the same way: failed set, message printed.
    const auto printFailure = [&failed](const Exception &failure) {
        failed = true;
        printError(failure.message());
    };
    // Declared before the forms and destroyed after forms.reset(), so its lifetime spans the whole
    // run, teardown included.
    const ScopedReporter reporter(printFailure);
    // Operator notices go to standard error as they are; they do not fail the run.
    OperatorNotice::setReporter([](const QString &notice) { std::fprintf(stderr, "%s\n", qUtf8Printable(notice)); });

    std::unique_ptr<ProgramForms> forms;
    try {
        // Built inside the try, so an Exception while the forms are created is reported like any
        // later one.
        forms = std::make_unique<ProgramForms>(TFrmMain::Use::Windowless);
        FrmMain->edSede->setText(request.campus);
        FrmMain->chBEscudo->setChecked(request.crest);
        // The boxes are filled as the operator would fill them: campus and crest, then the class
        // shown, then the crest choice applied.
        FrmMain->showClass(request.grade, request.group);
        FrmMain->applyCrestChoice();
        // paperOf starts from the report's current paper, which the header gives as tolvex.ini's
        // choice when no paper is asked.
        CardPaper::Paper paper = FrmReporte->paper();
        CardPaper::paperOf(request.paper, &paper);
        CardPaper::Sides sides = CardPaper::Sides::Both;
        CardPaper::sidesOf(request.sides, &sides);
        FrmReporte->choosePaper(paper, sides);
        FrmReporte->QuickRep1->setFirstPlace(request.startAt);
        // The command line refuses --sides with --paper carta itself; this catches the Letter
        // sheet when it came from tolvex.ini instead.
        if (!request.sides.isEmpty() && paper == CardPaper::Paper::Sheet) {
            printError(QCoreApplication::translate(
                "BatchExport",
                "--sides is for CR80 cards (--paper cr80, or papel=cr80 in tolvex.ini); no file was written"));
            failed = true;
        } else if (!request.documents.isEmpty()) {
            if (!exportChosenCards(request))
                failed = true;
        } else if (FrmMain->TblEstudiantes->isEmpty()) {
            printError(emptyViewMessage(request));
            failed = true;
        } else {
            // A file has no unprintable margins: only the page's own edges count.
            const PageSetup setup = FrmReporte->QuickRep1->pageSetup();
            PageSides pastPaper;
            QList<RegionMisfit> misfits;
            // As each page is written, pastPaper widens to the furthest any side runs past the
            // page and the page's misfits are added, so both cover every page.
            FrmReporte->QuickRep1->exportPdf(request.pdfFile, [&](const ReportPage &page) {
                pastPaper = pastPaper.widest(overflowOf(page, setup.pageWidth(), setup.pageHeight()));
                collectMisfits(page, setup.pageWidth(), setup.pageHeight(), misfits);
            });
            // Told once for the whole run, however many cards it concerns.
            for (const QString &notice : {FrmReporte->calibrationNotice(pastPaper, pastPaper),
                                          FrmReporte->fitNotice(misfits), FrmReporte->photoNotice()}) {
                // Empty notices are skipped, so a run with nothing to tell prints nothing more.
                if (!notice.isEmpty())
                    std::fprintf(stderr, "%s\n", qUtf8Printable(notice));
            }
        }
    } catch (const Exception &failure) {
        // A thrown failure counts like a reported one: failed is set and its message printed.
        printFailure(failure);
    }
    // Released here, while the reporter still exists, so a failure reported during teardown still
    // sets failed.
    forms.reset();
    return failed ? 1 : 0;
}
