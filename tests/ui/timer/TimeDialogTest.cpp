/*
 * Tests the time dialog TFormTijd and the free functions it uses to check entries and to convert
 * sun offsets. TimeFields mirrors the four fields the dialog reads on show and writes on OK; the
 * fixture's run copies a start value into a fresh dialog, queues an answer that acts on it and
 * presses OK if asked, and keeps the dialog so the test can inspect it after exec. The default
 * TimeFields, hour 24 with no offset, is what the cases call a fresh action; the dialog then
 * offers 12:00 on its clock panel.
 */
#include "GradBtn.h"
#include "Language.h"
#include "LoadSave.h"
#include "OptionDialogParts.h"
#include "ProgSetTime.h"
#include "TimeEntryRules.h"
#include "TimerDialogTest.h"
#include "UiTestApp.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>

namespace {

struct TimeFields {
    // 24 is outside the valid clock hours; the sun cases store hour 24 with a non-zero zonOffset.
    int uur = 24;
    int minuut = 0;
    int zonOffset = 0;
    bool random = false;

    bool operator==(const TimeFields&) const = default;
};

// gtest calls this to print a TimeFields in a failed EXPECT_EQ, e.g. {7:5, offset 0}.
void PrintTo(const TimeFields& t, std::ostream* out)
{
    *out << "{" << t.uur << ":" << t.minuut << ", offset " << t.zonOffset << (t.random ? ", random}" : "}");
}

TimeFields fieldsOf(const TFormTijd& dialog)
{
    return {dialog.NewUur, dialog.NewMinuut, dialog.NewZonOffset, dialog.NewRandom};
}

// A person can press only an enabled button.
void press(TGradBtn* button)
{
    // OK is disabled while an entry is invalid; pressing it then does nothing, the answer returns
    // without closing the dialog, and the invalid cases expect exec to end Rejected.
    if (button->isEnabled())
        button->click();
}

// Clicks into the field (which selects its text) and types over it.
void typeInto(QLineEdit* field, const QString& text)
{
    // The click must come first; keyClicks alone would insert at the cursor beside the shown
    // value.
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClicks(field, text);
}

class TimeDialog : public TimerDialogTest {
protected:
    // Opens a dialog on `start`, lets `act` work on it as a person would,
    // then presses OK; returns exec's result, the dialog left for inspection.
    int run(const TimeFields& start, const std::function<void(TFormTijd&)>& act, bool pressOk = true)
    {
        // A new dialog for each run, destroying the previous one, so nothing from an earlier run
        // in the same test can carry over.
        dialog = std::make_unique<TFormTijd>();
        dialog->NewUur = start.uur;
        dialog->NewMinuut = start.minuut;
        dialog->NewZonOffset = start.zonOffset;
        dialog->NewRandom = start.random;
        // Read through this lambda, so a test can change randomOffered between runs and the next
        // dialog sees the new value.
        dialog->randomPossible = [this] { return randomOffered; };
        // act is captured by reference, which holds because exec runs the answer and returns
        // before run does.
        TModalDialog::setNextAnswer([&act, pressOk](TModalDialog& shown) {
            auto& time = static_cast<TFormTijd&>(shown);
            act(time);
            if (pressOk)
                press(time.ButOK);
        });
        return dialog->exec();
    }

