// The scenes overview, as the workplace opened from the rooms screen and as
// the chooser the timer screen uses, with a stand-in Zolvo attached.
#include "RoomsTest.h"

#include "ImageFetcher.h"
#include "SceneInhoud.h"
#include "SceneInhoudHandler.h"
#include "SceneRuimteUIHandler.h"
#include "SceneUI.h"
#include "ScenesOverzicht.h"
#include "ScenesOverzichtButHandler.h"
#include "ScenesOverzichtHandler.h"

#include <QLineEdit>

#include <optional>
#include <tuple>

namespace {

// The overview is reached in two ways: as the workplace through the rooms screen's scenes button,
// or as a chooser built on the main window's panels that reports the picked scene through a
// callback.
class ScenesOverview : public RoomsTest {
protected:
    // The workplace, opened as the user does: the rooms screen's scenes button.
    TScenesOverzichtHandler& openWorkplace()
    {
        openRooms();
        click(column().ButScene);
        // ASSERT macros need a void function, so a missing overview is recorded with EXPECT before
        // the dereference.
        EXPECT_NE(rooms().scenes(), nullptr);
        return *rooms().scenes();
    }

    // A chooser on the main window's hosts, shown on `scene`; OK's choice lands in `chosen`.
    TScenesOverzichtHandler& openChooser(int scene)
    {
        openRooms();
        // The second argument true gives the chooser layout, which the chooser test shows has OK
        // in place of Execute and Timer.
        chooser = std::make_unique<TScenesOverzichtHandler>(form->mainPanel(), true, form->buttonPanel());
        chooser->show(scene, [this](int picked) { chosen = picked; });
        return *chooser;
    }

    // Scene s gets `items` items switching appliances of room 0 on (furnish
    // the room first), and `name` as its name.
    void giveScene(int s, int items, const char* name = "")
    {
        setShortString(store->Scenes[s].Omschrijving, QString::fromLatin1(name));
        for (int i = 0; i < items; ++i)
            store->Scenes[s].Akties[i] = {0, i, 17};
    }

    static TfrmScenesOverzichtBut& columnOf(TScenesOverzichtHandler& overview)
    {
        return *overview.buttons().userInterface();
    }

    // Counts across all sixteen tiles, so the tests can check that exactly one tile, or none, is
    // selected.
    static int selectedTiles(const TScenesOverzichtHandler& overview)
    {
        int selected = 0;
        for (int k = 0; k < 16; ++k)
            selected += overview.tile(k).isSelected() ? 1 : 0;
        return selected;
    }

    std::unique_ptr<TScenesOverzichtHandler> chooser;
    // Set only by the chooser's callback, so it stays empty when the chooser closes through Back.
    std::optional<int> chosen;
};

// The panel size and four sample elements pin the 4 × 4 layout. With no content, Execute and Timer
// are disabled, Timer stays visible and OK is hidden in the workplace.
TEST_F(ScenesOverview, AnEmptyConfigurationShowsSixteenEmptyTilesWithTheFirstSelected)
{
    TScenesOverzichtHandler& overview = openWorkplace();
    TfrmScenesOverzicht& f = overview.form();
    EXPECT_TRUE(f.pnl16Scenes->isVisible());
    EXPECT_EQ(f.pnl16Scenes->size(), QSize(598, 504));
    struct Place {
        QWidget* element;
        QRect geometry;
    };
    const Place places[] = {
        {f.imgS[0], {16, 36, 130, 116}},
        {f.imgS[15], {453, 387, 130, 116}},
        {f.lblNr[5], {161, 165, 130, 18}},
        {f.lblS[10], {307, 314, 130, 36}},
    };
    for (const Place& place : places)
        EXPECT_EQ(place.element->geometry(), place.geometry) << place.element->objectName().toStdString();
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(f.lblNr[k]->text(), QString::number(k + 1));
        EXPECT_TRUE(f.lblS[k]->text().isEmpty());
    }
    EXPECT_TRUE(overview.tile(0).isSelected());
    EXPECT_EQ(selectedTiles(overview), 1);
    EXPECT_EQ(f.imgS[0]->picture(), TImageFetcher::instance().imgSceneSelected);
    EXPECT_EQ(f.imgS[1]->picture(), TImageFetcher::instance().imgSceneNotSelected);
    EXPECT_FALSE(columnOf(overview).ButUitvoeren->isEnabled());
    EXPECT_FALSE(columnOf(overview).ButTimer->isEnabled());
    EXPECT_TRUE(columnOf(overview).ButTimer->isVisible());
    EXPECT_FALSE(columnOf(overview).ButOK->isVisible());
}

