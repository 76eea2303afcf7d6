#pragma once

#include "ModalDialog.h"
#include "ProgAktie.h"

#include <cstdint>
#include <functional>

class TGradBtn;
class TLabel;
class TNumberField;
class TPanel;

// The time dialog: a clock time, fixed or at a random moment within the
// hour from it, or an offset before or after sunrise or sunset.
//
// The timer screen makes one per use: it sets the four New... fields from
// the current action and `randomPossible`, calls exec(), and only when that
// returns Accepted copies the fields back into the action; then it frees
// the dialog. Cancelling leaves the fields as they were set.
class TFormTijd : public TModalDialog {
    Q_OBJECT
public:
    explicit TFormTijd(QWidget* mainWindow = nullptr);

    std::int32_t NewUur = ProgAktie::noClockTime;
    std::int32_t NewMinuut = 0;
    std::int32_t NewZonOffset = 0;
    bool NewRandom = false;
    // Asked on show whether one more random action is allowed (the timer
    // screen's randomPossible); random is offered when this is not set.
    std::function<bool()> randomPossible;

    TPanel* pnlTijdstip;
    TPanel* pnlDaglicht;
    TNumberField* EdUur;
    TNumberField* EdMinuut;
    TNumberField* EdZonOffset;
    TLabel* LRandom;
    TLabel* Loffset;
    // Why random is not offered; shown whatever the hint setting, as it
    // explains a disabled button.
    TLabel* lblRndHint;
    TGradBtn* ButExit;
    TGradBtn* ButOK;
    TGradBtn* ButDaglicht;
    TGradBtn* ButTijdstip;
    TGradBtn* ButVasteTijd;
    TGradBtn* ButRandom;
    TGradBtn* ButVoor;
    TGradBtn* ButNa;
    TGradBtn* ButZonOp;
    TGradBtn* ButZonOnder;

protected:
    void FormShow() override;

private:
    void buildClockPanel();
    void buildDaylightPanel();
    void bindButtons();

    void ButTijdstipClick();
    void ButDaglichtClick();
    void chooseRandom(bool random);
    void chooseDaylight(TGradBtn* pressed);
    void ButOKClick();

    // The checks colour their fields and set the state labels.
    bool ValidTime();
    bool ValidOffset();
    void fillDaylight(int zonOffset);

    // The values being edited; the New... fields get them on OK.
    std::int32_t _uur = ProgAktie::noClockTime;
    std::int32_t _minuut = 0;
    std::int32_t _zonOffset = 0;
    bool _random = false;
    bool _daylightShown = false;
};
