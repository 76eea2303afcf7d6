/*
 * Builds and runs the time dialog, which edits either a clock time or an offset from sunrise or
 * sunset on two panels that share one place. FormShow copies the four New... fields into private
 * working values and opens the panel that NewZonOffset points to. The panel switches, the option
 * buttons and the text-changed checks all update those working values. Only ButOKClick copies them
 * back, after checking the shown panel, and it clears the other panel's value. The field checks
 * and the offset encoding come from TimeEntryRules.
 */
#include "ProgSetTime.h"

#include "Artwork.h"
#include "Controls.h"
#include "GradBtn.h"
#include "Guarded.h"
#include "Language.h"
#include "OptionDialogParts.h"
#include "TimeEntryRules.h"
#include "Utilities.h"

#include <QSignalBlocker>

namespace {

constexpr int dialogWidth = 497;
constexpr int dialogHeight = 272;
constexpr int corner = 25;
constexpr int panelLeft = 24;
constexpr int panelTop = 24;
constexpr int panelWidth = 288;
constexpr int panelHeight = 224;
constexpr int fieldPixels = 23;
constexpr int optionsTop = 120;
constexpr int leftOption = 9;
constexpr int rightOption = 149;

// Pads the number to two digits with zeros: 5 gives "05", while 12 stays "12".
QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0'));
}

} // namespace

TFormTijd::TFormTijd(QWidget* mainWindow)
    : TModalDialog(mainWindow, dialogWidth, dialogHeight, corner)
{
    setObjectName(QStringLiteral("FormTijd"));
    setBackground(artwork(QStringLiteral("timer/time-dialog")));
    buildClockPanel();
    buildDaylightPanel();
    ButExit = dialogButton(this, "ButExit", 334, 32, gettext(txtTerug));
    ButOK = dialogButton(this, "ButOK", 334, 84, gettext(txtOK));
    ButDaglicht = dialogButton(this, "ButDaglicht", 334, 152, gettext(txtDaglicht));
    ButTijdstip = dialogButton(this, "ButTijdstip", 332, 198, gettext(txtTijdstip));
    bindButtons();
}

void TFormTijd::buildClockPanel()
{
    // Both panels take the same place. Exactly one is shown at a time, and _daylightShown records
    // which one.
    pnlTijdstip = dialogPanel(this, "pnlTijdstip", panelLeft, panelTop, panelWidth, panelHeight, "timer/option-panel");
    TUtilities::SetPanelCaption(pnlTijdstip, gettext(txtTijdstip));
    EdUur = place(new TNumberField(pnlTijdstip, "EdUur", fieldPixels), 98, 48, 33, 34);
    TLabel* colon = dialogLabel(pnlTijdstip, 131, 44, 26, 38, 30);
    colon->setText(QStringLiteral(":"));
    EdMinuut = place(new TNumberField(pnlTijdstip, "EdMinuut", fieldPixels), 157, 48, 33, 34);
    LRandom = dialogLabel(pnlTijdstip, 0, 88, panelWidth, 24, 16);
    LRandom->setObjectName(QStringLiteral("LRandom"));
    ButVasteTijd = dialogButton(pnlTijdstip, "ButVasteTijd", leftOption, optionsTop, gettext(txtVasteTijd));
    ButRandom = dialogButton(pnlTijdstip, "ButRandom", rightOption, optionsTop, gettext(txtRandom));
    lblRndHint = dialogLabel(pnlTijdstip, 8, 168, panelWidth - 16, 48, 15);
    lblRndHint->setObjectName(QStringLiteral("lblRndHint"));
    lblRndHint->setWordWrap(true);
    lblRndHint->setText(gettext(txtRndHint));
    // FormShow shows it only when random is not offered.
    lblRndHint->hide();
}

