#include "Restart.h"

#include "BaseForm.h"
#include "ErrorBox.h"
#include "FolderLock.h"
#include "InstanceControl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <stdexcept>

namespace {

TadpInstanceControl* heldSlot = nullptr;
FolderLock* heldFolder = nullptr;

// The arguments after the program's name as the kernel has them: QApplication
// takes its own options out of argv, and the new copy should get them too.
QStringList startArguments()
{
    QFile cmdline(QStringLiteral("/proc/self/cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly))
        return QCoreApplication::arguments().mid(1);
    QByteArray all = cmdline.readAll();
    if (all.endsWith('\0'))
        all.chop(1);
    QStringList arguments;
    const QList<QByteArray> parts = all.split('\0');
    for (qsizetype i = 1; i < parts.size(); ++i)
        arguments.append(QFile::decodeName(parts[i]));
    return arguments;
}

} // namespace

void setRestartHolds(TadpInstanceControl* instanceControl, FolderLock* folderLock)
{
    heldSlot = instanceControl;
    heldFolder = folderLock;
}

ProgramCommand currentProgramCommand()
{
    return {QCoreApplication::applicationFilePath(), startArguments(), QDir::currentPath()};
}

void restartProgram(TMainForm* mainForm)
{
    const ProgramCommand command = currentProgramCommand();
    if (!QFileInfo(command.program).isExecutable())
        throw std::runtime_error("The program cannot be started again: \"" + command.program.toStdString() +
            "\" is not an executable file.");

    if (mainForm)
        mainForm->letGoForRestart();
    if (heldFolder)
        heldFolder->release();
    if (heldSlot)
        heldSlot->release();

    // Detached: the new copy outlives this one. The environment is inherited.
    if (!QProcess::startDetached(command.program, command.arguments, command.workingDirectory))
        showErrorBox(mainForm, QStringLiteral("The program could not be started again: \"%1\". Please start it yourself.")
                                   .arg(command.program));
    // Every event loop, a dialog's included, ends; main returns.
    QCoreApplication::exit(0);
}