    std::unique_ptr<TFormTijd> dialog;
    bool randomOffered = true;
};

TEST(TimeEntryRules, FieldsAcceptTheirRangesAndNothingElse)
{
    // Spaces around a number are accepted, a blank or empty text is not; hours run 0 to 23.
    for (const char* text : {"0", "00", "23", " 7", "07 "})
        EXPECT_TRUE(isValidUur(QString::fromLatin1(text))) << text;
    for (const char* text : {"24", "-1", "", "ab", "1a", " "})
        EXPECT_FALSE(isValidUur(QString::fromLatin1(text))) << text;
    // Minutes and offsets share the range 0 to 59.
    EXPECT_TRUE(isValidMinuut(QStringLiteral("59")));
    EXPECT_FALSE(isValidMinuut(QStringLiteral("60")));
    EXPECT_TRUE(isValidOffset(QStringLiteral("0")));
    EXPECT_TRUE(isValidOffset(QStringLiteral("59")));
    EXPECT_FALSE(isValidOffset(QStringLiteral("60")));
}

TEST(TimeEntryRules, SunOffsetsEncodeAndFillTheDaylightPanelBothWays)
{
    struct Case {
        int zonOffset;
        std::optional<DaylightFilling> filling;
    };
    // Offsets 1 to 119 are sunrise and 121 to 239 sunset, counted from 60 and 180: 45 is 15 before
    // sunrise (60 - 45) and 195 is 15 after sunset (180 + 15); 120, 240 and negatives have no
    // filling.
    const Case cases[] = {
        {0, DaylightFilling {0, true, true}},
        {1, DaylightFilling {59, true, true}},
        {45, DaylightFilling {15, true, true}},
        {60, DaylightFilling {0, true, true}},
        {75, DaylightFilling {15, false, true}},
        {119, DaylightFilling {59, false, true}},
        {120, std::nullopt},
        {121, DaylightFilling {59, true, false}},
        {180, DaylightFilling {0, true, false}},
        {195, DaylightFilling {15, false, false}},
        {239, DaylightFilling {59, false, false}},
        {240, std::nullopt},
        {-5, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(daylightFilling(c.zonOffset), c.filling) << c.zonOffset;
        // Offset 0 is left out of the round trip: it fills the panel as 0 before sunrise, which
        // encodes back to 60, not 0.
        if (c.filling && c.zonOffset != 0) {
            const DaylightFilling& f = *c.filling;
            EXPECT_EQ(encodeZonOffset(f.minutes, f.voor, f.zonOp), c.zonOffset) << "round trip of " << c.zonOffset;
        }
    }
}

TEST_F(TimeDialog, OkStoresWhatWasEnteredAndRefusesInvalidEntries)
{
    // Builds an answer that switches to the daylight panel, types the minutes, and picks before or
    // after and sunrise or sunset through member pointers such as &TFormTijd::ButNa.
    const auto daylight = [](const char* minutes, TGradBtn* TFormTijd::*voorNa, TGradBtn* TFormTijd::*zon) {
        return [=](TFormTijd& d) {
            press(d.ButDaglicht);
            typeInto(d.EdZonOffset, QString::fromLatin1(minutes));
            press(d.*voorNa);
            press(d.*zon);
        };
    };
    const auto clock = [](const char* uur, const char* minuut) {
        return [=](TFormTijd& d) {
            typeInto(d.EdUur, QString::fromLatin1(uur));
            typeInto(d.EdMinuut, QString::fromLatin1(minuut));
        };
    };
    struct Case {
        const char* what;
        TimeFields start;
        std::function<void(TFormTijd&)> act;
        bool accepted;
        TimeFields stored;
    };
    // Rejected cases expect the fields unchanged, equal to this start value.
    const TimeFields fresh;
    // A sun action stores hour 24, minute 0 and the encoded offset: 10 before sunrise gives 60 -
    // 10 = 50 and drops the clock time 6:45; switching a sun action to clock time stores 12:00
    // with offset 0.
    const Case cases[] = {
        {"a new action", fresh, [](TFormTijd&) {}, true, {12, 0, 0, false}},
        {"a clock time", fresh, clock("7", "05"), true, {7, 5, 0, false}},
        {"a random time", fresh,
            [&](TFormTijd& d) {
                clock("23", "30")(d);
                press(d.ButRandom);
            },
            true, {23, 30, 0, true}},
        {"back to fixed", {8, 15, 0, true}, [](TFormTijd& d) { press(d.ButVasteTijd); }, true, {8, 15, 0, false}},
        {"hour 24", fresh, clock("24", "00"), false, fresh},
        {"minute 60", fresh, clock("10", "60"), false, fresh},
        {"hour not a number", fresh, clock("x", "00"), false, fresh},
        {"15 after sunset", fresh, daylight("15", &TFormTijd::ButNa, &TFormTijd::ButZonOnder), true, {24, 0, 195}},
        {"59 before sunrise", fresh, daylight("59", &TFormTijd::ButVoor, &TFormTijd::ButZonOp), true, {24, 0, 1}},
        {"0 before sunset", fresh, daylight("0", &TFormTijd::ButVoor, &TFormTijd::ButZonOnder), true, {24, 0, 180}},
        {"an offset of 60", fresh, daylight("60", &TFormTijd::ButNa, &TFormTijd::ButZonOp), false, fresh},
        {"a sun action kept", {24, 0, 75}, [](TFormTijd&) {}, true, {24, 0, 75}},
        {"a sun action made clock time", {24, 0, 75}, [](TFormTijd& d) { press(d.ButTijdstip); }, true, {12, 0, 0}},
        {"a clock action made a sun action", {6, 45, 0}, daylight("10", &TFormTijd::ButVoor, &TFormTijd::ButZonOp),
            true, {24, 0, 50}},
    };
    for (const Case& c : cases) {
        // run replaces dialog, so the check below reads the dialog of this case.
        const int result = run(c.start, c.act);
        EXPECT_EQ(result, c.accepted ? QDialog::Accepted : QDialog::Rejected) << c.what;
        EXPECT_EQ(fieldsOf(*dialog), c.stored) << c.what;
    }
}

TEST_F(TimeDialog, InvalidFieldsTurnRedAndSayWhy)
{
    // pressOk is false, so the dialog stays as the answer left it and shows its validation state.
    run(
        {}, [](TFormTijd& d) { typeInto(d.EdUur, QStringLiteral("24")); }, false);
    // Only the hour was typed, so the minute field keeps its valid shown value.
    EXPECT_FALSE(dialog->EdUur->shownValid());
    EXPECT_EQ(dialog->EdUur->palette().color(QPalette::Base), QColor(255, 0, 0));
    EXPECT_TRUE(dialog->EdMinuut->shownValid());
    EXPECT_EQ(dialog->LRandom->text(), gettext(txtOngeldig));

    run(
        {},
        [](TFormTijd& d) {
            // A valid hour with random chosen still gets a message in LRandom, txtMax1Uur rather
            // than txtOngeldig.
            typeInto(d.EdUur, QStringLiteral("9"));
            press(d.ButRandom);
        },
        false);
    EXPECT_TRUE(dialog->EdUur->shownValid());
    EXPECT_EQ(dialog->LRandom->text(), gettext(txtMax1Uur));

    run(
        {},
        [](TFormTijd& d) {
            press(d.ButDaglicht);
            // 77 is beyond the offset range 0 to 59.
            typeInto(d.EdZonOffset, QStringLiteral("77"));
            press(d.ButNa);
        },
        false);
    EXPECT_FALSE(dialog->EdZonOffset->shownValid());
    EXPECT_EQ(dialog->Loffset->text(), gettext(txtOngeldig));
    EXPECT_TRUE(dialog->ButVoor->isButtonSelected()) << "no choice while the offset is invalid";
    EXPECT_FALSE(dialog->ButNa->isButtonSelected());
}

TEST_F(TimeDialog, OpensOnThePanelOfTheActionWithItsChoicesDrawn)
{
    // Offset 75 fills the panel as 15 after sunrise, as in the daylightFilling table.
    run(
        {24, 0, 75}, [](TFormTijd&) {}, false);
    EXPECT_TRUE(dialog->pnlDaglicht->isVisibleTo(dialog.get()));
    EXPECT_FALSE(dialog->pnlTijdstip->isVisibleTo(dialog.get()));
    EXPECT_TRUE(dialog->ButDaglicht->isButtonSelected());
    EXPECT_FALSE(dialog->ButTijdstip->isButtonSelected());
    EXPECT_EQ(dialog->EdZonOffset->text(), "15");
    EXPECT_TRUE(dialog->ButNa->isButtonSelected());
    EXPECT_FALSE(dialog->ButVoor->isButtonSelected());
    EXPECT_TRUE(dialog->ButZonOp->isButtonSelected());
    EXPECT_FALSE(dialog->ButZonOnder->isButtonSelected());

    run(
        {24, 0, 0}, [](TFormTijd&) {}, false);
    EXPECT_TRUE(dialog->pnlTijdstip->isVisibleTo(dialog.get()));
    EXPECT_EQ(dialog->EdUur->text(), "12");
    EXPECT_EQ(dialog->EdMinuut->text(), "00");
    EXPECT_TRUE(dialog->ButVasteTijd->isButtonSelected());
    EXPECT_FALSE(dialog->ButRandom->isButtonSelected());
    EXPECT_EQ(dialog->LRandom->text(), gettext(txtVasteTijd));
}

TEST_F(TimeDialog, CancelLeavesTheFieldsAsTheyWereSet)
{
    const TimeFields start {6, 45, 0, true};
    const int result = run(
        start,
        [](TFormTijd& d) {
            // Several changes, including a switch of panel, then back: none of them may reach the
            // fields.
            typeInto(d.EdUur, QStringLiteral("9"));
            press(d.ButVasteTijd);
            press(d.ButDaglicht);
            press(d.ButExit);
        },
        false);
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(fieldsOf(*dialog), start);
}

TEST_F(TimeDialog, WithoutRandomFixedTimeIsChosenAndTheReasonShownWhateverTheHintSetting)
{
    // The store is pointed at a temporary folder, so writing showHints leaves the normal data
    // folder alone; the folder is removed when it goes out of scope.
    QTemporaryDir folder;
    TLoadSave::setDataFolder(folder.path());
    const auto store = TLoadSave::instance();
    for (const bool showHints : {true, false}) {
        // The same outcome is expected for both hint settings.
        store->write([&](TLoadSave& s) { s.Environment.showHints = showHints; });

        randomOffered = false;
        // Random was stored on, but with random unavailable the dialog falls back to fixed time,
        // so OK stores random false even though the answer presses the disabled random button.
        run({21, 0, 0, true}, [](TFormTijd& d) { press(d.ButRandom); });
        EXPECT_FALSE(dialog->ButRandom->isEnabled()) << showHints;
        EXPECT_TRUE(dialog->ButVasteTijd->isButtonSelected()) << showHints;
        EXPECT_TRUE(dialog->lblRndHint->isVisibleTo(dialog.get())) << showHints;
        EXPECT_EQ(dialog->lblRndHint->text(), gettext(txtRndHint));
        EXPECT_EQ(fieldsOf(*dialog), (TimeFields {21, 0, 0, false})) << showHints;

        randomOffered = true;
        run({21, 0, 0, true}, [](TFormTijd&) {});
        EXPECT_TRUE(dialog->ButRandom->isEnabled()) << showHints;
        EXPECT_FALSE(dialog->lblRndHint->isVisibleTo(dialog.get())) << showHints;
        // With random available no hint or tooltip appears, whatever showHints says.
        EXPECT_TRUE(dialog->toolTip().isEmpty()) << showHints;
        EXPECT_EQ(fieldsOf(*dialog), (TimeFields {21, 0, 0, true})) << showHints;
    }
    // The dialog goes before the store instance, and the data folder is cleared last, so later
    // tests start without this temporary path.
    dialog.reset();
    TLoadSave::destroyInstance();
    TLoadSave::setDataFolder(QString());
}

} // namespace
