/*
 * Tests for the day and date dialog TFormDagDatum. As the tables here expect, NewDagDatum holds
 * either a day of the month from 1 to 31, or 128 plus weekday bits running from Sunday = 1 through
 * Monday = 2 up to Saturday = 64. Each test sets NewDagDatum, queues an answer that inspects the
 * dialog or clicks in it, runs exec, and then checks what was handed back. The weekday panel and
 * the date panel share one place, and the Datum and Weekdagen buttons switch between them. The
 * date field turns red and holds OK back while its text is not a valid day.
 */
#include "FormDagDatum.h"
#include "TimerDialogTest.h"

#include "Controls.h"
#include "GradBtn.h"
#include "Outline.h"
#include "UiTestApp.h"
#include "Utilities.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using DayDateDialog = TimerDialogTest;

QString captionOf(const QWidget* panel)
{
    // Looks up the caption label by its fixed name among the panel's children and gives an empty
    // string when there is none.
    const auto* caption = panel->findChild<TLabel*>(QLatin1String(TUtilities::panelCaptionName));
    return caption ? caption->text() : QString();
}

// The weekday bits of the weekday buttons drawn selected.
int selectedBits(const TFormDagDatum& dialog)
{
    int bits = 0;
    // Weekday entries are ORed by their bit. An entry with bit 0 adds nothing.
    for (const TFormDagDatum::WeekdagButton& entry : dialog.weekdagButtons())
        if (entry.button->isButtonSelected())
            bits |= entry.bit;
    return bits;
}

bool fieldIsRed(const TFormDagDatum& dialog)
{
    // A pure red base colour is how the field marks text that is not a date.
    return dialog.EdDatum->palette().color(QPalette::Base) == QColor(0xFF, 0, 0);
}

// Types `text` into the date field as a person would, over what it held.
void typeDatum(TFormDagDatum& dialog, const QString& text)
{
    // Select-all and Backspace clear the old text first. With a maximum length of 2, typing over a
    // full field would otherwise be cut off.
    dialog.EdDatum->selectAll();
    QTest::keyClick(dialog.EdDatum, Qt::Key_Backspace);
    QTest::keyClicks(dialog.EdDatum, text);
}

TEST_F(DayDateDialog, LayoutAndCaptions)
{
    TFormDagDatum dialog;
    EXPECT_EQ(dialog.size(), QSize(497, 272));
    EXPECT_EQ(dialog.mask(), roundedOutline(QSize(497, 272), 25));
    EXPECT_EQ(dialog.pnlDagen->geometry(), dialog.pnlDatum->geometry()) << "the two panels share one place";
    EXPECT_EQ(dialog.pnlDagen->size(), QSize(288, 224));
    EXPECT_EQ(captionOf(dialog.pnlDagen), "week days");
    EXPECT_EQ(captionOf(dialog.pnlDatum), "date");
    EXPECT_EQ(dialog.EdDatum->parentWidget(), dialog.pnlDatum);
    EXPECT_EQ(dialog.EdDatum->geometry(), QRect(106, 82, 63, 26));
    EXPECT_EQ(dialog.EdDatum->maxLength(), 2);

    struct Expected {
        const char* name;
        const QWidget* parent;
        QPoint position;
        const char* caption;
        int bit; // 0: not a weekday
    };
    const Expected expected[] = {
        {"ButElkeDag", dialog.pnlDagen, {7, 36}, "every day", 0},
        {"ButMaandag", dialog.pnlDagen, {151, 36}, "Monday", 2},
        {"ButDinsdag", dialog.pnlDagen, {8, 82}, "Tuesday", 4},
        {"ButWoensdag", dialog.pnlDagen, {151, 82}, "Wednesday", 8},
        {"ButDonderdag", dialog.pnlDagen, {8, 128}, "Thursday", 16},
        {"ButVrijdag", dialog.pnlDagen, {151, 128}, "Friday", 32},
        {"ButZaterdag", dialog.pnlDagen, {8, 174}, "Saturday", 64},
        {"ButZondag", dialog.pnlDagen, {151, 174}, "Sunday", 1},
        {"ButExit", &dialog, {342, 24}, "back", 0},
        {"ButOK", &dialog, {342, 70}, "OK", 0},
        {"ButDatum", &dialog, {342, 152}, "date", 0},
        {"ButWeekdagen", &dialog, {342, 198}, "week days", 0},
    };
    int bits = 0;
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        TGradBtn* b = button(dialog, e.name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->parentWidget(), e.parent);
        EXPECT_EQ(b->geometry(), QRect(e.position, QSize(130, 40)));
        EXPECT_EQ(b->caption(), e.caption);
        // Finds this button's weekday entry, if it has one, and checks its bit. Buttons with no
        // entry add nothing to `bits`.
        for (const TFormDagDatum::WeekdagButton& entry : dialog.weekdagButtons())
            if (entry.button == b) {
                EXPECT_EQ(entry.bit, e.bit);
                bits |= entry.bit;
            }
    }
    // 127 = 1 + 2 + 4 + 8 + 16 + 32 + 64, so each of the seven weekday bits belongs to some
    // button.
    EXPECT_EQ(bits, 127) << "every weekday has a button";
}

