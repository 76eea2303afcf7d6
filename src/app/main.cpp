// The desktop program: one copy per executable path, the main window, the
// message loop.
#include "BaseForm.h"
#include "ErrorBox.h"
#include "FolderLock.h"
#include "Guarded.h"
#include "InstanceControl.h"
#include "LoadSave.h"
#include "Restart.h"
#include "RuimteAppHandler.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int folderLockPatienceMs = 3000;

// Test hook, inert unless the restart test sets ZOLVO_TEST_RESTART_TRIGGER
// to a file name: when that file appears, it is removed and this copy
// restarts as after a language change. The new copy inherits the variable
// but not the file. The settings screen is the product's way to a restart.
void watchRestartTrigger(QTimer& poll, TMainForm& form)
{
    const QString trigger = qEnvironmentVariable("ZOLVO_TEST_RESTART_TRIGGER");
    if (trigger.isEmpty())
        return;
    connectTimeout(&poll, &form, [trigger, &form] {
        if (QFile::remove(trigger))
            restartProgram(&form);
    });
    poll.start(100);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Zolvo "));

    TadpInstanceControl adpInstanceControl1;
    try {
        if (!adpInstanceControl1.Loaded(QCoreApplication::applicationFilePath())) {
            std::fprintf(stderr, "zolvo: already running from this folder; brought it to the front\n");
            return 0;
        }
    } catch (const EInstanceControl& error) {
        showErrorBox(nullptr, QString::fromUtf8(error.what()));
        return 1;
    }

    // zolvoctl serve may be working on the same data files; wait a moment for
    // it, or for a copy that is ending.
    FolderLock folderLock;
    QString problem;
    QDeadlineTimer patience(folderLockPatienceMs);
    while (!folderLock.acquire(TLoadSave::dataFolder(), problem)) {
        if (patience.hasExpired()) {
            showErrorBox(nullptr, problem);
            return 1;
        }
        QThread::msleep(100);
    }

    setRestartHolds(&adpInstanceControl1, &folderLock);

    MainFormSettings settings;
    settings.homeScreen = [](TMainForm& form) { return std::make_unique<TRuimteUIHandler>(form); };
    TMainForm form(std::move(settings));
    QObject::connect(&adpInstanceControl1, &TadpInstanceControl::activationRequested, &form, &TMainForm::bringToFront);
    form.show();
    QTimer restartTrigger;
    watchRestartTrigger(restartTrigger, form);
    return QApplication::exec();
}
