/*
 * Builds the month chooser: twelve month buttons in two columns under a centred every-month
 * button, each bound to `choose` with its value. The choice is kept in `_chosen` and drawn by
 * `drawChoice`. `FormShow` loads it from `NewMaand`, and only OK copies it back, so back leaves
 * `NewMaand` as it was.
 */
#include "FormMaand.h"

#include "Artwork.h"
#include "Controls.h"
#include "GradBtn.h"
#include "Language.h"
#include "OptionDialogParts.h"
#include "Utilities.h"

namespace {

constexpr int dialogWidth = 497;
constexpr int dialogHeight = 409;
// A wider rounding than the other timer dialogs: this one is taller.
constexpr int dialogCorner = 40;
constexpr int panelLeft = 24;
constexpr int panelTop = 24;
constexpr int panelWidth = 288;
constexpr int panelHeight = 361;
constexpr int rightColumn = 342;
// Every month centred on top, the months in two columns below it.
constexpr int elkeMaandLeft = (panelWidth - dialogButtonWidth) / 2;
constexpr int firstRowTop = 36;
constexpr int rowPitch = 46;
constexpr int columnLefts[] = {8, 151};

struct Month {
    const char* name;
    TextRow caption;
};
constexpr Month months[] = {{"ButJanuari", txtJanuari}, {"ButFebruari", txtFebruari}, {"ButMaart", txtMaart},
    {"ButApril", txtApril}, {"ButMei", txtMei}, {"ButJuni", txtJuni}, {"ButJuli", txtJuli},
    {"ButAugustus", txtAugustus}, {"ButSeptember", txtSeptember}, {"ButOktober", txtOktober},
    {"ButNovember", txtNovember}, {"ButDecember", txtDecember}};

} // namespace

TFormMaand::TFormMaand(QWidget* mainWindow)
    : TModalDialog(mainWindow, dialogWidth, dialogHeight, dialogCorner)
{
    setBackground(artwork(QStringLiteral("timer/month-dialog")));
    pnlMonth =
        captionedPanel(dialogPanel(this, "pnlMonth", panelLeft, panelTop, panelWidth, panelHeight, "timer/month-panel"),
            gettext(txtProgSelMonth));

    for (int k = 0; k < 12; ++k) {
        // Row 0 holds the every-month button, so months start one row down. k = 0 gives top 82,
        // left 8; k = 1 gives top 82, left 151; k = 11 gives 36 + 46 × 6 = 312, left 151.
        const int top = firstRowTop + rowPitch * (1 + k / 2);
        auto* button = dialogButton(pnlMonth, months[k].name, columnLefts[k % 2], top, gettext(months[k].caption));
        // Months are numbered from 1, so January is 1 and December 12.
        _maandButtons[k] = {button, k + 1};
    }
    ButElkeMaand = dialogButton(pnlMonth, "ButElkeMaand", elkeMaandLeft, firstRowTop, gettext(txtElkeMaand));
    // The thirteenth slot pairs the every-month button with `elkeMaand`, so `choose` and
    // `drawChoice` treat it like a month.
    _maandButtons[12] = {ButElkeMaand, elkeMaand};

    ButExit = dialogButton(this, "ButExit", rightColumn, 24, gettext(txtTerug));
    ButOK = dialogButton(this, "ButOK", rightColumn, 70, gettext(txtOK));

    for (const MaandButton& entry : _maandButtons)
        bindButton(entry.button, [this, maand = entry.maand](QObject*) { choose(maand); });
    bindButton(ButExit, [this](QObject*) { done(Rejected); });
    bindButton(ButOK, [this](QObject*) {
        NewMaand = _chosen;
        done(Accepted);
    });
}

void TFormMaand::FormShow()
{
    // Reloaded on each show, so an earlier run that was not accepted leaves no trace.
    _chosen = NewMaand;
    drawChoice();
}

void TFormMaand::choose(int maand)
{
    _chosen = maand;
    drawChoice();
}

void TFormMaand::drawChoice()
{
    // Exactly the button whose value equals `_chosen` is drawn selected. A value matching none,
    // such as 0, leaves every button unselected.
    for (const MaandButton& entry : _maandButtons) {
        if (entry.maand == _chosen)
            TUtilities::setButtonSelected(entry.button);
        else
            TUtilities::setButtonNotSelected(entry.button);
    }
}
