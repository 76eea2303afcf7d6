#pragma once

#include "DagDatumKeuze.h"
#include "ModalDialog.h"

#include <array>

class QLineEdit;
class TGradBtn;
class TPanel;

// The day-or-date chooser of the timer screen: weekdays on one panel, a
// date 1..31 on the other. The timer screen sets `NewDagDatum` from the
// current action, calls `exec` and, only when it returns Accepted, copies
// `NewDagDatum` back into the action; then it frees the dialog. The dialog
// works on a copy (TDagDatumKeuze), so back leaves `NewDagDatum` as given.
class TFormDagDatum : public TModalDialog {
    Q_OBJECT
public:
    struct WeekdagButton {
        TGradBtn* button;
        int bit;
    };

    explicit TFormDagDatum(QWidget* mainWindow = nullptr);

    // 0 = not chosen, 1..31 = a date, 128 + weekday bits = weekdays.
    int NewDagDatum = 0;

    TPanel* pnlDagen;
    TPanel* pnlDatum;
    TGradBtn* ButElkeDag;
    QLineEdit* EdDatum;
    TGradBtn* ButExit;
    TGradBtn* ButOK;
    TGradBtn* ButDatum;
    TGradBtn* ButWeekdagen;
    // Monday .. Sunday, each with its weekday bit.
    const std::array<WeekdagButton, 7>& weekdagButtons() const { return _weekdagButtons; }
    // The value chosen so far (NewDagDatum until OK).
    int chosenDagDatum() const { return _keuze.value(); }

    // Shows the chosen value on the panels and buttons.
    void ShowDagDatum();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void datumEdited();
    // Leaving the field or Enter: a valid date is taken, an invalid one keeps the focus.
    void leaveDatum();
    void drawSelected(TGradBtn* button, bool selected);

    std::array<WeekdagButton, 7> _weekdagButtons;
    TDagDatumKeuze _keuze;
};
