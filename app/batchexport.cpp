#include "batchexport.h"

#include "programforms.h"
#include "tapplication.h"

#include "main.h"
#include "reporte.h"

#include "base/exception.h"
#include "base/exceptionguard.h"
#include "report/tquickrep.h"

#include <cstdio>
#include <memory>

int runBatchExport(const BatchExportRequest &request)
{
    bool failed = false;
    const auto printFailure = [&failed](const Exception &failure) {
        failed = true;
        std::fprintf(stderr, "%s\n", qUtf8Printable(TApplication::withFullStop(failure.message())));
    };
    ExceptionGuard::setReporter(printFailure);

    std::unique_ptr<ProgramForms> forms;
    try {
        forms = std::make_unique<ProgramForms>();
        FrmMain->edSede->setText(request.campus);
        FrmMain->chBEscudo->setChecked(request.crest);
        FrmMain->showClass(request.grade, request.group);
        FrmMain->applyCrestChoice();
        FrmReporte->QuickRep1->exportPdf(request.pdfFile);
    } catch (const Exception &failure) {
        printFailure(failure);
    }
    forms.reset();
    return failed ? 1 : 0;
}
