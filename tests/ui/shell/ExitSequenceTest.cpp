/*
 * Tests the exit sequence, which saves the data files before it looks at the device; when the
 * device differs from the PC it asks one question whose second button uploads the tables. Each
 * test connects the fixture's simulated device, changes the configuration so the two differ, and
 * clears the device trace so only the exit's own traffic is counted. It also picks the dialog's
 * answer in advance with TfrmMeld::setNextAnswer. Results are read from the questions asked, the
 * table writes in the trace, and the data files in the fixture's folder.
 */
#include "ExitSequence.h"

#include "Communicatie.h"
#include "DesktopTest.h"
#include "GradBtn.h"
#include "RuimteAppButHandler.h"
#include "RuimteAppHandler.h"

#include <QDir>
#include <QTest>

#include <algorithm>

namespace {

class ExitSequence : public DesktopTest {
protected:
    // A configuration the device does not have yet.
    void changeConfiguration()
    {
        // Two edits, to an appliance code and to a scene action, so the store no longer matches
        // what the device was last sent.
        store->Ruimtes[0].Apparaten[0].Code = 5;
        store->Scenes[0].Akties[0] = {0, 0, 17};
    }

    // The table writes in the traffic, in order, each kind once.
    std::vector<std::string> tableWrites() const
    {
        // Only back-to-back repeats collapse: a trace of "> C", "> C", "> E" gives {"> C", "> E"},
        // but a kind that comes back after another kind is listed twice.
        std::vector<std::string> kinds;
        for (const std::string& line : commands())
            if ((line == "> C" || line == "> E" || line == "> P") && (kinds.empty() || kinds.back() != line))
                kinds.push_back(line);
        return kinds;
    }

    void expectDataFilesWritten() const
    {
        // Checks that each of the seven files exists, not what it holds.
        for (const char* name : {"zolvo.dat", "environment.dat", "language.dat", "RuimteImageList.dat",
                 "AppImageList.dat", "CustomRuimteImageList.dat", "CustomAppImageList.dat"})
            EXPECT_TRUE(QDir(folder.path()).exists(QLatin1String(name))) << name;
    }
};

TEST_F(ExitSequence, WithoutADeviceNothingIsAskedAndTheFilesAreWritten)
{
    // With no device there is nothing to compare, so the sequence must neither ask nor fail.
    device.unplug();
    connectLink();
    changeConfiguration();
    EXPECT_TRUE(runExitSequence(nullptr));
    EXPECT_TRUE(TfrmMeld::askedQuestions().isEmpty());
    expectDataFilesWritten();
}

TEST_F(ExitSequence, AMatchingDeviceIsNotAsked)
{
    connectLink();
    changeConfiguration();
    // Sending all three tables by hand makes the device match; the trace is cleared after that, so
    // an empty tableWrites() means the exit itself sent nothing.
    TCommunicatie communicatie(*store);
    communicatie.SendScenes();
    communicatie.SendSun();
    communicatie.SendProg();
    device.clearTrace();

    EXPECT_TRUE(runExitSequence(nullptr));
    EXPECT_TRUE(TfrmMeld::askedQuestions().isEmpty());
    EXPECT_TRUE(tableWrites().empty());
    expectDataFilesWritten();
}

TEST_F(ExitSequence, ADifferingDeviceIsAskedAndExitWritesNothing)
{
    connectLink();
    changeConfiguration();
    device.clearTrace();
    // Answer 1 is the first button, "exit": nothing is uploaded and the device stays different, as
    // the ZolvoIsSameAsPc check below confirms.
    TfrmMeld::setNextAnswer(1);

    EXPECT_TRUE(runExitSequence(nullptr));
    ASSERT_EQ(TfrmMeld::askedQuestions().size(), 1);
    const MeldQuestion asked = TfrmMeld::askedQuestions().front();
    EXPECT_EQ(asked.M1, "Changes in effect only");
    EXPECT_EQ(asked.M2, "after clicking on 'Send to Zolvo'");
    EXPECT_EQ(asked.B1, "exit");
    EXPECT_EQ(asked.B2, "Send to Zolvo");
    EXPECT_TRUE(tableWrites().empty());
    EXPECT_FALSE(TCommunicatie(*store).ZolvoIsSameAsPc());
    expectDataFilesWritten();
}

TEST_F(ExitSequence, SendToZolvoUploadsScenesSunAndProgramInThatOrder)
{
    connectLink();
    changeConfiguration();
    device.clearTrace();
    // Answer 2 is the second button, "Send to Zolvo", so the upload must follow in the order C, E,
    // P.
    TfrmMeld::setNextAnswer(2);

    EXPECT_TRUE(runExitSequence(nullptr));
    EXPECT_EQ(tableWrites(), (std::vector<std::string> {"> C", "> E", "> P"}));
    EXPECT_TRUE(TCommunicatie(*store).ZolvoIsSameAsPc());
    expectDataFilesWritten();
}

TEST_F(ExitSequence, ASendCutShortShowsTheNotConnectedMessageOnce)
{
    connectLink();
    changeConfiguration();
    TfrmMeld::setNextAnswer(2);
    const int shownBefore = ui.notConnectedMessages;
    device.unplugAfter(30); // pulled in the middle of the sun table

    EXPECT_TRUE(runExitSequence(nullptr));
    // The failing upload still lets runExitSequence return true, and it raises exactly one
    // message; the files were already written because saving comes first.
    EXPECT_EQ(ui.notConnectedMessages, shownBefore + 1);
    expectDataFilesWritten();
}

TEST_F(ExitSequence, TheRoomsScreensExitButtonRunsIt)
{
    MainFormSettings s = settings();
    // Makes the rooms screen the home screen, so its exit button is on the form that is shown.
    s.homeScreen = [](TMainForm& mainForm) { return std::make_unique<TRuimteUIHandler>(mainForm); };
    startMainForm(std::move(s));
    form->show();
    auto& rooms = static_cast<TRuimteUIHandler&>(*form->homeScreen());
    TGradBtn* exitButton = rooms.buttons().userInterface()->ButExit;
    ASSERT_TRUE(exitButton->isVisible());
    EXPECT_EQ(exitButton->caption(), "exit");
    changeConfiguration();
    device.clearTrace();
    TfrmMeld::setNextAnswer(2);

    QTest::mouseClick(exitButton, Qt::LeftButton);
    EXPECT_EQ(TfrmMeld::askedQuestions().size(), 1);
    EXPECT_EQ(tableWrites(), (std::vector<std::string> {"> C", "> E", "> P"}));
    expectDataFilesWritten();
}

TEST_F(ExitSequence, AFailedSaveIsReportedAndTheProgramStaysOpen)
{
    connectLink();
    // A folder named zolvo.dat makes the save fail, so the sequence returns false and stops before
    // any device question.
    ASSERT_TRUE(QDir(folder.path()).mkdir("zolvo.dat")); // cannot be replaced by a file
    EXPECT_FALSE(runExitSequence(nullptr));
    ASSERT_EQ(shownErrorBoxes().size(), 1);
    EXPECT_TRUE(shownErrorBoxes().front().contains("zolvo.dat")) << shownErrorBoxes().front().toStdString();
    EXPECT_TRUE(TfrmMeld::askedQuestions().isEmpty()) << "nothing is asked about a device before the data is safe";
}

} // namespace
