/*
 * Tests TTimerProgram, the logic behind the timer screen, without widgets: each test fills a
 * GlobalProgAktieList with add, opens the program on one target (a ruimte and apparaat) and drives
 * it through the calls the screen makes. open takes the global list, keeps a working list in date
 * order and makes current an action of the target or a new line for it; handOver writes the result
 * back, and opening again without it discards additions. Lines are addressed relative to
 * firstVisible, with ten lines in view, and look reports the colours the screen would draw.
 */
#include "TimerProgram.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Look = TTimerProgram::LineLook;

// Key codes handed straight to arrowKey for the up and down arrows.
constexpr std::uint16_t keyUp = 38;
constexpr std::uint16_t keyDown = 40;

// The rules of the timer screen over a global list the test builds, as the
// screen opens them: no widgets.
class TimerProgram : public ::testing::Test {
protected:
    // A complete action: every month, the given date, hh:00, on.
    ProgAktiePtr add(int ruimte, int apparaat, int dag = 1, int uur = 8, int onOffDim = ProgAktie::on)
    {
        // stamp increases on each call, so every action is built with a distinct value.
        auto aktie = std::make_shared<ProgAktie>(++stamp);
        aktie->Ruimte = ruimte;
        aktie->Apparaat = apparaat;
        aktie->Maand = ProgAktie::everyMonth;
        aktie->DagDatum = dag;
        aktie->Uur = uur;
        aktie->OnOffDim = static_cast<std::uint8_t>(onOffDim);
        // The action object is shared, which is why edits made after open show in the global list.
        global.addToMain(aktie);
        return aktie;
    }

    // `n` actions of appliance (0, 1) on successive dates.
    void addActions(int n, int onOffDim = ProgAktie::on)
    {
        for (int i = 0; i < n; ++i)
            add(0, 1, 1 + i % 28, i % 24, onOffDim);
    }

    void open(int ruimte, int apparaat) { program.open(global.getProgAktieList(), ruimte, apparaat); }

    GlobalProgAktieList global;
    TTimerProgram program;
    double stamp = 0;
};

TEST_F(TimerProgram, AnEmptyProgramOpensOnOneNewLineRedInEveryColumn)
{
    open(2, 3);
    // With no action for (2, 3), open creates one new line; lineAktie returns null for lines past
    // the end.
    ASSERT_EQ(program.count(), 1);
    const ProgAktiePtr& fresh = program.current();
    EXPECT_EQ(fresh->Ruimte, 2);
    EXPECT_EQ(fresh->Apparaat, 3);
    EXPECT_EQ(program.lineAktie(0), fresh);
    EXPECT_EQ(program.lineAktie(1), nullptr);

    const Look line = program.look(0);
    EXPECT_TRUE(line.current);
    EXPECT_EQ(line.background, TTimerProgram::dark);
    for (std::uint32_t colour : line.text)
        EXPECT_EQ(colour, TTimerProgram::red);
    const Look empty = program.look(1);
    EXPECT_TRUE(empty.empty);
    EXPECT_EQ(empty.background, TTimerProgram::cream);

    // canOk holds here because the incomplete line is the only line.
    EXPECT_TRUE(program.canOk()) << "the only action";
    EXPECT_FALSE(program.canCopy());
    EXPECT_FALSE(program.canAdd());
    EXPECT_FALSE(program.canScroll());
    EXPECT_TRUE(program.canDelete());
    program.handOver(global);
    EXPECT_TRUE(global.mainList().empty()) << "an incomplete action never joins the program";
}

TEST_F(TimerProgram, ANewLineAmongOthersMustBeCompletedOrDeleted)
{
    const ProgAktiePtr other = add(0, 1);
    add(0, 1, 2);
    open(0, 5);
    // Two existing actions plus the new line for (0, 5).
    ASSERT_EQ(program.count(), 3);
    EXPECT_FALSE(program.canOk());
    EXPECT_FALSE(program.canCopy());
    EXPECT_FALSE(program.canScroll());

    // Another line cannot be made current, and the double click after it opens nothing.
    const int otherLine = program.list().getProgAktieIndex(other) - program.firstVisible();
    EXPECT_FALSE(program.clickLine(otherLine));
    EXPECT_FALSE(program.opensDialog(otherLine, TTimerProgram::MonthColumn));
    program.arrowKey(keyUp);
    EXPECT_EQ(program.current()->Apparaat, 5) << "arrow keys wait for a complete action";

    // Complete it through what the four dialogs hand back.
    program.setMaand(4);
    program.setDagDatum(31);
    // April with date 31 is an impossible date, so the month column is red and the action is not
    // yet valid; date 30 clears it.
    EXPECT_EQ(program.look(program.currentPosition() - program.firstVisible()).text[TTimerProgram::MonthColumn],
        TTimerProgram::red)
        << "April has no 31st: month and day are red";
    program.setDagDatum(30);
    program.setTijd(7, 15, 0, false);
    program.setCommand(0, 0);
    EXPECT_TRUE(program.current()->valid());
    EXPECT_TRUE(program.canOk());
    EXPECT_TRUE(program.clickLine(program.list().getProgAktieIndex(other) - program.firstVisible()));
    EXPECT_EQ(program.current(), other);
}

