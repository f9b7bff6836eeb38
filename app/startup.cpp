/*
 * Turns the command line into one of the program's runs. The command line is parsed and its text
 * printed before any application object exists, and the finishing run returns its code there.
 * Check and repair get a plain core application, the three batch runs a window-less TApplication,
 * and any other run opens the window. Each run first enters the folder the command line names. A
 * batch run that cannot enter it ends with 1; a window run shows the error box and ends with 0.
 */
#include "startup.h"

#include "batchexport.h"
#include "commandline.h"
#include "missingphotolist.h"
#include "photoimportrun.h"
#include "programforms.h"
#include "tablemaintenance.h"
#include "tapplication.h"
#include "translations.h"

#include "apptrace.h"
#include "main.h"

#include "base/exception.h"
#include "controls/lastfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSettings>
#include <QTimer>
#include <QTranslator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

QStringList argumentsOf(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void print(const CommandLine &command)
{
    std::fputs(qUtf8Printable(command.output), stdout);
    std::fputs(qUtf8Printable(command.errors), stderr);
}

// A batch run shows no window: the window-less platform unless the caller chose one.
void chooseWindowlessPlatform()
{
    // A platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Makes 'folder' the working folder (nothing for an empty one); a folder that cannot be
// entered is a failure of start-up, named with the system's reason.
void enterFolder(const QString &folder)
{
    if (folder.isEmpty())
        return;
    // On failure, errno gives the system's reason for the message.
    if (::chdir(QFile::encodeName(folder).constData()) == 0) {
        qCInfo(appTrace).noquote() << "tables' folder:" << QDir::currentPath();
        return;
    }
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    throw Exception(QCoreApplication::translate("Startup", "Cannot enter the folder %1: %2").arg(folder, reason));
}

// For a run without a window: enters the folder, or says on standard error why not.
bool enterFolderForBatch(const QString &folder)
{
    try {
        enterFolder(folder);
        return true;
    } catch (const Exception &failure) {
        std::fprintf(stderr, "tolvex: %s\n", qUtf8Printable(TApplication::withFullStop(failure.message())));
        return false;
    }
}

} // namespace

int runProgram(TApplication &app, bool quitWhenShown, const std::function<void()> &whenShown)
{
    std::unique_ptr<ProgramForms> forms;
    try {
        forms = std::make_unique<ProgramForms>();
        FrmMain->show();
        // What the opening of the table found is told over the window that shows it.
        app.showPendingNotices();
        if (whenShown)
            whenShown();
        if (quitWhenShown)
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
        app.exec();
    } catch (const Exception &failure) {
        app.showException(failure);
    }
    // The forms are released while the caller's application object still exists. The result is 0
    // even after a failure.
    forms.reset();
    return 0;
}

int runWindow(TApplication &app, const CommandLine &command, QSettings &settings, const StartFolder::Chooser &choose)
{
    // The preview's file dialogs start where the operator's files went in an earlier run.
    LastFolder::setStore(&settings);
    // The store is cleared on every way out, returns and throws alike, since the settings object
    // belongs to the caller.
    const auto forget = qScopeGuard([] { LastFolder::setStore(nullptr); });
    try {
        enterFolder(command.folder);
        if (!command.chooseFolder)
            return runProgram(app, command.quitWhenShown);
        const QString folder = StartFolder::settle(QDir::currentPath(), settings, choose);
        // A cancelled choice creates no form and ends with 0.
        if (folder.isEmpty())
            return 0;
        enterFolder(folder);
        // The folder is remembered only once the main window is up, so a start that fails in the
        // forms leaves the earlier choice in settings.
        return runProgram(app, command.quitWhenShown,
                          [&settings, &folder] { StartFolder::remember(settings, folder); });
    } catch (const Exception &failure) {
        app.showException(failure);
        return 0;
    }
}

int runFromCommandLine(int &argc, char **argv)
{
    const CommandLine command = parseCommandLine(argumentsOf(argc, argv));
    print(command);
    if (command.run == CommandLine::Run::Finish)
        return command.exitCode;
    if (command.run == CommandLine::Run::Check || command.run == CommandLine::Run::Repair) {
        QCoreApplication app(argc, argv);
        // A plain core application installs no translation of its own, so the program's
        // translation is installed here.
        if (!programTranslation().isEmpty())
            QCoreApplication::installTranslator(&programTranslation());
        if (!enterFolderForBatch(command.folder))
            return 1;
        return runTableMaintenance(command.run == CommandLine::Run::Repair);
    }
    if (command.run == CommandLine::Run::ExportPdf) {
        // The platform must be chosen before the application object that reads it is built.
        chooseWindowlessPlatform();
        TApplication app(argc, argv);
        if (!enterFolderForBatch(command.folder))
            return 1;
        return runBatchExport(command.exportRequest);
    }
    if (command.run == CommandLine::Run::MissingPhotos) {
        chooseWindowlessPlatform();
        TApplication app(argc, argv);
        if (!enterFolderForBatch(command.folder))
            return 1;
        return runMissingPhotoList(command.exportRequest.grade, command.exportRequest.group);
    }
    if (command.run == CommandLine::Run::ImportPhotos) {
        chooseWindowlessPlatform();
        TApplication app(argc, argv);
        if (!enterFolderForBatch(command.folder))
            return 1;
        return runPhotoImport(command.importRequest);
    }
    TApplication app(argc, argv);
    QSettings settings(QStringLiteral("tolvex"), QStringLiteral("tolvex"));
    return runWindow(app, command, settings, StartFolder::askInDialog);
}
