/*
 * Tests for the action command dialog TFormAktie. Each run builds a fresh dialog from a start
 * command, a dimmer flag and an optional working list, and queues an answer that presses the
 * case's buttons and then OK. It returns exec's result and keeps the dialog so its fields and the
 * drawn selection can be read afterwards. The tables cover switching on and off, dim levels
 * limited to 1..16, the three wake-up lengths, cancel, and whether a wake-up is offered given how
 * many entries the working list already holds.
 */
#include "GradBtn.h"
#include "ProgAktieList.h"
#include "ProgSelAktie.h"
#include "TimerDialogTest.h"
#include "UiTestApp.h"

#include "Controls.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Presses only enabled buttons, so a press on a disabled button quietly changes nothing. The
// wake-up limit cases rely on this: there the command must stay at its start value.
void press(TGradBtn* button)
{
    if (button->isEnabled())
        button->click();
}

// A working list of `plain` actions and `wakeUps` wake-up actions; the last
// one is the action being edited.
std::unique_ptr<ProgAktieList> workingList(int plain, int wakeUps)
{
    KeyedAktieList actions;
    for (int i = 0; i < plain + wakeUps; ++i) {
        // Each action gets a distinct index, 1.0, 2.0 and so on, so the keys in the list differ.
        auto aktie = std::make_shared<ProgAktie>(1.0 + i);
        // Plain actions switch on, and the rest carry command 20, one of the wake-up commands in
        // the table below.
        aktie->OnOffDim = i < plain ? ProgAktie::on : 20;
        actions.emplace_back(aktie->getIndex(), aktie);
    }
    return std::make_unique<ProgAktieList>(0, 0, std::move(actions));
}

class CommandDialog : public TimerDialogTest {
protected:
    // Opens a dialog for the command `onOffDim`, lets `act` press buttons,
    // then presses OK unless told not to; returns exec's result.
    int run(int onOffDim, bool hasDimmer, const std::function<void(TFormAktie&)>& act, bool pressOk = true,
        const ProgAktieList* list = nullptr)
    {
        dialog = std::make_unique<TFormAktie>();
        dialog->OnOffDim = onOffDim;
        // The interval is derived from the start command the way the test expects the dialog to
        // receive it: the distance above notChosen, or 0 when the start is not above it.
        dialog->WakeUpInterval = onOffDim > ProgAktie::notChosen ? onOffDim - ProgAktie::notChosen : 0;
        dialog->HasDimmer = hasDimmer;
        dialog->theAktieList = list;
        // `act` is captured by reference. The answer runs inside dialog->exec() before run
        // returns.
        TModalDialog::setNextAnswer([&act, pressOk](TModalDialog& shown) {
            auto& aktie = static_cast<TFormAktie&>(shown);
            act(aktie);
            if (pressOk)
                press(aktie.ButOK);
        });
        return dialog->exec();
    }

    // Collects the eight command buttons that are drawn selected, in a fixed order, so a check can
    // demand that exactly one is selected.
    std::vector<TGradBtn*> selectedButtons() const
    {
        std::vector<TGradBtn*> selected;
        for (TGradBtn* b : {dialog->ButOn, dialog->ButDimmer, dialog->ButDimDn, dialog->ButDimUp, dialog->ButOff,
                 dialog->ButWakeUp10, dialog->ButWakeUp20, dialog->ButWakeUp30})
            if (b->isButtonSelected())
                selected.push_back(b);
        return selected;
    }

    std::unique_ptr<TFormAktie> dialog;
};

TEST_F(CommandDialog, AnApplianceThatIsNoDimmerIsOnlySwitchedOnOrOff)
{
    // No buttons are pressed and OK is not pressed, so the dialog is only shown and inspected.
    run(
        ProgAktie::notChosen, false, [](TFormAktie&) {}, false);
    for (TGradBtn* b : {dialog->ButDimmer, dialog->ButDimUp, dialog->ButDimDn, dialog->ButWakeUp10, dialog->ButWakeUp20,
             dialog->ButWakeUp30})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(dialog->ButOn->isEnabled());
    EXPECT_TRUE(dialog->ButOff->isEnabled());
    EXPECT_FALSE(dialog->LDimmer->isVisibleTo(dialog.get()));
    EXPECT_TRUE(selectedButtons().empty()) << "nothing chosen yet";

    EXPECT_EQ(run(ProgAktie::notChosen, false, [](TFormAktie& d) { press(d.ButOn); }), QDialog::Accepted);
    EXPECT_EQ(dialog->OnOffDim, ProgAktie::on);
    EXPECT_EQ(selectedButtons(), std::vector<TGradBtn*> {dialog->ButOn});
}