TEST_F(TimerProgram, LinesOfTheCurrentTargetAreBlackOthersGrey)
{
    add(0, 0, 1);
    add(0, 0, 2);
    add(3, 4, 1);
    open(0, 0);
    EXPECT_EQ(program.current()->DagDatum, 1);
    const Look current = program.look(0);
    EXPECT_EQ(current.background, TTimerProgram::dark);
    EXPECT_EQ(current.text[0], TTimerProgram::white);
    EXPECT_EQ(program.look(1).text[0], TTimerProgram::black);
    EXPECT_EQ(program.look(1).background, TTimerProgram::cream);
    EXPECT_EQ(program.look(2).text[0], TTimerProgram::grey);
}

TEST_F(TimerProgram, ViewAndCountersFollowTheCurrentAction)
{
    addActions(12);
    open(0, 1);
    EXPECT_EQ(program.firstVisible(), 0);
    for (int i = 0; i < 9; ++i)
        program.linesDown();
    EXPECT_EQ(program.currentPosition(), 9) << "the tenth visible line";
    EXPECT_EQ(program.firstVisible(), 0);
    program.linesDown();
    EXPECT_EQ(program.firstVisible(), 1);
    EXPECT_EQ(program.above(), 10);
    EXPECT_EQ(program.below(), 1);

    program.arrowKey(keyDown);
    program.arrowKey(keyDown);
    EXPECT_EQ(program.currentPosition(), 11) << "stops at the last action";
    EXPECT_EQ(program.firstVisible(), 2) << "the view never runs past the end";
    for (int i = 0; i < 11; ++i)
        program.arrowKey(keyUp);
    EXPECT_EQ(program.currentPosition(), 0);
    EXPECT_EQ(program.firstVisible(), 0);
}

TEST_F(TimerProgram, OpeningNearTheEndShowsTheLastTenLines)
{
    addActions(12);
    add(5, 5);
    open(5, 5);
    EXPECT_EQ(program.currentPosition(), 12);
    EXPECT_EQ(program.firstVisible(), 3);
    EXPECT_EQ(program.lineAktie(9), program.current());
}

TEST_F(TimerProgram, AnActionThatMovesKeepsTheViewOnIt)
{
    addActions(20);
    open(0, 1);
    // The first action gets the last date: it sorts to the end, and the view follows.
    program.setDagDatum(28);
    EXPECT_EQ(program.currentPosition(), 19);
    EXPECT_EQ(program.firstVisible(), 10);
    // December sorts before every month: back to the top.
    program.setMaand(12);
    EXPECT_EQ(program.currentPosition(), 0);
    EXPECT_EQ(program.firstVisible(), 0);
}

TEST_F(TimerProgram, DeletingTheOnlyActionLeavesANewLineForTheTarget)
{
    add(1, 2);
    open(1, 2);
    ASSERT_EQ(program.count(), 1);
    const ProgAktiePtr only = program.current();
    // remove on the only action leaves a fresh incomplete line for the same target rather than an
    // empty program.
    program.remove();
    ASSERT_EQ(program.count(), 1);
    EXPECT_NE(program.current(), only);
    EXPECT_EQ(program.current()->Ruimte, 1);
    EXPECT_EQ(program.current()->Apparaat, 2);
    EXPECT_FALSE(program.current()->valid());
    program.handOver(global);
    EXPECT_TRUE(global.mainList().empty());
}

TEST_F(TimerProgram, BackDropsAdditionsAndKeepsEditsOfExistingActions)
{
    const ProgAktiePtr existing = add(0, 0);
    open(0, 0);
    // The first add appends a new line; completing it and adding again gives three lines, the
    // existing one and two additions.
    program.add();
    program.setMaand(3);
    program.setDagDatum(5);
    program.setTijd(9, 0, 0, false);
    program.setCommand(0, ProgAktie::on);
    program.add();
    EXPECT_EQ(program.count(), 3);
    // Back: the working list is dropped without handing over.
    EXPECT_EQ(global.mainList().size(), 1u);

    // Reopened from the global list, none of the additions are there, since handOver was never
    // called.
    open(0, 0);
    ASSERT_EQ(program.current(), existing);
    program.setMaand(7);
    EXPECT_EQ(global.mainList()[0].second->Maand, 7) << "the lists share the action";
}

