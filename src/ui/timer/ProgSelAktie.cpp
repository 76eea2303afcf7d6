/*
 * Builds and runs the command dialog. The constructor lays out the panel, binds each command
 * button to press, and binds OK and back. FormShow copies OnOffDim and WakeUpInterval into the
 * private _choice, then enables the dimmer and wake-up buttons from HasDimmer and the
 * program-table entries in theAktieList. Every press goes through _choice, and drawButtons then
 * redraws the selection from its OnOffDim. Only OK copies _choice back into the public fields, so
 * back leaves them as they were set.
 */
#include "ProgSelAktie.h"

#include "Artwork.h"
#include "Controls.h"
#include "GradBtn.h"
#include "Language.h"
#include "OptionDialogParts.h"
#include "ProgAktieList.h"
#include "Utilities.h"

#include <utility>

namespace {

constexpr int dialogWidth = 352;
constexpr int dialogHeight = 375;
constexpr int corner = 25;
constexpr int panelWidth = 144;
constexpr int panelHeight = 337;
constexpr int wide = 130;
constexpr int narrow = 40;
constexpr int high = 40;
// The three columns are 45 pixels apart. The 40-pixel buttons therefore leave 5-pixel gaps, and
// the third button ends at 137, inside the 144-pixel panel.
constexpr int column1 = 7;
constexpr int column2 = 52;
constexpr int column3 = 97;

} // namespace

TFormAktie::TFormAktie(QWidget* mainWindow)
    : TModalDialog(mainWindow, dialogWidth, dialogHeight, corner)
{
    setObjectName(QStringLiteral("FormAktie"));
    setBackground(artwork(QStringLiteral("timer/command-dialog")));
    pnlAktie = dialogPanel(this, "pnlAktie", 16, 19, panelWidth, panelHeight, "timer/command-panel");
    TUtilities::SetPanelCaption(pnlAktie, gettext(txtProgSelAktie));
    ButOn = dialogButton(pnlAktie, "ButOn", column1, 42, gettext(txtAan), wide, high);
    ButDimmer = dialogButton(pnlAktie, "ButDimmer", column1, 88, gettext(txtDimstand), wide, high);
    ButDimDn = dialogButton(pnlAktie, "ButDimDn", column1, 134, QStringLiteral("-"), narrow, high);
    LDimmer = dialogLabel(pnlAktie, column2, 142, narrow, 24, 19);
    LDimmer->setObjectName(QStringLiteral("LDimmer"));
    // The dim level label gets a bold copy of the 19-pixel font that dialogLabel set plain.
    LDimmer->setFont([] {
        QFont bold = arialFont(19);
        bold.setBold(true);
        return bold;
    }());
    ButDimUp = dialogButton(pnlAktie, "ButDimUp", column3, 134, QStringLiteral("+"), narrow, high);
    ButOff = dialogButton(pnlAktie, "ButOff", column1, 180, gettext(txtUit), wide, high);
    lblWakeUp = dialogLabel(pnlAktie, 0, 232, panelWidth, 22, 17);
    lblWakeUp->setObjectName(QStringLiteral("lblWakeUp"));
    lblWakeUp->setText(gettext(txtWakeUp));
    lblMinuten = dialogLabel(pnlAktie, 0, 254, panelWidth, 20, 15);
    lblMinuten->setObjectName(QStringLiteral("lblMinuten"));
    lblMinuten->setText(gettext(txtMinuten));
    ButWakeUp10 = dialogButton(pnlAktie, "ButWakeUp10", column1, 280, QStringLiteral("10"), narrow, high);
    ButWakeUp20 = dialogButton(pnlAktie, "ButWakeUp20", column2, 280, QStringLiteral("20"), narrow, high);
    ButWakeUp30 = dialogButton(pnlAktie, "ButWakeUp30", column3, 280, QStringLiteral("30"), narrow, high);
    ButExit = dialogButton(this, "ButExit", 198, 16, gettext(txtTerug));
    ButOK = dialogButton(this, "ButOK", 198, 62, gettext(txtOK));

    bindButton(ButExit, [this](QObject*) { done(Rejected); });
    bindButton(ButOK, [this](QObject*) {
        // Both fields are written before done, so the caller reads the new values once exec
        // returns Accepted.
        OnOffDim = _choice.OnOffDim;
        WakeUpInterval = _choice.WakeUpInterval;
        done(Accepted);
    });
    // Each button and its command are bound in one loop. The lambda captures the command by value
    // because this array goes out of scope when the constructor ends.
    const std::pair<TGradBtn*, CommandButton> commands[] = {{ButOn, CommandButton::On},
        {ButDimmer, CommandButton::Dimmer}, {ButDimUp, CommandButton::DimUp}, {ButDimDn, CommandButton::DimDown},
        {ButOff, CommandButton::Off}, {ButWakeUp10, CommandButton::WakeUp10}, {ButWakeUp20, CommandButton::WakeUp20},
        {ButWakeUp30, CommandButton::WakeUp30}};
    for (const auto& [button, command] : commands)
        bindButton(button, [this, command](QObject*) { press(command); });
}

void TFormAktie::FormShow()
{
    // The edit works on this copy, so a rejected dialog never changes the public fields.
    _choice = CommandChoice {OnOffDim, WakeUpInterval};
    for (TGradBtn* button : {ButDimmer, ButDimUp, ButDimDn})
        button->setEnabled(HasDimmer);
    LDimmer->setVisible(HasDimmer);
    LDimmer->setText(QString::number(shownDimLevel(OnOffDim)));
    // With no list the count is 0, the same as for an empty list.
    const int entries = theAktieList ? TUtilities::EntriesUsedInProgTable(*theAktieList) : 0;
    const bool wakeUps = wakeUpEnabled(HasDimmer, entries, WakeUpInterval);
    for (TGradBtn* button : {ButWakeUp10, ButWakeUp20, ButWakeUp30})
        button->setEnabled(wakeUps);
    drawButtons();
}

void TFormAktie::press(CommandButton button)
{
    // The dim level shown in LDimmer is read back and handed to the choice along with the button.
    _choice.press(button, LDimmer->text().toInt());
    // Only the dim buttons can change the level, so only they rewrite the label.
    if (button == CommandButton::Dimmer || button == CommandButton::DimUp || button == CommandButton::DimDown)
        LDimmer->setText(QString::number(_choice.OnOffDim));
    drawButtons();
}

void TFormAktie::drawButtons()
{
    // All eight buttons are cleared first, so at most one stays selected after a change.
    for (TGradBtn* button : {ButOn, ButDimmer, ButDimDn, ButDimUp, ButOff, ButWakeUp10, ButWakeUp20, ButWakeUp30})
        TUtilities::setButtonNotSelected(button);
    // buttonFor gives null for the dim arrows and for None, and then nothing is drawn selected.
    if (TGradBtn* chosen = buttonFor(selectedCommandButton(_choice.OnOffDim)))
        TUtilities::setButtonSelected(chosen);
}

TGradBtn* TFormAktie::buttonFor(CommandButton button) const
{
    switch (button) {
    case CommandButton::Off: return ButOff;
    case CommandButton::Dimmer: return ButDimmer;
    case CommandButton::On: return ButOn;
    case CommandButton::WakeUp10: return ButWakeUp10;
    case CommandButton::WakeUp20: return ButWakeUp20;
    case CommandButton::WakeUp30: return ButWakeUp30;
    case CommandButton::DimUp:
    case CommandButton::DimDown:
    case CommandButton::None: return nullptr;
    }
    // Reached only for a value outside the listed enumerators.
    return nullptr;
}
