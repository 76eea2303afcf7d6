// The desktop program: one copy per executable path, the main window, the
// message loop.
#include "BaseForm.h"
#include "DataFolder.h"
#include "ErrorBox.h"
#include "ExitSequence.h"
#include "Extra.h"
#include "ExtraHandler.h"
#include "FolderLock.h"
#include "Guarded.h"
#include "InstanceControl.h"
#include "LoadSave.h"
#include "Restart.h"
#include "RuimteAppHandler.h"
#include "StopSignals.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QIcon>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int folderLockPatienceMs = 3000;

// Test hook, inert unless the restart test sets ZOLVO_TEST_RESTART_TRIGGER
// to a file name: when that file appears, holding a language index, it is
// removed and the settings screen is driven as a user would: the language
// chosen, then OK, which saves and starts the program again. The new copy
// inherits the variable but not the file.
void watchRestartTrigger(QTimer& poll, TMainForm& form)
{
    const QString trigger = qEnvironmentVariable("ZOLVO_TEST_RESTART_TRIGGER");
    if (trigger.isEmpty())
        return;
    connectTimeout(&poll, &form, [trigger, &form] {
        QFile request(trigger);
        if (!request.open(QIODevice::ReadOnly))
            return;
        bool isNumber = false;
        const int language = request.readAll().trimmed().toInt(&isNumber);
        request.remove();
        auto* rooms = dynamic_cast<TRuimteUIHandler*>(form.homeScreen());
        if (!isNumber || !rooms)
            return;
        rooms->ButExtraClick();
        rooms->settings()->form().cmbxTaal->setCurrentIndex(language);
        rooms->settings()->ButExitClick();
    });
    poll.start(100);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Zolvo "));
    // Lets a Wayland desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.zolvo.Zolvo"));
    QIcon windowIcon;
    for (const char* size : {"32", "64", "256"})
        windowIcon.addFile(QStringLiteral(":/icon/%1.png").arg(QLatin1String(size)));
    QApplication::setWindowIcon(windowIcon);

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

    // From here on a stop signal saves as the exit does, then ends; one that
    // comes while the window is made is handled in its first event loop.
    // exit() rather than quit(): it also ends a dialog's loop (an error box)
    // that runs before the main loop.
    int stopCode = 0;
    const StopSignals stopSignals([&stopCode] {
        stopCode = saveOnStop() ? 0 : 1;
        QApplication::exit(stopCode);
    });

    // An installed program's data folder may not exist yet.
    const QString dataFolder = TLoadSave::dataFolder();
    QString problem;
    if (!prepareDataFolder(dataFolder, problem)) {
        showErrorBox(nullptr, problem);
        return 1;
    }
    TLoadSave::setDataFolder(dataFolder); // one folder for the whole run

    // zolvoctl serve may be working on the same data files; wait a moment for
    // it, or for a copy that is ending.
    FolderLock folderLock;
    QDeadlineTimer patience(folderLockPatienceMs);
    while (!folderLock.acquire(dataFolder, problem)) {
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
    if (stopSignals.stopped())
        return stopCode;
    const int code = QApplication::exec();
    return stopSignals.stopped() ? stopCode : code;
}
