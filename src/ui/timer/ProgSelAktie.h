#pragma once

#include "CommandRules.h"
#include "ModalDialog.h"
#include "ProgAktie.h"

#include <cstdint>

class ProgAktieList;
class TGradBtn;
class TLabel;
class TPanel;

// The command dialog: on, off, a dim level 1..16, or a wake-up over 10, 20
// or 30 minutes. Dimming and wake-ups are offered for a dimmer only, and a
// wake-up only while its extra program-table entries still fit.
//
// The timer screen makes one per use: it sets OnOffDim, WakeUpInterval,
// HasDimmer and theAktieList, calls exec(), and only when that returns
// Accepted stores WakeUpInterval and then OnOffDim in the action (so
// OnOffDim decides); then it frees the dialog.
class TFormAktie : public TModalDialog {
    Q_OBJECT
public:
    explicit TFormAktie(QWidget* mainWindow = nullptr);

    std::int32_t OnOffDim = ProgAktie::notChosen;
    bool HasDimmer = false;
    std::int32_t WakeUpInterval = 0;
    // The timer screen's working list (with the action being edited): its
    // program-table entries decide whether a wake-up still fits. None counts
    // as an empty list.
    const ProgAktieList* theAktieList = nullptr;

    TPanel* pnlAktie;
    TGradBtn* ButOn;
    TGradBtn* ButDimmer;
    TGradBtn* ButDimDn;
    TLabel* LDimmer;
    TGradBtn* ButDimUp;
    TGradBtn* ButOff;
    TLabel* lblWakeUp;
    TLabel* lblMinuten;
    TGradBtn* ButWakeUp10;
    TGradBtn* ButWakeUp20;
    TGradBtn* ButWakeUp30;
    TGradBtn* ButExit;
    TGradBtn* ButOK;

protected:
    void FormShow() override;

private:
    void press(CommandButton button);
    void drawButtons();
    TGradBtn* buttonFor(CommandButton button) const;

    // The command being chosen; OnOffDim and WakeUpInterval get it on OK.
    CommandChoice _choice;
};
