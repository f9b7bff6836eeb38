#include "startup.h"

#include "batchexport.h"
#include "commandline.h"
#include "missingphotolist.h"
#include "programforms.h"
#include "tapplication.h"

#include "main.h"

#include "base/exception.h"

#include <QDir>
#include <QSettings>
#include <QTimer>
#include <cstdio>
#include <memory>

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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

bool enterFolder(const QString &folder)
{
    if (folder.isEmpty() || QDir::setCurrent(folder))
        return true;
    std::fprintf(stderr, "tolvex: cannot enter the folder '%s'\n", qUtf8Printable(folder));
    return false;
}

} // namespace

int runProgram(TApplication &app, bool quitWhenShown, const std::function<void()> &whenShown)
{
    std::unique_ptr<ProgramForms> forms;
    try {
        forms = std::make_unique<ProgramForms>();
        FrmMain->show();
        if (whenShown)
            whenShown();
        if (quitWhenShown)
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
        app.exec();
    } catch (const Exception &failure) {
        app.showException(failure);
    }
    forms.reset();
    return 0;
}

int runWindow(TApplication &app, const CommandLine &command, QSettings &settings, const StartFolder::Chooser &choose)
{
    if (!command.chooseFolder)
        return runProgram(app, command.quitWhenShown);
    const QString folder = StartFolder::settle(QDir::currentPath(), settings, choose);
    if (folder.isEmpty())
        return 0;
    enterFolder(folder);
    return runProgram(app, command.quitWhenShown, [&settings, &folder] { StartFolder::remember(settings, folder); });
}

int runFromCommandLine(int &argc, char **argv)
{
    const CommandLine command = parseCommandLine(argumentsOf(argc, argv));
    print(command);
    if (command.run == CommandLine::Run::Finish)
        return command.exitCode;
    if (command.run == CommandLine::Run::ExportPdf) {
        if (!enterFolder(command.folder))
            return 1;
        chooseWindowlessPlatform();
        TApplication app(argc, argv);
        return runBatchExport(command.exportRequest);
    }
    if (command.run == CommandLine::Run::MissingPhotos) {
        if (!enterFolder(command.folder))
            return 1;
        chooseWindowlessPlatform();
        TApplication app(argc, argv);
        return runMissingPhotoList(command.exportRequest.grade, command.exportRequest.group);
    }
    enterFolder(command.folder);
    TApplication app(argc, argv);
    QSettings settings(QStringLiteral("tolvex"), QStringLiteral("tolvex"));
    return runWindow(app, command, settings, StartFolder::askInDialog);
}
