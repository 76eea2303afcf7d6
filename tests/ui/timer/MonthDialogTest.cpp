/*
 * Tests the month dialog TFormMaand through its buttons and public fields: the fixed layout of its
 * thirteen buttons, which button is drawn selected, and what NewMaand holds after exec. Each
 * behavioural test sets NewMaand, queues one answer with TModalDialog::setNextAnswer and then
 * calls exec; the answer runs while the dialog is shown, clicks buttons and may read the selection
 * before closing it. The encodings are 1 to 12 for the months and 13 for every month, and the
 * tests rely on maandButtons() holding the button of maand at index maand - 1.
 */
#include "FormMaand.h"
#include "TimerDialogTest.h"

#include "Controls.h"
#include "GradBtn.h"
#include "Outline.h"
#include "UiTestApp.h"
#include "Utilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using MonthDialog = TimerDialogTest;

// The month buttons drawn selected, by their encoding.
QList<int> selectedMonths(const TFormMaand& dialog)
{
    // Walks maandButtons() in its own order, so encodings come out in list order, not screen
    // order; an empty list means no button is drawn selected.
    QList<int> selected;
    for (const TFormMaand::MaandButton& entry : dialog.maandButtons())
        if (entry.button->isButtonSelected())
            selected << entry.maand;
    return selected;
}

TEST_F(MonthDialog, LayoutAndCaptions)
{
    TFormMaand dialog;
    EXPECT_EQ(dialog.size(), QSize(497, 409));
    EXPECT_EQ(dialog.mask(), roundedOutline(QSize(497, 409), 40));
    EXPECT_EQ(dialog.pnlMonth->size(), QSize(288, 361));
    EXPECT_LT(dialog.pnlMonth->geometry().right(), 342) << "the panel lies left of the buttons";
    // The caption label is looked up by the shared name TUtilities::panelCaptionName among the
    // panel's children.
    auto* caption = dialog.pnlMonth->findChild<TLabel*>(QLatin1String(TUtilities::panelCaptionName));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "month");

    struct Expected {
        const char* name;
        int maand;
        QPoint position;
        const char* caption;
    };
    // Rows lie 46 pixels apart from y 82 to 312, with the left column at x 8 and the right at x
    // 151; the every-month button sits alone on the row above, at x 79.
    const Expected expected[] = {
        {"ButElkeMaand", 13, {79, 36}, "every month"},
        {"ButJanuari", 1, {8, 82}, "January"},
        {"ButFebruari", 2, {151, 82}, "February"},
        {"ButMaart", 3, {8, 128}, "March"},
        {"ButApril", 4, {151, 128}, "April"},
        {"ButMei", 5, {8, 174}, "May"},
        {"ButJuni", 6, {151, 174}, "June"},
        {"ButJuli", 7, {8, 220}, "July"},
        {"ButAugustus", 8, {151, 220}, "August"},
        {"ButSeptember", 9, {8, 266}, "September"},
        {"ButOktober", 10, {151, 266}, "October"},
        {"ButNovember", 11, {8, 312}, "November"},
        {"ButDecember", 12, {151, 312}, "December"},
    };
    // The button is checked both by object name and through maandButtons(), so a button that
    // exists but is missing from the encoding list, or listed with the wrong encoding, fails here.
    ASSERT_EQ(dialog.maandButtons().size(), std::size(expected));
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        const Expected& e = expected[k];
        SCOPED_TRACE(e.name);
        TGradBtn* b = button(dialog, e.name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->parentWidget(), dialog.pnlMonth);
        EXPECT_EQ(b->geometry(), QRect(e.position, QSize(130, 40)));
        EXPECT_EQ(b->caption(), e.caption);
        const auto entry = std::find_if(dialog.maandButtons().begin(), dialog.maandButtons().end(),
            [b](const TFormMaand::MaandButton& m) { return m.button == b; });
        ASSERT_NE(entry, dialog.maandButtons().end());
        EXPECT_EQ(entry->maand, e.maand);
        // bottom() is the last pixel row, so December at y 312 ends at 351, inside the 361-pixel
        // panel.
        EXPECT_LE(b->geometry().bottom(), dialog.pnlMonth->height());
    }
    EXPECT_EQ(dialog.ButExit->geometry(), QRect(342, 24, 130, 40));
    EXPECT_EQ(dialog.ButExit->caption(), "back");
    EXPECT_EQ(dialog.ButOK->geometry(), QRect(342, 70, 130, 40));
    EXPECT_EQ(dialog.ButOK->caption(), "OK");
}