// Any scene tile can be selected in the workplace, but only items count as content: a name alone
// leaves Execute and Timer disabled.
TEST_F(ScenesOverview, AClickSelectsAnySceneAndTheButtonsFollowItsContent)
{
    struct Case {
        const char* name;
        int items;
        const char* sceneName;
        bool hasContent;
    };
    const Case cases[] = {
        {"empty", 0, "", false},
        {"named but without items", 0, "Evening", false},
        {"items without a name", 2, "", true},
        {"named with items", 3, "Morning", true},
    };
    // Room 0 gets three appliances, so scenes of up to three items refer to appliances in use.
    furnish(1, 3);
    for (int s = 0; s < 4; ++s)
        giveScene(s + 4, cases[s].items, cases[s].sceneName);
    TScenesOverzichtHandler& overview = openWorkplace();
    for (int s = 0; s < 4; ++s) {
        const Case& c = cases[s];
        click(overview.form().lblS[s + 4]);
        EXPECT_EQ(overview.currentSelectedIndex(), s + 4) << c.name;
        EXPECT_EQ(selectedTiles(overview), 1) << c.name;
        EXPECT_EQ(overview.form().lblS[s + 4]->text(), QString::fromLatin1(c.sceneName)) << c.name;
        EXPECT_EQ(columnOf(overview).ButUitvoeren->isEnabled(), c.hasContent) << c.name;
        EXPECT_EQ(columnOf(overview).ButTimer->isEnabled(), c.hasContent) << c.name;
    }
}

// Editing scene 2 through the editor and composer and confirming with OK updates its tile name and
// enables its buttons without reopening the overview. The stored item is room 0, appliance 1, On
// (17).
TEST_F(ScenesOverview, ASceneEditedThroughADoubleClickShowsOnItsTileAtOnce)
{
    furnish(1, 2);
    TScenesOverzichtHandler& overview = openWorkplace();
    click(overview.form().imgS[2]);
    ASSERT_FALSE(columnOf(overview).ButUitvoeren->isEnabled());
    doubleClick(overview.form().imgS[2]);
    TSceneInhoudHandler& editor = *overview.sceneEditor();
    ASSERT_TRUE(editor.isShown());
    EXPECT_EQ(editor.sceneIndex(), 2);

    editor.form().edtOmschrijving->setText(QStringLiteral("Dinner"));
    doubleClick(editor.form().imgSI[0]); // the first free slot adds an item
    TSceneRuimteUIHandler& composer = editor.composer();
    click(composer.form().imgBGA[1]);
    click(composer.buttons().userInterface()->ButOn);
    click(composer.buttons().userInterface()->ButOK);
    click(editor.buttons().userInterface()->ButOK);

    EXPECT_FALSE(editor.isShown());
    EXPECT_EQ(overview.form().lblS[2]->text(), "Dinner");
    EXPECT_TRUE(columnOf(overview).ButUitvoeren->isEnabled());
    EXPECT_TRUE(columnOf(overview).ButTimer->isEnabled());
    const Aktie stored = store->Scenes[2].Akties[0];
    EXPECT_EQ(std::tuple(stored.Ruimte, stored.Apparaat, stored.OnOffDim), std::tuple(0, 1, 17));
}

// The chooser opened on the empty scene 3 preselects nothing and ignores clicks on empty scenes
// such as 7 and 9. OK hands over 5 and hides the panel. Shown again on scene 2, which has content,
// it preselects 2, and Back closes without a choice.
TEST_F(ScenesOverview, TheChooserOffersOnlyScenesWithContentAndHandsOverTheChoice)
{
    furnish(1, 2);
    giveScene(2, 1, "Dinner");
    giveScene(5, 2);
    TScenesOverzichtHandler& overview = openChooser(3);
    TfrmScenesOverzichtBut& buttons = columnOf(overview);
    EXPECT_FALSE(buttons.ButUitvoeren->isVisible());
    EXPECT_FALSE(buttons.ButTimer->isVisible());
    EXPECT_TRUE(buttons.ButOK->isVisible());
    EXPECT_EQ(overview.currentSelectedIndex(), -1) << "an empty scene is never preselected";
    EXPECT_EQ(selectedTiles(overview), 0);
    EXPECT_FALSE(buttons.ButOK->isEnabled());

    click(overview.form().imgS[7]);
    EXPECT_EQ(overview.currentSelectedIndex(), -1) << "an empty scene cannot be chosen";
    click(overview.form().imgS[5]);
    EXPECT_EQ(overview.currentSelectedIndex(), 5);
    EXPECT_TRUE(buttons.ButOK->isEnabled());
    click(overview.form().lblNr[9]);
    EXPECT_EQ(overview.currentSelectedIndex(), 5) << "the selection stays";
    click(buttons.ButOK);
    EXPECT_EQ(chosen, 5);
    EXPECT_FALSE(overview.form().pnl16Scenes->isVisible());

    chosen.reset();
    // The same chooser is shown again with a new callback.
    overview.show(2, [this](int picked) { chosen = picked; });
    EXPECT_EQ(overview.currentSelectedIndex(), 2) << "a scene with content is preselected";
    click(buttons.ButTerug);
    EXPECT_FALSE(chosen) << "back closes without a choice";
    EXPECT_FALSE(overview.form().pnl16Scenes->isVisible());
}

