/*
 * Declares the timer screen's button column. TfrmTimerInterface holds the five gradient buttons,
 * and TTimerButHandler, built on TButtonColumnOf over that form, lets the screen's handler attach
 * a click handler to each button and enable or disable each button except back.
 */
#pragma once

#include "ButtonColumn.h"

class TGradBtn;

// The button column of the timer program screen: back, OK, add, copy, delete.
class TfrmTimerInterface : public TButtonForm {
    Q_OBJECT
public:
    static constexpr int timerColumnHeight = 501;

    TfrmTimerInterface();

    TGradBtn* ButExit;
    TGradBtn* ButOK;
    TGradBtn* butToevoegen;
    TGradBtn* ButKopie;
    TGradBtn* ButWissen;
};

class TTimerButHandler : public TButtonColumnOf<TfrmTimerInterface> {
public:
    void TerugCommand(const ClickHandler& aClick);
    void OkCommand(const ClickHandler& aClick);
    void ToevoegenCommand(const ClickHandler& aClick);
    void KopierenCommand(const ClickHandler& aClick);
    void WissenCommand(const ClickHandler& aClick);

    // There is no state setter for back, so only the other four buttons follow the program's
    // rules.
    void OkState(bool enabled);
    void ToevoegenState(bool enabled);
    void KopierenState(bool enabled);
    void WissenState(bool enabled);
};