TEST_F(DayDateDialog, ShowsTheGivenValue)
{
    struct Case {
        int given;
        bool datePanel;
        bool datumSelected;
        bool weekdagenSelected;
        int weekdayBits;
        QString field;
    };
    // 0 and -4 show the weekday panel with nothing selected and neither mode button lit. 162 = 128
    // + 2 + 32 selects Monday and Friday, and 255 selects all seven days.
    const Case cases[] = {
        {0, false, false, false, 0, ""},
        {-4, false, false, false, 0, ""},
        {1, true, true, false, 0, "1"},
        {31, true, true, false, 0, "31"},
        {128, false, false, true, 0, ""},
        {162, false, false, true, 2 | 32, ""},
        {129, false, false, true, 1, ""},
        {255, false, false, true, 127, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        TFormDagDatum dialog;
        dialog.NewDagDatum = c.given;
        // The answer only inspects and closes nothing, so exec returns Rejected and the given
        // value must come back unchanged.
        TModalDialog::setNextAnswer([&](TModalDialog&) {
            EXPECT_EQ(dialog.pnlDatum->isVisibleTo(&dialog), c.datePanel);
            EXPECT_EQ(dialog.pnlDagen->isVisibleTo(&dialog), !c.datePanel);
            EXPECT_EQ(dialog.ButDatum->isButtonSelected(), c.datumSelected);
            EXPECT_EQ(dialog.ButWeekdagen->isButtonSelected(), c.weekdagenSelected);
            EXPECT_EQ(selectedBits(dialog), c.weekdayBits);
            if (c.datePanel) {
                EXPECT_EQ(dialog.EdDatum->text(), c.field);
            }
            // OK is enabled and the field is not red in every case, including the weekday panel
            // with no day chosen.
            EXPECT_TRUE(dialog.ButOK->isEnabled());
            EXPECT_FALSE(fieldIsRed(dialog));
        });
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
        EXPECT_EQ(dialog.NewDagDatum, c.given);
    }
}

TEST_F(DayDateDialog, ClicksMakeTheValueOkHandsBack)
{
    struct Case {
        const char* name;
        int given;
        std::vector<const char*> clicks;
        int drawnBits; // weekday buttons drawn selected before OK
        int result; // NewDagDatum after OK
    };
    const Case cases[] = {
        {"weekdays without a day become unset", 0, {"ButWeekdagen"}, 0, 0},
        {"Monday and Friday", 0, {"ButWeekdagen", "ButMaandag", "ButVrijdag"}, 2 | 32, 162},
        {"a weekday straight away", 0, {"ButZondag"}, 1, 129},
        {"Monday twice is no Monday", 0, {"ButWeekdagen", "ButMaandag", "ButMaandag"}, 0, 0},
        {"the last day removed", 144, {"ButDonderdag"}, 0, 0},
        {"Saturday added", 130, {"ButZaterdag"}, 2 | 64, 194},
        {"every day", 0, {"ButElkeDag"}, 127, 255},
        {"every day but Sunday", 0, {"ButElkeDag", "ButZondag"}, 126, 254},
        {"weekdays replace a date", 12, {"ButWeekdagen", "ButDinsdag"}, 4, 132},
        {"a date replaces weekdays", 200, {"ButDatum"}, 0, 1},
        {"weekdays chosen afresh", 255, {"ButWeekdagen", "ButWoensdag"}, 8, 136},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFormDagDatum dialog;
        dialog.NewDagDatum = c.given;
        // -1 shows whether the answer ran at all.
        int drawnBits = -1;
        TModalDialog::setNextAnswer([&](TModalDialog&) {
            for (const char* name : c.clicks)
                button(dialog, name)->click();
            drawnBits = selectedBits(dialog);
            // The choice is kept in the dialog until OK. NewDagDatum still holds the given value
            // at this point.
            EXPECT_EQ(dialog.NewDagDatum, c.given) << "nothing is handed back before OK";
            dialog.ButOK->click();
        });
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        EXPECT_EQ(drawnBits, c.drawnBits);
        EXPECT_EQ(dialog.NewDagDatum, c.result);
    }
}

TEST_F(DayDateDialog, TheDateFieldHoldsOkBackWhileItIsNoDate)
{
    struct Case {
        QString typed;
        bool valid;
    };
    const Case cases[] = {
        {"", false},
        {"0", false},
        {"1", true},
        {"31", true},
        {"32", false},
        {"abc", false}, // two characters reach the field: "ab"
        {" 5", true},
        {"5 ", true},
        {"-1", false},
        {"09", true},
        {"1a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        TFormDagDatum dialog;
        dialog.NewDagDatum = 20;
        bool red = false;
        bool okEnabled = false;
        int afterEnter = 0;
        TModalDialog::setNextAnswer([&](TModalDialog&) {
            typeDatum(dialog, c.typed);
            red = fieldIsRed(dialog);
            // OK's enabled state is read before Enter, while the typed text is still in place.
            okEnabled = dialog.ButOK->isEnabled();
            QTest::keyClick(dialog.EdDatum, Qt::Key_Return);
            // Enter takes the typed day only when it is valid, and otherwise leaves the chosen
            // value at the given 20.
            afterEnter = dialog.chosenDagDatum();
            // Clicking a disabled OK does nothing, so invalid cases end Rejected.
            dialog.ButOK->click();
        });
        const int result = dialog.exec();
        EXPECT_EQ(red, !c.valid);
        EXPECT_EQ(okEnabled, c.valid);
        // The expected day is the typed text trimmed and converted to a number. It is used only in
        // the valid cases.
        const int date = c.typed.trimmed().toInt();
        EXPECT_EQ(afterEnter, c.valid ? date : 20) << "Enter takes only a date";
        EXPECT_EQ(result, c.valid ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(dialog.NewDagDatum, c.valid ? date : 20);
    }
}

TEST_F(DayDateDialog, SwitchingBetweenWeekdaysAndDate)
{
    TFormDagDatum dialog;
    dialog.NewDagDatum = 7;
    TModalDialog::setNextAnswer([&](TModalDialog&) {
        // 32 is out of range, so OK is held back while the date panel is showing.
        typeDatum(dialog, "32");
        ASSERT_FALSE(dialog.ButOK->isEnabled());

        dialog.ButWeekdagen->click();
        EXPECT_TRUE(dialog.pnlDagen->isVisibleTo(&dialog));
        EXPECT_FALSE(dialog.pnlDatum->isVisibleTo(&dialog));
        EXPECT_TRUE(dialog.ButWeekdagen->isButtonSelected());
        EXPECT_FALSE(dialog.ButDatum->isButtonSelected());
        // The invalid date field counts only while the date panel is shown.
        EXPECT_TRUE(dialog.ButOK->isEnabled()) << "an invalid date no longer holds OK back";
        button(dialog, "ButVrijdag")->click();

        dialog.ButDatum->click();
        EXPECT_TRUE(dialog.pnlDatum->isVisibleTo(&dialog));
        EXPECT_FALSE(dialog.pnlDagen->isVisibleTo(&dialog));
        EXPECT_TRUE(dialog.ButDatum->isButtonSelected());
        EXPECT_FALSE(dialog.ButWeekdagen->isButtonSelected());
        // Coming back to the date panel resets the field to "1", discarding both the given 7 and
        // the typed 32, and the field is no longer red.
        EXPECT_EQ(dialog.EdDatum->text(), "1");
        EXPECT_FALSE(fieldIsRed(dialog));
        typeDatum(dialog, "28");
        dialog.ButOK->click();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    // The last panel used decides the result: Friday, chosen on the weekday panel, is dropped, and
    // the typed day 28 is handed back.
    EXPECT_EQ(dialog.NewDagDatum, 28);
}

} // namespace