// Scene 3's items occupy bytes 96 to 99 of the 512-byte table, each item as a code byte followed
// by a value byte. The first Execute uploads the table with nine 'C' commands and then runs scene
// 3. The second Execute finds the device's copy equal and only runs the scene.
TEST_F(ScenesOverview, ExecuteUploadsTheSceneTableOnlyWhenItDiffersThenRunsTheScene)
{
    furnish(1, 2);
    store->Ruimtes[0].Apparaten[0].Code = 0x31;
    store->Ruimtes[0].Apparaten[1].Code = 0x42;
    store->Ruimtes[0].Apparaten[1].OudModel = true;
    giveScene(3, 2, "Night");
    store->Scenes[3].Akties[0].OnOffDim = 0;
    store->Scenes[3].Akties[1].OnOffDim = 9;
    TScenesOverzichtHandler& overview = openWorkplace();
    ASSERT_TRUE(ZolvoConnected);
    click(overview.form().imgS[3]);

    device.clearTrace();
    click(columnOf(overview).ButUitvoeren);
    ASSERT_TRUE(waitForTrace(1));
    // Every byte outside scene 3's two items is expected to be zero, since no other scene has
    // items.
    std::vector<std::uint8_t> expected(512, 0);
    expected[96] = 0x31, expected[97] = 0x81; // off, a current receiver
    expected[98] = 0x42, expected[99] = 0x80 + 2 * 9; // dim level 9, a code-wheel receiver
    EXPECT_EQ(device.sceneTable(), expected);
    EXPECT_EQ(written().back(), makeCommand(0x53, {3})) << "the scene runs after its table went up";
    // Counts the trace lines that record a written command with the given letter.
    const auto wrote = [this](char command) {
        const std::vector<std::string> traffic = commands();
        return std::count(traffic.begin(), traffic.end(), std::string("> ") + command);
    };
    EXPECT_EQ(wrote('C'), 9);

    device.clearTrace();
    click(columnOf(overview).ButUitvoeren);
    ASSERT_TRUE(waitForTrace(1));
    EXPECT_EQ(wrote('C'), 0) << "the device's copy is the same";
    EXPECT_EQ(written().back(), makeCommand(0x53, {3}));
}

// Back uploads a differing table before closing: scene 0's item lands in bytes 0 and 1, with the
// appliance's code and the value byte that the item's 17 becomes for this receiver. A second Back
// writes no 'C' report, because the device's copy now matches.
TEST_F(ScenesOverview, BackUploadsTheSceneTableWhenConnectedAndItDiffers)
{
    furnish(1, 1);
    store->Ruimtes[0].Apparaten[0].Code = 0x17;
    giveScene(0, 1, "All on");
    TScenesOverzichtHandler& overview = openWorkplace();
    device.clearTrace();
    click(columnOf(overview).ButTerug);
    EXPECT_FALSE(overview.form().pnl16Scenes->isVisible());
    EXPECT_EQ(device.sceneTable()[0], 0x17);
    EXPECT_EQ(device.sceneTable()[1], 0xA3);

    // The rooms screen's scenes button shows the overview again, and `overview` still refers to
    // it.
    click(column().ButScene);
    device.clearTrace();
    click(columnOf(overview).ButTerug);
    // The second byte of each written report is compared with the command letter.
    for (const Report& report : written())
        EXPECT_NE(report[1], 'C') << "nothing is written when the device's copy is the same";
}

// Without a device, Execute shows one message, and neither Execute nor Back sends anything.
TEST_F(ScenesOverview, WithoutADeviceExecuteSaysSoAndSendsNothing)
{
    furnish(1, 1);
    giveScene(0, 1, "All on");
    answerMessages(1); // the link tells of the unplugged device
    device.unplug();
    TScenesOverzichtHandler& overview = openWorkplace();
    processEventsUntil([] { return !ZolvoConnected; });
    // Clears the messages recorded so far, so only Execute's message is compared.
    TfrmMeld::clearSeam();
    answerMessages(1);
    device.clearTrace();
    click(columnOf(overview).ButUitvoeren);
    EXPECT_EQ(messagesShown(), QStringList {"The Zolvo is not connected"});
    click(columnOf(overview).ButTerug);
    EXPECT_TRUE(device.trace().empty());
}

} // namespace
