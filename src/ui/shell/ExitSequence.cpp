/*
 * Saves the configuration when the program ends. From the exit button it saves, reports a failed
 * save in a dialog, and offers to send the tables to a connected device that differs. On a stop
 * signal it saves silently and prints any failure to standard error.
 */
#include "ExitSequence.h"

#include "Communicatie.h"
#include "ErrorBox.h"
#include "Language.h"
#include "LoadSave.h"
#include "Melding.h"
#include "MyDevFunctions.h"
#include "StoreError.h"
#include "TransferCheck.h"

#include <QApplication>
#include <QThread>

#include <cstdio>

bool runExitSequence(QWidget* mainWindow)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Held for the whole sequence: the store saved is the one compared and sent.
    const auto storeInUse = TLoadSave::instance();
    TLoadSave& store = *storeInUse;
    try {
        store.SaveCfg();
    } catch (const StoreIoError& error) {
        QApplication::restoreOverrideCursor();
        showErrorBox(mainWindow, QString::fromStdString(error.what()));
        return false;
    }

    TCommunicatie communicatie(store);
    if (ZolvoConnected && !communicatie.ZolvoIsSameAsPc()) {
        const int answer = TfrmMeld::ask(mainWindow, gettext(txtWijzig1),
            gettext(txtWijzig2) + QStringLiteral(" '") + gettext(txtNaarZolvo) + QStringLiteral("'"),
            gettext(txtAfsluiten), gettext(txtNaarZolvo));
        // Only answer 2, the second button passed (the send choice), sends; any other answer quits
        // without sending.
        if (answer == 2) {
            // Made before the three sends and asked after them; only when reportWhole is true does
            // the program wait exitPauseAfterSendMs (1000 ms) before quitting.
            const TransferCheck check;
            communicatie.SendScenes();
            communicatie.SendSun();
            communicatie.SendProg();
            if (check.reportWhole())
                QThread::msleep(exitPauseAfterSendMs);
        }
    }
    QApplication::quit();
    return true;
}

bool saveOnStop()
{
    // existing() gives no store when none was made, and then there is nothing to save.
    const auto store = TLoadSave::existing();
    if (!store)
        return true;
    try {
        store->SaveCfg();
        return true;
    } catch (const StoreIoError& error) {
        std::fprintf(stderr, "zolvo: the configuration was not saved: %s\n", error.what());
        return false;
    }
}