void TFormTijd::buildDaylightPanel()
{
    pnlDaglicht = dialogPanel(this, "pnlDaglicht", panelLeft, panelTop, panelWidth, panelHeight, "timer/option-panel");
    TUtilities::SetPanelCaption(pnlDaglicht, gettext(txtDaglicht));
    EdZonOffset = place(new TNumberField(pnlDaglicht, "EdZonOffset", fieldPixels), 80, 48, 33, 34);
    Loffset = dialogLabel(pnlDaglicht, 121, 53, 160, 24, 16);
    Loffset->setObjectName(QStringLiteral("Loffset"));
    Loffset->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ButVoor = dialogButton(pnlDaglicht, "ButVoor", leftOption, optionsTop, gettext(txtVoor));
    ButNa = dialogButton(pnlDaglicht, "ButNa", leftOption, optionsTop + 50, gettext(txtNa));
    ButZonOp = dialogButton(pnlDaglicht, "ButZonOp", rightOption, optionsTop, gettext(txtZonOp));
    ButZonOnder = dialogButton(pnlDaglicht, "ButZonOnder", rightOption, optionsTop + 50, gettext(txtZonOnder));
    // One of each pair is always chosen: the offset is read from them.
    choose(ButVoor, ButNa);
    choose(ButZonOp, ButZonOnder);
    pnlDaglicht->hide();
}

void TFormTijd::bindButtons()
{
    bindButton(ButExit, [this](QObject*) { done(Rejected); });
    bindButton(ButOK, [this](QObject*) { ButOKClick(); });
    bindButton(ButTijdstip, [this](QObject*) { ButTijdstipClick(); });
    bindButton(ButDaglicht, [this](QObject*) { ButDaglichtClick(); });
    bindButton(ButVasteTijd, [this](QObject*) { chooseRandom(false); });
    bindButton(ButRandom, [this](QObject*) { chooseRandom(true); });
    // The sender is the pressed button, so one lambda serves all four daylight choices.
    for (TGradBtn* button : {ButVoor, ButNa, ButZonOp, ButZonOnder})
        bindButton(button, [this](QObject* sender) { chooseDaylight(static_cast<TGradBtn*>(sender)); });
    // Both clock fields decide the state label, so a change of either checks both.
    connectGuarded(EdUur, &QLineEdit::textChanged, this, [this] { ValidTime(); });
    connectGuarded(EdMinuut, &QLineEdit::textChanged, this, [this] { ValidTime(); });
    connectGuarded(EdZonOffset, &QLineEdit::textChanged, this, [this] { ValidOffset(); });
}

void TFormTijd::FormShow()
{
    // With no clock time set, the hour opens at 12.
    _uur = NewUur == ProgAktie::noClockTime ? 12 : NewUur;
    _minuut = NewMinuut;
    _zonOffset = NewZonOffset;
    _random = NewRandom;
    // A nonzero offset means the action is timed from the sun, so the daylight panel opens;
    // otherwise the clock panel opens.
    if (_zonOffset != 0)
        ButDaglichtClick();
    else
        ButTijdstipClick();

    // When randomPossible is not set, random is always offered.
    const bool offered = !randomPossible || randomPossible();
    ButRandom->setEnabled(offered);
    lblRndHint->setVisible(!offered);
    setToolTip(offered ? QString() : gettext(txtRndHint));
    if (!offered) {
        // Random cannot be chosen, so the time is switched to fixed. That call moves focus to
        // EdUur, so focus is then put back on the field of the shown panel.
        chooseRandom(false);
        (_daylightShown ? EdZonOffset : EdUur)->setFocus();
    }
}

void TFormTijd::ButTijdstipClick()
{
    choose(ButTijdstip, ButDaglicht);
    _daylightShown = false;
    pnlDaglicht->hide();
    pnlTijdstip->show();
    {
        // Filled as a pair: a check between the two would read the other's old text.
        const QSignalBlocker uurQuiet(EdUur);
        const QSignalBlocker minuutQuiet(EdMinuut);
        EdUur->setText(twoDigits(_uur));
        EdMinuut->setText(twoDigits(_minuut));
    }
    // The pair is checked once here, with both texts in place.
    ValidTime();
    EdUur->setFocus();
    // Redraws the fixed/random pair from the working value, which ValidTime also reads for its
    // label.
    chooseRandom(_random);
}

