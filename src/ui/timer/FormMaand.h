#pragma once

#include "ModalDialog.h"

#include <array>

class TGradBtn;
class TPanel;

// The month chooser of the timer screen. The timer screen sets `NewMaand`
// from the current action, calls `exec` and, only when it returns Accepted,
// copies `NewMaand` back into the action; then it frees the dialog. The
// dialog works on a copy, so back leaves `NewMaand` as it was given.
class TFormMaand : public TModalDialog {
    Q_OBJECT
public:
    static constexpr int elkeMaand = 13;

    // One button per `Maand` value: January..December (1..12), then every month (13).
    struct MaandButton {
        TGradBtn* button;
        int maand;
    };

    explicit TFormMaand(QWidget* mainWindow = nullptr);

    // 0 = not chosen, 1..12 = January..December, 13 = every month.
    int NewMaand = 0;

    TPanel* pnlMonth;
    TGradBtn* ButElkeMaand;
    TGradBtn* ButExit;
    TGradBtn* ButOK;
    const std::array<MaandButton, elkeMaand>& maandButtons() const { return _maandButtons; }
    // The month chosen so far (NewMaand until OK).
    int chosenMaand() const { return _chosen; }

protected:
    void FormShow() override;

private:
    void choose(int maand);
    void drawChoice();

    std::array<MaandButton, elkeMaand> _maandButtons;
    int _chosen = 0;
};