TEST_F(TimerProgram, OkAddsTheCompleteNewActionsAndRemovesTheDeletedOnes)
{
    const ProgAktiePtr gone = add(0, 0, 1);
    const ProgAktiePtr kept = add(0, 0, 2);
    open(0, 0);
    // remove deletes the current action, gone, which sorts first with date 1.
    program.remove();
    program.add();
    program.setMaand(1);
    program.setDagDatum(3);
    program.setTijd(10, 30, 0, false);
    program.setCommand(0, 0);
    const ProgAktiePtr added = program.current();
    program.handOver(global);
    // handOver drops gone and adds the completed addition; kept comes first in the global list.
    ASSERT_EQ(global.mainList().size(), 2u);
    EXPECT_EQ(global.mainList()[0].second, kept);
    EXPECT_EQ(global.mainList()[1].second, added);
}

// The device's table holds 300 entries; a wake-up takes 10.
struct LimitCase {
    const char* name;
    // Counts of plain actions and wake-ups added before open; when currentIsWakeUp, current is
    // taken from the wake-ups.
    int plain;
    int wakeUps;
    bool currentIsWakeUp;
    bool canAdd;
    bool canCopy;
};

class TableLimit : public TimerProgram, public ::testing::WithParamInterface<LimitCase> { };

TEST_P(TableLimit, AddAndCopyOnlyWhatFits)
{
    const LimitCase& c = GetParam();
    // Wake-ups use command 20 in room 1 and plain actions the default on in room 2, so the room
    // passed to open picks the kind of current action.
    for (int i = 0; i < c.wakeUps; ++i)
        add(1, 0, 1 + i % 28, i % 24, 20);
    for (int i = 0; i < c.plain; ++i)
        add(2, 0, 1 + i % 28, i % 24);
    open(c.currentIsWakeUp ? 1 : 2, 0);
    EXPECT_EQ(program.current()->WakeUpInterval() != 0, c.currentIsWakeUp);
    EXPECT_EQ(program.canAdd(), c.canAdd);
    EXPECT_EQ(program.canCopy(), c.canCopy);
    EXPECT_EQ(program.limitNote().isEmpty(), c.canAdd && c.canCopy) << "the screen says why";
}

