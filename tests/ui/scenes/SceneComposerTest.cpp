// The scene composer: a room, one of its appliances and the item's value.
#include "ScenesTest.h"

#include "HouseEdits.h"
#include "IndicatorHandler.h"
#include "Language.h"

#include <functional>
#include <optional>

namespace {

// Three rooms: room 0 has six appliances, so at four per page appliances 4 and 5 are on page 1,
// and room 1 has two. Room 0's appliance 4 is not dimmable, and room 1's slot 2 holds a named
// appliance without a picture.
class SceneComposer : public ScenesTest {
protected:
    void SetUp() override
    {
        ScenesTest::SetUp();
        addRooms(3);
        addAppliances(0, 6);
        addAppliances(1, 2);
        store->Ruimtes[0].Apparaten[4].Dimmer = false;
        // Named but without a picture: it cannot be switched, so it cannot be chosen for an item.
        setShortString(store->Ruimtes[1].Apparaten[2].Omschrijving, QStringLiteral("no picture"));
        store->Ruimtes[1].Apparaten[2].Afbeelding = -1;
    }

    // Opens a composer of its own (full or select-only) on `item`.
    TSceneRuimteUIHandler& open(const Aktie& item, bool selectOnly = false)
    {
        // Each call replaces the previous composer, which the unique_ptr destroys, so every open
        // starts with a fresh button handler and dim level.
        own = std::make_unique<TSceneRuimteUIHandler>(mainHost, selectOnly, buttonHost);
        reopen(item);
        return *own;
    }
    void reopen(const Aktie& item)
    {
        // The callback stores the returned room, appliance and value. It is not called when the
        // composer closes through Exit or refuses OK, so `result` stays empty then.
        own->show(item, [this](int r, int a, int v) { result = Aktie {r, a, v}; });
    }

    TRuimteApparaat& f() { return own->form(); }
    TfrmRuimteAppButInterface& buttons() { return *own->buttons().userInterface(); }
    TSceneAppUIHandler& apps() { return own->appliances(); }
    QImage strip(int p) { return f().imgLeds[p]->picture(); }
    // The level held by the composer's button handler, which is kept between shows of the same
    // composer.
    int dimstand() { return own->buttons().GetDimstand(); }

