/*
 * Tests the timer screen end to end on top of the rooms screen fixture: each test furnishes rooms
 * and appliances, may put actions in the global action list, opens the rooms screen and reaches
 * the timer by clicking. Dialogs the screen opens are answered by queued TModalDialog answers,
 * each taken by the next dialog shown, and the fixture clears the queue before and after every
 * test. What the device receives is checked through its command trace and the program table it
 * holds, against bytes built with Entry.
 */
#include "RoomsTest.h"

#include "FormDagDatum.h"
#include "FormMaand.h"
#include "ModalDialog.h"
#include "OptionDialogParts.h"
#include "ProgSelAktie.h"
#include "ProgSetTime.h"
#include "SceneRuimteUIHandler.h"
#include "SceneUI.h"
#include "ScenesOverzicht.h"
#include "ScenesOverzichtButHandler.h"
#include "ScenesOverzichtHandler.h"
#include "Timer.h"
#include "TimerButHandler.h"
#include "TimerHandler.h"
#include "TimerProgram.h"

#include <QLineEdit>
#include <QTest>

#include <algorithm>

namespace {

using Bytes = std::vector<std::uint8_t>;

// One program-table entry, encoded here from the device's entry layout.
struct Entry {
    int minute = 0;
    int hour = 0;
    bool sun = false;
    bool scene = false;
    int month = 0; // 0 every month
    int day = 0;
    bool random = false;
    bool currentReceiver = true;
    int command = 0;
    int code = 0;

    // Packs five bytes: byte 0 has sun in bit 0, scene in bit 1 and the minute from bit 2; byte 1
    // the hour in bits 0-4 and month bits 0-2 in bits 5-7; byte 2 month bit 3 in bit 0 and day
    // bits 0-6 above it; byte 3 day bit 7, random, current receiver and the command from bit 3;
    // byte 4 the code. E.g. minute 30 gives byte 0 = 30 << 2 = 0x78.
    Bytes bytes() const
    {
        return {static_cast<std::uint8_t>((sun ? 1 : 0) | (scene ? 2 : 0) | minute << 2),
            static_cast<std::uint8_t>(hour | (month & 7) << 5),
            static_cast<std::uint8_t>((month >> 3 & 1) | (day & 0x7F) << 1),
            static_cast<std::uint8_t>((day >> 7 & 1) | (random ? 2 : 0) | (currentReceiver ? 4 : 0) | command << 3),
            static_cast<std::uint8_t>(code)};
    }
};

ProgAktiePtr makeAktie(int ruimte, int apparaat, int maand, int dag, int uur, int minuut, int onOffDim)
{
    // Static, so stamps keep increasing across every test in this file and no two actions share
    // one.
    static double stamp = 0;
    auto aktie = std::make_shared<ProgAktie>(++stamp);
    aktie->Ruimte = ruimte;
    aktie->Apparaat = apparaat;
    aktie->Maand = maand;
    aktie->DagDatum = dag;
    aktie->Uur = uur;
    aktie->Minuut = minuut;
    aktie->OnOffDim = static_cast<std::uint8_t>(onOffDim);
    return aktie;
}

// A dialog answer: act on the dialog as a person would, then press its OK.
template <typename Dialog, typename Act> void answer(Act act)
{
    TModalDialog::setNextAnswer([act](TModalDialog& shown) {
        // A reference dynamic_cast throws std::bad_cast if another dialog is shown, failing the
        // test instead of clicking the wrong OK.
        auto& dialog = dynamic_cast<Dialog&>(shown);
        act(dialog);
        dialog.ButOK->click();
    });
}

void typeInto(QLineEdit* field, const QString& text)
{
    // Selecting all first makes the typed value replace what the dialog filled in.
    field->selectAll();
    QTest::keyClicks(field, text);
}

class TimerScreen : public RoomsTest {
protected:
    void SetUp() override
    {
        RoomsTest::SetUp();
        // Answers left over from a failed test would otherwise be taken by the first dialog of the
        // next test.
        TModalDialog::clearAnswers();
    }
    void TearDown() override
    {
        TModalDialog::clearAnswers();
        RoomsTest::TearDown();
    }

    // Selects the appliance on the rooms screen and presses its timer button.
    TTimerHandler& openFor(int room, int appliance)
    {
        // Room, then appliance, then the timer button: the timer opens for the selected appliance.
        click(layout().imgR[room]);
        click(layout().imgA[appliance]);
        click(column().ButTimer);
        TTimerHandler* timer = rooms().timer();
        EXPECT_NE(timer, nullptr);
        EXPECT_TRUE(timer->isShown());
        return *timer;
    }