TEST_F(CommandDialog, ButtonsSetTheCommandWithinTheDimBounds)
{
    using Presses = std::vector<TGradBtn * TFormAktie::*>;
    struct Case {
        const char* what;
        int start;
        Presses presses;
        int onOffDim;
        int wakeUpInterval;
        const char* shownLevel;
        // The single button expected to be drawn selected. Both dim up and dim down select
        // ButDimmer.
        TGradBtn* TFormAktie::*selected;
    };
    const Case cases[] = {
        {"off", 17, {&TFormAktie::ButOff}, 0, 0, "8", &TFormAktie::ButOff},
        {"on after a wake-up", 21, {&TFormAktie::ButOn}, 17, 0, "8", &TFormAktie::ButOn},
        {"the level shown", 5, {&TFormAktie::ButDimmer}, 5, 0, "5", &TFormAktie::ButDimmer},
        {"a level from on", 17, {&TFormAktie::ButDimUp}, 9, 0, "9", &TFormAktie::ButDimmer},
        {"down twice", 8, {&TFormAktie::ButDimDn, &TFormAktie::ButDimDn}, 6, 0, "6", &TFormAktie::ButDimmer},
        {"no higher than 16", 16, {&TFormAktie::ButDimUp}, 16, 0, "16", &TFormAktie::ButDimmer},
        {"no lower than 1", 1, {&TFormAktie::ButDimDn}, 1, 0, "1", &TFormAktie::ButDimmer},
        {"up ends a wake-up", 19, {&TFormAktie::ButDimUp}, 9, 0, "9", &TFormAktie::ButDimmer},
        {"wake-up 10", 0, {&TFormAktie::ButWakeUp10}, 19, 1, "8", &TFormAktie::ButWakeUp10},
        {"wake-up 30 then 20", 4, {&TFormAktie::ButWakeUp30, &TFormAktie::ButWakeUp20}, 20, 2, "4",
            &TFormAktie::ButWakeUp20},
    };
    for (const Case& c : cases) {
        // Trace for "down twice": 8 becomes 7, then 6, and the label shows "6". For "wake-up 30
        // then 20", the last press wins, giving 20 with interval 2, while the label keeps the
        // start level 4.
        const int result = run(c.start, true, [&c](TFormAktie& d) {
            for (TGradBtn* TFormAktie::*button : c.presses)
                press(d.*button);
        });
        EXPECT_EQ(result, QDialog::Accepted) << c.what;
        EXPECT_EQ(dialog->OnOffDim, c.onOffDim) << c.what;
        EXPECT_EQ(dialog->WakeUpInterval, c.wakeUpInterval) << c.what;
        EXPECT_EQ(dialog->LDimmer->text(), c.shownLevel) << c.what;
        EXPECT_EQ(selectedButtons(), std::vector<TGradBtn*> {(*dialog).*c.selected}) << c.what;
    }
}

TEST_F(CommandDialog, CancelLeavesTheFieldsAsTheyWereSet)
{
    const int result = run(
        5, true,
        [](TFormAktie& d) {
            press(d.ButWakeUp20);
            press(d.ButExit);
        },
        false);
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(dialog->OnOffDim, 5);
    // The fields keep their values after cancel even though wake-up 20 was pressed, so the dialog
    // writes them only on OK.
    EXPECT_EQ(dialog->WakeUpInterval, 0);
}

TEST_F(CommandDialog, AWakeUpIsOfferedWhileItsNineExtraEntriesFit)
{
    struct Case {
        int plain;
        int wakeUps;
        int start;
        bool hasDimmer;
        bool offered;
    };
    const Case cases[] = {
        {290, 0, 17, true, true}, // 290 + 9 = 299
        {291, 0, 17, true, true}, // 300 exactly
        {292, 0, 17, true, false},
        {295, 0, 17, true, false},
        {285, 1, 20, true, true}, // 295 entries, the action itself a wake-up: its length may change
        {0, 0, 17, false, false},
    };
    for (const Case& c : cases) {
        const auto list = workingList(c.plain, c.wakeUps);
        const int result = run(
            c.start, c.hasDimmer, [](TFormAktie& d) { press(d.ButWakeUp30); }, true, list.get());
        // Each wake-up already in the list counts as ten entries, so 285 plain plus 1 wake-up
        // gives 295.
        const int entries = c.plain + 10 * c.wakeUps;
        EXPECT_EQ(result, QDialog::Accepted);
        for (TGradBtn* b : {dialog->ButWakeUp10, dialog->ButWakeUp20, dialog->ButWakeUp30})
            EXPECT_EQ(b->isEnabled(), c.offered) << entries << " entries";
        // 21 is what wake-up 30 sets, as in the table above. When it is not offered, the press is
        // skipped and the start value remains.
        EXPECT_EQ(dialog->OnOffDim, c.offered ? 21 : c.start) << entries << " entries";
    }
}

} // namespace
