#include "startup.h"

#include "tapplication.h"

#include "main.h"
#include "reporte.h"

#include "base/exception.h"

#include <QTimer>
#include <memory>

int runProgram(TApplication &app, bool quitWhenShown)
{
    std::unique_ptr<TFrmMain> mainForm;
    std::unique_ptr<TFrmReporte> reportForm;
    try {
        // The first form created is the application's main window; the report form's
        // elements are bound to its table, so the order is fixed.
        mainForm = std::make_unique<TFrmMain>();
        FrmMain = mainForm.get();
        reportForm = std::make_unique<TFrmReporte>();
        FrmReporte = reportForm.get();
        FrmMain->show();
        if (quitWhenShown)
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
        app.exec();
    } catch (const Exception &failure) {
        app.showException(failure);
    }
    reportForm.reset();
    mainForm.reset();
    return 0;
}