TEST_F(MonthDialog, EachMonthButtonIsDrawnSelectedAndYieldsItsEncodingOnOk)
{
    // Every month, from an unset month and from another month.
    for (const int given : {0, 6}) {
        // Runs 26 dialogs: each of the 13 encodings, once from an unset month (0) and once from
        // June (6), so a selection carried over from the given month would show up in drawn.
        for (int maand = 1; maand <= TFormMaand::elkeMaand; ++maand) {
            SCOPED_TRACE(testing::Message() << "given " << given << ", clicking " << maand);
            TFormMaand dialog;
            dialog.NewMaand = given;
            QList<int> drawn;
            TModalDialog::setNextAnswer([&](TModalDialog&) {
                // maand - 1 indexes maandButtons(), so maand 13 clicks the every-month button.
                dialog.maandButtons()[maand - 1].button->click();
                // Read before OK closes the dialog; the clicked button must then be the only one
                // drawn selected.
                drawn = selectedMonths(dialog);
                dialog.ButOK->click();
            });
            EXPECT_EQ(dialog.exec(), QDialog::Accepted);
            EXPECT_EQ(drawn, QList<int> {maand});
            EXPECT_EQ(dialog.NewMaand, maand);
            const TGradBtn* chosen = dialog.maandButtons()[maand - 1].button;
            // The selected look is white bold text on TGradBtn::chosenButtonColor, and it is still
            // on the button after exec returns.
            EXPECT_EQ(chosen->fontColor(), clWhite);
            EXPECT_EQ(chosen->beginColor(), TGradBtn::chosenButtonColor);
            EXPECT_TRUE(chosen->font().bold());
        }
    }
}

TEST_F(MonthDialog, ShowsTheGivenMonthAndOnlyOkHandsBackAChoice)
{
    struct Case {
        const char* name;
        int given;
        QList<int> drawnOnShow;
        std::function<void(TFormMaand&)> act;
        int result;
        int newMaand;
    };
    // Given 0, nothing is drawn on show and OK hands back 0; back and an answer that closes
    // nothing both end Rejected and leave NewMaand at the given month, even after a click on
    // another button.
    const Case cases[] = {
        {"OK on an unset month leaves it unset", 0, {}, [](TFormMaand& d) { d.ButOK->click(); }, QDialog::Accepted, 0},
        {"OK keeps the given month", 13, {13}, [](TFormMaand& d) { d.ButOK->click(); }, QDialog::Accepted, 13},
        {"back after a choice", 7, {7},
            [](TFormMaand& d) {
                d.ButElkeMaand->click();
                d.ButExit->click();
            },
            QDialog::Rejected, 7},
        {"closed without a button", 3, {3}, [](TFormMaand& d) { d.ButElkeMaand->click(); }, QDialog::Rejected, 3},
        {"the last of two clicks counts", 0, {},
            [](TFormMaand& d) {
                // Indices 1 and 10 are February and November; only the second click stays, so OK
                // stores 11.
                d.maandButtons()[1].button->click();
                d.maandButtons()[10].button->click();
                d.ButOK->click();
            },
            QDialog::Accepted, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFormMaand dialog;
        dialog.NewMaand = c.given;
        QList<int> drawnOnShow;
        TModalDialog::setNextAnswer([&](TModalDialog&) {
            // Taken before act runs, so it shows only what the dialog draws for the given month.
            drawnOnShow = selectedMonths(dialog);
            c.act(dialog);
        });
        EXPECT_EQ(dialog.exec(), c.result);
        EXPECT_EQ(drawnOnShow, c.drawnOnShow);
        EXPECT_EQ(dialog.NewMaand, c.newMaand);
    }
}

} // namespace
