/*
 * Builds the timer screen's button column with ButExit, ButOK, butToevoegen, ButKopie and
 * ButWissen. TTimerButHandler, which reaches the buttons through userInterface, lets the screen
 * bind a click handler to each of them and enable the last four.
 */
#include "TimerButHandler.h"

#include "GradBtn.h"
#include "Language.h"

TfrmTimerInterface::TfrmTimerInterface()
    : TButtonForm(timerColumnHeight)
{
    ButExit = makeButton("ButExit", gettext(txtTerug), 0);
    ButOK = makeButton("ButOK", gettext(txtOK), 47);
    // The larger step after ButOK (56 against 48) sets the last three buttons apart from the first
    // two.
    butToevoegen = makeButton("butToevoegen", gettext(txtToevoegen), 103);
    ButKopie = makeButton("ButKopie", gettext(txtKopie), 151);
    ButWissen = makeButton("ButWissen", gettext(txtWissen), 199);
}

// Each Command method hands one button and the handler to command; each State method hands one
// button and the flag to state.
void TTimerButHandler::TerugCommand(const ClickHandler& aClick)
{
    command(userInterface()->ButExit, aClick);
}

void TTimerButHandler::OkCommand(const ClickHandler& aClick)
{
    command(userInterface()->ButOK, aClick);
}

void TTimerButHandler::ToevoegenCommand(const ClickHandler& aClick)
{
    command(userInterface()->butToevoegen, aClick);
}

void TTimerButHandler::KopierenCommand(const ClickHandler& aClick)
{
    command(userInterface()->ButKopie, aClick);
}

void TTimerButHandler::WissenCommand(const ClickHandler& aClick)
{
    command(userInterface()->ButWissen, aClick);
}

void TTimerButHandler::OkState(bool enabled)
{
    state(userInterface()->ButOK, enabled);
}

void TTimerButHandler::ToevoegenState(bool enabled)
{
    state(userInterface()->butToevoegen, enabled);
}

void TTimerButHandler::KopierenState(bool enabled)
{
    state(userInterface()->ButKopie, enabled);
}

void TTimerButHandler::WissenState(bool enabled)
{
    state(userInterface()->ButWissen, enabled);
}