    TfrmTimer& timerForm() { return rooms().timer()->form(); }
    TfrmTimerInterface& timerColumn() { return *rooms().timer()->buttons().userInterface(); }
    TLabel* label(int line, TTimerProgram::Column column) { return rooms().timer()->line(line).label(column); }

    QStringList lineTexts(int line)
    {
        QStringList texts;
        // One text per column, in the screen's order month, day, time, command.
        for (int c = 0; c < TTimerProgram::columnCount; ++c)
            texts << label(line, static_cast<TTimerProgram::Column>(c))->text();
        return texts;
    }

    QColor textColour(int line, TTimerProgram::Column column)
    {
        return label(line, column)->palette().color(QPalette::WindowText);
    }

    void pressKey(Qt::Key key) { QTest::keyClick(form.get(), key); }
};

TEST_F(TimerScreen, FillTheNewLineThroughTheFourDialogsAndSendTheProgram)
{
    furnish(2, 2);
    // Appliance (0, 1) is made a dimmer; it carries the wake-up below.
    store->Ruimtes[0].Apparaten[1].Dimmer = true;
    addAppliance(1, 0, 20);
    addAppliance(1, 1, 21);
    addAppliance(1, 2, 0x2A);
    setShortString(store->Scenes[0].Omschrijving, QStringLiteral("Evening"));
    store->Scenes[0].Akties[0] = {0, 0, ProgAktie::on};
    // Already in the program: 10 minutes before sunset, and a wake-up over 20 minutes on weekdays.
    const ProgAktiePtr sunset = makeAktie(0, 0, 13, 255, 24, 0, ProgAktie::on);
    // 170 = 180 - 10: 10 minutes before sunset.
    sunset->ZonOffset = 170;
    store->GlobalAktieListObject->addToMain(sunset);
    // A wake-up on weekdays at 6:30; as a wake-up it takes 10 table entries.
    store->GlobalAktieListObject->addToMain(makeAktie(0, 1, 13, 128 + 0x3E, 6, 30, ProgAktie::notChosen + 2));
    openRooms();
    ASSERT_TRUE(ZolvoConnected);

    TTimerHandler& timer = openFor(1, 2);
    EXPECT_EQ(timerForm().pnlTimer->geometry(), QRect(0, 0, 601, 504));
    EXPECT_TRUE(timerForm().selectedApp->isVisible());
    EXPECT_FALSE(timerForm().SelectedScene->isVisible());
    EXPECT_EQ(timerForm().appTarget.lblApparaat->text(), "lamp 2");
    EXPECT_EQ(timerForm().appTarget.lblRuimte->text(), "room 1");
    // The new line's row on screen, among the two existing actions.
    const int line = timer.program().currentPosition() - timer.program().firstVisible();
    EXPECT_EQ(lineTexts(line), (QStringList {"<month>", "<day/date>", "<time>", "<Command>"}));
    for (int c = 0; c < TTimerProgram::columnCount; ++c)
        EXPECT_EQ(textColour(line, static_cast<TTimerProgram::Column>(c)), QColor(Qt::red)) << c;
    EXPECT_FALSE(timerColumn().ButOK->isEnabled()) << "an incomplete line among others";
    EXPECT_FALSE(timerColumn().ButKopie->isEnabled());

    // Each answer is queued before the double click that opens its dialog.
    answer<TFormMaand>([](TFormMaand& d) { d.ButElkeMaand->click(); });
    doubleClick(label(line, TTimerProgram::MonthColumn));
    answer<TFormDagDatum>([](TFormDagDatum& d) {
        d.ButWeekdagen->click();
        d.findChild<TGradBtn*>(QStringLiteral("ButMaandag"))->click();
        d.findChild<TGradBtn*>(QStringLiteral("ButVrijdag"))->click();
    });
    doubleClick(label(line, TTimerProgram::DayColumn));
    answer<TFormTijd>([](TFormTijd& d) {
        d.ButTijdstip->click();
        typeInto(d.EdUur, QStringLiteral("07"));
        typeInto(d.EdMinuut, QStringLiteral("30"));
    });
    doubleClick(label(line, TTimerProgram::TimeColumn));
    answer<TFormAktie>([](TFormAktie& d) { d.ButOn->click(); });
    doubleClick(label(line, TTimerProgram::CommandColumn));
    // None left means each double click opened one dialog of the expected type.
    EXPECT_EQ(TModalDialog::pendingAnswers(), 0);

    const int done = timer.program().currentPosition() - timer.program().firstVisible();
    EXPECT_EQ(lineTexts(done), (QStringList {"every month", "Mo Fr ", "07:30", "on"}));
    EXPECT_EQ(textColour(done, TTimerProgram::MonthColumn), QColor(Qt::white));
    EXPECT_TRUE(timerColumn().ButOK->isEnabled());

    device.clearTrace();
    click(timerColumn().ButOK);
    EXPECT_FALSE(timer.isShown());
    ASSERT_EQ(store->GlobalAktieListObject->mainList().size(), 3u);
    const std::vector<std::string> sent = commands();
    const auto firstProg = std::find(sent.begin(), sent.end(), "> P");
    const auto lastScene = std::find(sent.rbegin(), sent.rend(), "> C");
    ASSERT_NE(firstProg, sent.end());
    ASSERT_NE(lastScene, sent.rend()) << "the scene table differed";
    // sent.rend() - lastScene - 1 turns the reverse iterator into the index of the last scene
    // command, which must come before the first program command.
    EXPECT_LT(sent.rend() - lastScene - 1, firstProg - sent.begin()) << "scenes first, then the program";

    Bytes expected;
    const auto append = [&expected](const Entry& e) {
        const Bytes b = e.bytes();
        expected.insert(expected.end(), b.begin(), b.end());
    };
    // Entries in program order: the sunset action as a sun entry with minute 10 and code 10; the
    // wake-up as 10 entries two minutes apart from 6:30 with rising commands from ramp and code
    // 11; then the new 7:30 action for code 0x2A.
    append({.minute = 10, .hour = 3, .sun = true, .day = 255, .command = ProgAktie::on, .code = 10});
    const int ramp[] = {1, 2, 3, 4, 5, 7, 9, 11, 13, 16};
    for (int i = 0; i < 10; ++i)
        append({.minute = 30 + 2 * i, .hour = 6, .day = 128 + 0x3E, .command = ramp[i], .code = 11});
    append({.minute = 30, .hour = 7, .day = 128 + 2 + 32, .command = ProgAktie::on, .code = 0x2A});
    // Checks the packing of the new action: day 162 (128 + 2 + 32) gives byte 2 = (162 & 0x7F) <<
    // 1 = 0x44, and byte 3 = 0x8D holds day bit 7 and the current-receiver bit 4 beside the
    // command.
    EXPECT_EQ(Bytes(expected.end() - 5, expected.end()), (Bytes {0x78, 0x07, 0x44, 0x8D, 0x2A}));
    // The device table must hold 0xF0 right after the twelve entries; bytes beyond that are not
    // compared.
    expected.push_back(0xF0);
    const Bytes onDevice = device.progTable();
    ASSERT_GE(onDevice.size(), expected.size());
    EXPECT_EQ(Bytes(onDevice.begin(), onDevice.begin() + static_cast<long>(expected.size())), expected);

    // Unchanged scenes are not sent again; the program always is.
    openFor(1, 2);
    device.clearTrace();
    click(timerColumn().ButOK);
    const std::vector<std::string> again = commands();
    EXPECT_EQ(std::count(again.begin(), again.end(), "> C"), 0);
    EXPECT_GT(std::count(again.begin(), again.end(), "> P"), 0);
}

TEST_F(TimerScreen, ArrowKeysMoveTheLinesOnlyWhileTheScreenIsShown)
{
    furnish(1, 2);
    // Twelve actions of (0, 0), one per month.
    for (int i = 0; i < 12; ++i)
        store->GlobalAktieListObject->addToMain(makeAktie(0, 0, 1 + i % 12, 1, 8, 0, ProgAktie::on));
    openRooms();
    TTimerHandler& timer = openFor(0, 0);
    EXPECT_EQ(timerForm().lblUp->text(), "0");
    EXPECT_EQ(timerForm().lblDown->text(), "11");
    // Ten presses of Down move the current action to position 10 and scroll the view by one: 10
    // above, 1 below.
    for (int i = 0; i < 10; ++i)
        pressKey(Qt::Key_Down);
    EXPECT_EQ(timer.program().firstVisible(), 1);
    EXPECT_EQ(timerForm().lblUp->text(), "10");
    EXPECT_EQ(timerForm().lblDown->text(), "1");
    EXPECT_EQ(timerForm().lblUp->geometry().right(), TfrmTimer::counterRight - 1);
    EXPECT_EQ(timerForm().plines[9].PLine->color(), QColor(0x1A, 0x20, 0x0B)) << "the current line is dark";

    click(timerColumn().ButOK);
    EXPECT_FALSE(form->_keyHandler) << "OK lets go of the arrow keys";
    // Reopened, the view starts again at the first action, so one Down gives 1 above.
    openFor(0, 0);
    pressKey(Qt::Key_Down);
    EXPECT_EQ(timerForm().lblUp->text(), "1");
    click(timerColumn().ButExit);
    EXPECT_FALSE(form->_keyHandler);
}

TEST_F(TimerScreen, TheTargetMovesToAnotherApplianceThroughTheChooser)
{
    furnish(1, 3);
    store->Ruimtes[0].Apparaten[0].Dimmer = true;
    // (0, 0) is a dimmer holding command 7; (0, 1) holds off.
    store->GlobalAktieListObject->addToMain(makeAktie(0, 0, 13, 5, 8, 0, 7));
    store->GlobalAktieListObject->addToMain(makeAktie(0, 1, 13, 5, 9, 0, 0));
    openRooms();
    TTimerHandler& timer = openFor(0, 0);
    EXPECT_EQ(timerForm().appTarget.lblApparaat->text(), "lamp 0");

    // Clicking the room label selects the target panel, which is drawn in white.
    click(timerForm().appTarget.lblRuimte);
    EXPECT_TRUE(timer.program().targetSelected());
    EXPECT_EQ(timerForm().appTarget.lblRuimte->palette().color(QPalette::WindowText), QColor(Qt::white));
    doubleClick(timerForm().appTarget.imgApparaat);
    TSceneRuimteUIHandler* chooser = timer.appChooser();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(chooser->isShown());
    EXPECT_EQ(chooser->form().lblRuimtes->text(), "timer: rooms");
    // Picks appliance 2 of the chooser's room; it is not a dimmer, so command 7 drops to
    // notChosen.
    click(chooser->form().imgA[2]);
    click(chooser->buttons().userInterface()->ButOK);

    EXPECT_FALSE(chooser->isShown());
    const ProgAktiePtr moved = timer.program().current();
    EXPECT_EQ(moved->Apparaat, 2);
    EXPECT_EQ(moved->OnOffDim, ProgAktie::notChosen) << "lamp 2 cannot dim";
    EXPECT_EQ(timerForm().appTarget.lblApparaat->text(), "lamp 2");
    const int line = timer.program().currentPosition() - timer.program().firstVisible();
    EXPECT_EQ(textColour(line, TTimerProgram::CommandColumn), QColor(Qt::red));
    EXPECT_FALSE(timerColumn().ButOK->isEnabled()) << "until on or off is chosen";
}

TEST_F(TimerScreen, TheScenesOverviewOpensTheProgramOfItsScene)
{
    furnish(1, 1);
    setShortString(store->Scenes[1].Omschrijving, QStringLiteral("Night"));
    store->Scenes[1].Akties[0] = {0, 0, 0};
    openRooms();
    click(column().ButScene);
    TScenesOverzichtHandler& scenes = *rooms().scenes();
    // imgS[1] is the second scene: the program opens on ruimte firstSceneRuimte + 1 and the screen
    // numbers it 2.
    click(scenes.form().imgS[1]);
    click(scenes.buttons().userInterface()->ButTimer);
    ASSERT_NE(scenes.timer(), nullptr);
    TTimerHandler& timer = *scenes.timer();
    ASSERT_TRUE(timer.isShown());
    EXPECT_EQ(timer.program().current()->Ruimte, ProgAktie::firstSceneRuimte + 1);
    EXPECT_TRUE(timer.form().SelectedScene->isVisible());
    EXPECT_FALSE(timer.form().selectedApp->isVisible());
    EXPECT_EQ(timer.form().sceneTarget.lblNr->text(), "2");
    EXPECT_EQ(timer.form().sceneTarget.lblScene->text(), "Night");
    // The command column of a scene shows execute rather than on or off.
    EXPECT_EQ(timer.line(0).label(TTimerProgram::CommandColumn)->text(), "execute");
}

TEST_F(TimerScreen, ALineThatCannotFitTheTableSaysWhyInsteadOfOpeningADialog)
{
    furnish(1, 2);
    // 300 actions of (0, 0) fill the table, so the new line for (0, 1) cannot fit.
    for (int i = 0; i < 300; ++i)
        store->GlobalAktieListObject->addToMain(makeAktie(0, 0, 1 + i % 12, 1 + i % 28, i % 24, 0, ProgAktie::on));
    openRooms();
    TTimerHandler& timer = openFor(0, 1);
    EXPECT_TRUE(timerForm().lblLimit->isVisible());
    EXPECT_FALSE(timerColumn().butToevoegen->isEnabled());
    // One answer queued for the message the double click raises.
    answerMessages(1);
    const int line = timer.program().currentPosition() - timer.program().firstVisible();
    // In place of the month dialog a question is asked, and Maand stays 0.
    doubleClick(label(line, TTimerProgram::MonthColumn));
    EXPECT_EQ(TfrmMeld::askedQuestions().size(), 1);
    EXPECT_EQ(timer.program().current()->Maand, 0);
    // Deleting the new line leaves the 300 existing entries and makes an existing action current.
    click(timerColumn().ButWissen);
    EXPECT_EQ(timer.program().entriesUsed(), 300);
    EXPECT_TRUE(timer.program().currentFits()) << "a complete action is current again";
}

} // namespace
