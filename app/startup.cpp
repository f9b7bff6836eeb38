#include "startup.h"

#include "programforms.h"
#include "tapplication.h"

#include "main.h"

#include "base/exception.h"

#include <QTimer>
#include <memory>

int runProgram(TApplication &app, bool quitWhenShown)
{
    std::unique_ptr<ProgramForms> forms;
    try {
        forms = std::make_unique<ProgramForms>();
        FrmMain->show();
        if (quitWhenShown)
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
        app.exec();
    } catch (const Exception &failure) {
        app.showException(failure);
    }
    forms.reset();
    return 0;
}