    std::unique_ptr<TSceneRuimteUIHandler> own;
    // Stays empty until the composer hands back an item through OK.
    std::optional<Aktie> result;
};

// Appliance 5 is on page 1 in slot 1, so that page opens with tile 1 selected. The item's value 9
// gives slot 1 the yellow strip, slot 0 (appliance 4, not chosen) gets none, and slot 2 is hidden
// because room 0 has no appliance 6. After OK, every strip is reset.
TEST_F(SceneComposer, ShowsTheItemItOpensOn)
{
    open({0, 5, 9});
    ASSERT_TRUE(own->isShown());
    EXPECT_EQ(f().lblRuimtes->text(), gettext(txtSceneRuimte));
    EXPECT_EQ(f().lblApparaten->text(), gettext(txtSceneApp));
    EXPECT_TRUE(own->tile(0).isSelected());
    EXPECT_EQ(apps().selectedPage(), 1);
    EXPECT_TRUE(apps().tile(1).isSelected());
    EXPECT_EQ(f().lblA[1]->text(), "lamp 5");
    EXPECT_TRUE(sameImage(strip(1), TImageFetcher::instance().imgLedsYellow));
    EXPECT_TRUE(sameImage(strip(0), TImageFetcher::instance().imgLedsNone));
    EXPECT_FALSE(f().imgLeds[2]->isVisible()) << "no appliance in that slot";
    EXPECT_EQ(dimstand(), 9);
    EXPECT_TRUE(buttons().ButOK->isEnabled());

    click(buttons().ButOK);
    EXPECT_FALSE(own->isShown());
    EXPECT_EQ(result, (Aktie {0, 5, 9}));
    for (TImage* s : f().imgLeds)
        EXPECT_TRUE(sameImage(s->picture(), TImageFetcher::instance().imgLedsNone));
}

// Tiles past the items in use take no clicks: in a house of three rooms there is no room 3, and
// room 1 has no appliance in slot 3. A named appliance without a picture can be chosen, but it
// cannot be switched or returned.
TEST_F(SceneComposer, OffersOnlyItemsInUse)
{
    open({1, 0, 17});
    EXPECT_EQ(own->indicatorHandler().indicator(1).state, ISDisabled) << "three rooms fit on one page";
    EXPECT_EQ(apps().indicatorHandler().indicator(1).state, ISDisabled);
    // Room 3 is not in use, so the selection stays on room 1.
    click(f().imgBGR[3]);
    EXPECT_TRUE(own->tile(1).isSelected());
    EXPECT_EQ(apps().ruimteIndex(), 1);
    // Slot 3 of room 1 is empty, so appliance 0 stays chosen.
    click(f().imgBGA[3]);
    EXPECT_EQ(apps().chosenApparaat(), 0);

    click(f().imgBGA[2]);
    EXPECT_EQ(apps().chosenApparaat(), 2) << "named, so in use";
    EXPECT_FALSE(buttons().ButOK->isEnabled()) << "but without a picture";
    EXPECT_FALSE(buttons().ButOn->isEnabled());
    // OK is disabled here, so the click leaves `result` empty.
    click(buttons().ButOK);
    EXPECT_FALSE(result.has_value());

    click(f().imgBGR[0]);
    // Six appliances at four per page enable page 1 only.
    EXPECT_EQ(apps().indicatorHandler().indicator(1).state, ISEnabled) << "room 0 has six appliances";
    EXPECT_EQ(apps().indicatorHandler().indicator(2).state, ISDisabled);
}

using Step = std::function<void(TSceneRuimteUIHandler&, TfrmRuimteAppButInterface&)>;

// One composer run: the item it opens on, the clicks made, the item OK must return, and the level
// shown afterwards.
struct ValueCase {
    const char* name;
    Aktie item;
    std::vector<Step> steps;
    Aktie expected;
    int dimstand; // the level then shown
};

// Clicks the picture of the appliance in slot p of the page currently shown.
void clickApp(TSceneRuimteUIHandler& c, int p)
{
    QTest::mouseClick(c.form().imgA[p], Qt::LeftButton);
}

const Step app0 = [](TSceneRuimteUIHandler& c, TfrmRuimteAppButInterface&) { clickApp(c, 0); };
const Step app1 = [](TSceneRuimteUIHandler& c, TfrmRuimteAppButInterface&) { clickApp(c, 1); };
// Clicks the name label of room tile 1.
const Step room1 = [](TSceneRuimteUIHandler& c, TfrmRuimteAppButInterface&) {
    QTest::mouseClick(c.form().lblR[1], Qt::LeftButton);
};
// Clicks appliance page indicator 1, which in room 0 shows appliances 4 and 5.
const Step page1 = [](TSceneRuimteUIHandler& c, TfrmRuimteAppButInterface&) {
    QTest::mouseClick(c.form().imgPIA[1], Qt::LeftButton);
};
// Builds a step from a button member pointer, so one function serves all five switching buttons.
Step press(TGradBtn* TfrmRuimteAppButInterface::*button)
{
    return [button](
               TSceneRuimteUIHandler&, TfrmRuimteAppButInterface& b) { QTest::mouseClick(b.*button, Qt::LeftButton); };
}
const Step on = press(&TfrmRuimteAppButInterface::ButOn);
const Step off = press(&TfrmRuimteAppButInterface::ButOff);
const Step dim = press(&TfrmRuimteAppButInterface::ButDimmer);
const Step down = press(&TfrmRuimteAppButInterface::ButDimDn);
const Step up = press(&TfrmRuimteAppButInterface::ButDimUp);

class SceneComposerValue : public SceneComposer, public ::testing::WithParamInterface<ValueCase> { };

// Opens a fresh composer on the item, runs the steps in order, presses OK, and compares the
// returned item and the level left in the button handler.
TEST_P(SceneComposerValue, FollowsTheRules)
{
    const ValueCase& c = GetParam();
    open(c.item);
    for (const Step& step : c.steps)
        step(*own, buttons());
    click(buttons().ButOK);
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(dimstand(), c.dimstand);
}

// Item values are 0 for off, 17 for on and 1 to 16 for a dim level, as On, Off and the dimmer case
// show. Opening on 0 or 17 shows level 16, while opening on a dim level shows that level.
// DownThenUp traces 16 → 15 → 14 → 15 and returns 15. A new item given as -1, -1 starts on room 0,
// appliance 0, at off.
INSTANTIATE_TEST_SUITE_P(Cases, SceneComposerValue,
    ::testing::Values(ValueCase {"ItemValueKept", {0, 1, 17}, {}, {0, 1, 17}, 16},
        ValueCase {"AnotherApplianceStartsAtOff", {0, 1, 17}, {app0}, {0, 0, 0}, 16},
        ValueCase {"BackToTheItemsApplianceRestoresItsValue", {0, 1, 7}, {app0, on, app1}, {0, 1, 7}, 7},
        // The same slot of another room is another appliance.
        ValueCase {"SameSlotInAnotherRoomStartsAtOff", {0, 1, 17}, {room1, app1}, {1, 1, 0}, 16},
        ValueCase {"On", {0, 1, 0}, {on}, {0, 1, 17}, 16}, ValueCase {"Off", {0, 1, 17}, {off}, {0, 1, 0}, 16},
        ValueCase {"DimmerTakesTheShownLevel", {0, 1, 0}, {dim}, {0, 1, 16}, 16},
        ValueCase {"UpAtSixteenKeepsSixteenAndDims", {0, 1, 17}, {up}, {0, 1, 16}, 16},
        ValueCase {"DownAtOneKeepsOneAndDims", {0, 2, 1}, {on, down}, {0, 2, 1}, 1},
        ValueCase {"DownThenUp", {0, 1, 17}, {down, down, up}, {0, 1, 15}, 15},
        ValueCase {"APageChangeChoosesItsFirstAppliance", {0, 1, 17}, {page1}, {0, 4, 0}, 16},
        ValueCase {"NewItemStartsOnTheFirstApplianceAtOff", {-1, -1, 17}, {}, {0, 0, 0}, 16}),
    [](const auto& param) { return std::string(param.param.name); });

// Appliance 4 on page 1 disables the dim buttons, but On stays enabled. Choosing appliance 5
// enables them, and as a new choice it starts at off, so its strip turns red while appliance 4's
// strip clears.
TEST_F(SceneComposer, DimButtonsFollowTheAppliance)
{
    open({0, 4, 17});
    EXPECT_FALSE(buttons().ButDimmer->isEnabled()) << "appliance 4 is not dimmable";
    EXPECT_FALSE(buttons().ButDimDn->isEnabled());
    EXPECT_FALSE(buttons().ButDimUp->isEnabled());
    EXPECT_TRUE(buttons().ButOn->isEnabled());
    clickApp(*own, 1);
    EXPECT_TRUE(buttons().ButDimmer->isEnabled());
    EXPECT_TRUE(sameImage(strip(1), TImageFetcher::instance().imgLedsRed));
    EXPECT_TRUE(sameImage(strip(0), TImageFetcher::instance().imgLedsNone)) << "page 1 shows appliances 4 and 5";
}

// Two steps down from 16 leave 14. Exit returns nothing, and reopen() keeps the same composer, so
// the next show starts at 14 and does not reset to 16.
TEST_F(SceneComposer, TheDimLevelIsKeptBetweenUses)
{
    open({0, 1, 17});
    EXPECT_EQ(dimstand(), 16);
    click(buttons().ButDimDn);
    click(buttons().ButDimDn);
    click(buttons().ButExit);
    EXPECT_FALSE(own->isShown());
    EXPECT_FALSE(result.has_value());
    reopen({1, 0, 0});
    EXPECT_EQ(dimstand(), 14);
}

// An item whose room or slot is out of use, and the room that the composer falls back to for it.
struct GoneCase {
    const char* name;
    Aktie item;
    int room; // the room shown
};

class SceneComposerGone : public SceneComposer, public ::testing::WithParamInterface<GoneCase> { };

// An item whose room or appliance slot is no longer in use opens with no
// appliance chosen, so OK cannot return another room's or appliance's slot.
TEST_P(SceneComposerGone, OpensWithNothingChosenUntilTheUserPicks)
{
    const GoneCase& c = GetParam();
    open(c.item);
    EXPECT_EQ(apps().ruimteIndex(), c.room);
    EXPECT_TRUE(own->tile(c.room).isSelected());
    // No appliance is chosen, so no tile is selected and no strip is lit.
    EXPECT_FALSE(apps().hasChoice());
    for (int p = 0; p < 4; ++p) {
        EXPECT_FALSE(apps().tile(p).isSelected());
        EXPECT_TRUE(sameImage(strip(p), TImageFetcher::instance().imgLedsNone));
    }
    EXPECT_FALSE(buttons().ButOK->isEnabled());
    EXPECT_FALSE(buttons().ButOn->isEnabled());
    EXPECT_FALSE(buttons().ButDimmer->isEnabled());
    // The handler is called directly, so OK is refused even when invoked while its button is
    // disabled; the composer stays shown.
    own->ButOKClick();
    EXPECT_FALSE(result.has_value()) << "nothing to return";
    EXPECT_TRUE(own->isShown());

    // Choosing slot 1 of the shown room makes a new choice at off, so OK returns the room,
    // appliance 1 and value 0.
    clickApp(*own, 1);
    EXPECT_TRUE(buttons().ButOK->isEnabled());
    click(buttons().ButOK);
    EXPECT_EQ(result, (Aktie {c.room, 1, 0}));
}

// Room 5 is out of use and room 99 lies beyond the house, and both fall back to room 0. Slot 3 of
// room 1 is empty, so room 1 stays shown with nothing chosen.
INSTANTIATE_TEST_SUITE_P(Cases, SceneComposerGone,
    ::testing::Values(GoneCase {"RoomDeleted", {5, 1, 17}, 0}, GoneCase {"RoomBeyondTheHouse", {99, 1, 17}, 0},
        GoneCase {"ApplianceSlotNotInUse", {1, 3, 17}, 1}),
    [](const auto& param) { return std::string(param.param.name); });

// With every room reset there is no free room tile either, so even tile 0 cannot be selected and
// OK stays disabled.
TEST_F(SceneComposer, WithoutRoomsNothingCanBeChosen)
{
    for (Ruimte& ruimte : store->Ruimtes)
        resetRuimte(ruimte);
    open({-1, -1, 0});
    EXPECT_FALSE(apps().hasChoice());
    EXPECT_FALSE(buttons().ButOK->isEnabled());
    click(f().imgBGR[0]);
    EXPECT_FALSE(own->tile(0).isSelected());
}

struct ModeCase {
    const char* name;
    bool selectOnly;
};

class SceneComposerMode : public SceneComposer, public ::testing::WithParamInterface<ModeCase> { };

// Both modes show Back and OK and hide Extra, Scene and Timer. Only the full mode shows the
// switching buttons, the level label and the strips. In either mode, choosing appliance 0 returns
// it at off.
TEST_P(SceneComposerMode, ShowsTheComposersButtons)
{
    const bool selectOnly = GetParam().selectOnly;
    open({0, 1, 17}, selectOnly);
    EXPECT_EQ(buttons().ButExit->caption(), gettext(txtTerug));
    EXPECT_TRUE(buttons().ButExit->isVisible());
    EXPECT_TRUE(buttons().ButOK->isVisible());
    for (TGradBtn* b : {buttons().ButExtra, buttons().ButScene, buttons().ButTimer})
        EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
    for (QWidget* b : std::initializer_list<QWidget*> {buttons().ButOn, buttons().ButDimmer, buttons().ButDimDn,
             buttons().ButDimUp, buttons().ButOff, buttons().LDimmer})
        EXPECT_EQ(b->isVisible(), !selectOnly) << b->objectName().toStdString();
    for (TImage* s : f().imgLeds)
        EXPECT_EQ(s->isVisible(), !selectOnly);

    clickApp(*own, 0);
    click(buttons().ButOK);
    EXPECT_EQ(result, (Aktie {0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneComposerMode,
    ::testing::Values(ModeCase {"Full", false}, ModeCase {"SelectOnly", true}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