void TFormTijd::ButDaglichtClick()
{
    choose(ButDaglicht, ButTijdstip);
    _daylightShown = true;
    pnlTijdstip->hide();
    pnlDaglicht->show();
    // fillDaylight sets the text with its check muted. ValidOffset therefore runs here, once the
    // before/after and sunrise/sunset choices match the text.
    fillDaylight(_zonOffset);
    ValidOffset();
    EdZonOffset->setFocus();
}

void TFormTijd::chooseRandom(bool random)
{
    _random = random;
    if (random)
        choose(ButRandom, ButVasteTijd);
    else
        choose(ButVasteTijd, ButRandom);
    // The state label names fixed or random, so it is redrawn with the new choice.
    ValidTime();
    EdUur->setFocus();
}

void TFormTijd::chooseDaylight(TGradBtn* pressed)
{
    // While the minutes are invalid, a press leaves the choices as they are.
    if (!ValidOffset())
        return;
    if (pressed == ButVoor || pressed == ButNa)
        choose(pressed, pressed == ButVoor ? ButNa : ButVoor);
    else
        choose(pressed, pressed == ButZonOp ? ButZonOnder : ButZonOp);
    // Re-encodes _zonOffset, because the pair that just changed is part of it.
    ValidOffset();
}

bool TFormTijd::ValidTime()
{
    const bool uurValid = isValidUur(EdUur->text());
    const bool minuutValid = isValidMinuut(EdMinuut->text());
    EdUur->showValid(uurValid);
    EdMinuut->showValid(minuutValid);
    // An invalid field keeps the last valid value in _uur or _minuut. Switching panels and back
    // then refills the field with that value.
    if (uurValid)
        _uur = *timeFieldNumber(EdUur->text());
    if (minuutValid)
        _minuut = *timeFieldNumber(EdMinuut->text());
    if (!uurValid || !minuutValid)
        LRandom->setText(gettext(txtOngeldig));
    else
        LRandom->setText(gettext(_random ? txtMax1Uur : txtVasteTijd));
    return uurValid && minuutValid;
}

bool TFormTijd::ValidOffset()
{
    const bool valid = isValidOffset(EdZonOffset->text());
    EdZonOffset->showValid(valid);
    if (!valid) {
        Loffset->setText(gettext(txtOngeldig));
        return false;
    }
    Loffset->setText(gettext(txtMinuten));
    // The offset is encoded from the selected buttons. For example, 15 minutes with before and
    // sunrise gives sunrise minus 15.
    _zonOffset = encodeZonOffset(
        *timeFieldNumber(EdZonOffset->text()), ButVoor->isButtonSelected(), ButZonOp->isButtonSelected());
    return true;
}

void TFormTijd::fillDaylight(int zonOffset)
{
    const std::optional<DaylightFilling> filling = daylightFilling(zonOffset);
    // For a value with no filling, the panel keeps its text and its choices.
    if (!filling)
        return;
    const QSignalBlocker quiet(EdZonOffset); // checked once the choices are set too
    EdZonOffset->setText(QString::number(filling->minutes));
    choose(filling->voor ? ButVoor : ButNa, filling->voor ? ButNa : ButVoor);
    choose(filling->zonOp ? ButZonOp : ButZonOnder, filling->zonOp ? ButZonOnder : ButZonOp);
}

void TFormTijd::ButOKClick()
{
    // Only the shown panel is checked, and the other panel's value is cleared: a daylight action
    // gets no clock time, and a clock action gets offset 0.
    if (_daylightShown) {
        if (!ValidOffset())
            return;
        _uur = ProgAktie::noClockTime;
        _minuut = 0;
    } else {
        if (!ValidTime())
            return;
        _zonOffset = 0;
    }
    NewUur = _uur;
    NewMinuut = _minuut;
    NewZonOffset = _zonOffset;
    // _random is stored whichever panel is shown.
    NewRandom = _random;
    done(Accepted);
}