// With a 300-entry table and 10 per wake-up: 298 or 299 plain leave room; 300 is full. 280 plain +
// 1 wake-up = 290, so copying the wake-up reaches exactly 300; with 281 the copy would need 301,
// while a plain add (292) still fits. 19 plain + 28 wake-ups = 299, so a plain copy fits.
INSTANTIATE_TEST_SUITE_P(Entries, TableLimit,
    ::testing::Values(LimitCase {"room", 298, 0, false, true, true}, LimitCase {"lastEntry", 299, 0, false, true, true},
        LimitCase {"full", 300, 0, false, false, false}, LimitCase {"wakeUpCopyFits", 280, 1, true, true, true},
        LimitCase {"wakeUpCopyTooBig", 281, 1, true, true, false},
        LimitCase {"plainCopyBesideWakeUps", 19, 28, false, true, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(TimerProgram, TwoHundredNinetyEntriesPlusAWakeUpFillTheTable)
{
    addActions(290);
    open(0, 1);
    program.add();
    program.setMaand(ProgAktie::everyMonth);
    // These date and command values make the new action a wake-up: 290 entries plus its 10 give
    // entriesUsed 300.
    program.setDagDatum(ProgAktie::weekdaysFlag + 0x3E);
    program.setTijd(6, 30, 0, false);
    program.setCommand(2, ProgAktie::notChosen + 2);
    EXPECT_EQ(program.entriesUsed(), 300);
    EXPECT_FALSE(program.canAdd());
    EXPECT_FALSE(program.canCopy());
    EXPECT_FALSE(program.limitNote().isEmpty());
}

TEST_F(TimerProgram, ANewLineBeyondAFullTableCannotBeCompleted)
{
    addActions(300);
    open(4, 4);
    // 300 actions plus the new line for (4, 4) count as 301: the new line is counted although it
    // cannot fit.
    EXPECT_EQ(program.entriesUsed(), 301);
    EXPECT_FALSE(program.currentFits());
    EXPECT_FALSE(program.limitNote().isEmpty());
    program.remove();
    open(0, 1);
    EXPECT_TRUE(program.currentFits()) << "an action already in the program always fits";
}

TEST_F(TimerProgram, ACopyAtTheRandomLimitLosesItsRandomTime)
{
    // randomLimit actions, all with random time; the current action is among them, so random stays
    // possible for it.
    for (int i = 0; i < TTimerProgram::randomLimit; ++i)
        add(0, 1, 1 + i % 28, i % 24)->RandomB = true;
    open(0, 1);
    EXPECT_TRUE(program.randomPossible()) << "the current action is one of the hundred";
    // The copy would go past randomLimit, so it loses RandomB and the count stays at the limit.
    program.copy();
    EXPECT_FALSE(program.current()->RandomB);
    EXPECT_EQ(program.randomCount(), TTimerProgram::randomLimit);
    EXPECT_FALSE(program.randomPossible());
}

struct MoveCase {
    const char* name;
    int onOffDim;
    int toRuimte;
    bool toDimmer;
    int expectedOnOffDim;
};

class MoveAction : public TimerProgram, public ::testing::WithParamInterface<MoveCase> { };

TEST_P(MoveAction, KeepsOnlyACommandTheNewTargetCanPerform)
{
    const MoveCase& c = GetParam();
    // The moved action at (0, 0), date 1, 8:00; the action added for the new target is expected on
    // the line after it.
    add(0, 0, 1, 8, c.onOffDim);
    add(c.toRuimte, 2);
    open(0, 0);
    program.moveTo(c.toRuimte, 2, c.toDimmer);
    EXPECT_EQ(program.current()->Ruimte, c.toRuimte);
    EXPECT_EQ(program.current()->OnOffDim, c.expectedOnOffDim);
    const Look line = program.look(program.currentPosition() - program.firstVisible());
    EXPECT_EQ(line.text[TTimerProgram::CommandColumn] == TTimerProgram::red,
        c.expectedOnOffDim == ProgAktie::notChosen && c.toRuimte < ProgAktie::firstSceneRuimte);
    EXPECT_EQ(program.look(program.currentPosition() - program.firstVisible() + 1).text[0], TTimerProgram::black)
        << "the lines of the new target are black";
}

INSTANTIATE_TEST_SUITE_P(Targets, MoveAction,
    ::testing::Values(MoveCase {"dimToSwitch", 5, 6, false, ProgAktie::notChosen},
        MoveCase {"wakeUpToSwitch", 21, 6, false, ProgAktie::notChosen},
        MoveCase {"onToSwitch", ProgAktie::on, 6, false, ProgAktie::on}, MoveCase {"offToSwitch", 0, 6, false, 0},
        MoveCase {"dimToDimmer", 5, 6, true, 5}, MoveCase {"wakeUpToDimmer", 20, 6, true, 20},
        MoveCase {"dimToScene", 5, 17 + 3, false, 5}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(TimerProgram, TheTargetPanelJumpsBetweenTargets)
{
    // Targets in date order: (0, 0) dates 1 and 2, (0, 1) dates 1 and 2, then (17, 0).
    add(0, 0, 1);
    add(0, 0, 2);
    add(0, 1, 1);
    add(0, 1, 2);
    add(17, 0, 1);
    open(0, 1);
    program.linesDown();
    ASSERT_EQ(program.current()->DagDatum, 2);
    // While the target panel is selected, arrow keys jump between targets instead of lines; up
    // lands on the last action of the target above.
    program.selectTarget();
    program.arrowKey(keyUp);
    EXPECT_EQ(program.current()->Apparaat, 0);
    EXPECT_EQ(program.current()->DagDatum, 2) << "the last action of the target above";
    EXPECT_TRUE(program.targetSelected());
    EXPECT_EQ(program.firstVisible(), 0);
    program.arrowKey(keyDown);
    program.arrowKey(keyDown);
    EXPECT_EQ(program.current()->Ruimte, 17);
    EXPECT_FALSE(program.jumpTarget(true)) << "no target below the last";
    // Clicking a line ends target selection.
    program.clickLine(0);
    EXPECT_FALSE(program.targetSelected());
}

TEST_F(TimerProgram, TheCommandColumnOfASceneOpensNoDialog)
{
    // Ruimte 17 + 2 is used here as a scene target: its time column opens a dialog, its command
    // column does not.
    add(17 + 2, 0);
    open(17 + 2, 0);
    EXPECT_TRUE(program.opensDialog(0, TTimerProgram::TimeColumn));
    EXPECT_FALSE(program.opensDialog(0, TTimerProgram::CommandColumn));
    EXPECT_FALSE(program.opensDialog(1, TTimerProgram::TimeColumn)) << "an empty line";
}

} // namespace
