#pragma once

#include <QString>
#include <QStringList>

class FolderLock;
class TadpInstanceControl;
class TMainForm;

// The restart after a language change: the settings screen saves
// the configuration and then asks for it. This copy lets go of what the next
// one needs, starts the program again and ends without the exit sequence (no
// save, no "send to Zolvo" question).
//
// What is let go, in order, before the new copy is started: the main
// window's web service (port 8080 is free once this returns; the host binds
// with SO_REUSEADDR, so connections of this copy lingering in TIME_WAIT do
// not hold the new copy back) and device link, the data folder's lock
// (FolderLock), and the one-copy slot (TadpInstanceControl), so the new copy
// is admitted at once even while this one is still ending.

// What this copy holds; `main` hands it over once it holds them.
void setRestartHolds(TadpInstanceControl* instanceControl, FolderLock* folderLock);

// The program as it was started: this executable, the arguments after its
// name exactly as given (Qt's own options included), and the working folder.
struct ProgramCommand {
    QString program;
    QStringList arguments;
    QString workingDirectory;
};
ProgramCommand currentProgramCommand();

// Restarts the program: lets go as above, starts it again detached (same
// executable, arguments and environment) and ends this copy's event loop.
// Throws std::runtime_error, with nothing let go, when the executable cannot
// be started at all; a start that fails after letting go is reported in the
// error box and this copy ends all the same.
void restartProgram(TMainForm* mainForm);
