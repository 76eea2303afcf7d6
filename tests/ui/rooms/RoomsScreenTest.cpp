// The home screen: the rooms grid, the appliances grid and switching.
#include "RoomsTest.h"

#include "ImageFetcher.h"
#include "ItemPictures.h"
#include "PictureImage.h"

namespace {

class RoomsScreen : public RoomsTest { };

IndicatorState stateOf(const TIndicatorHandler& indicators, int k)
{
    return indicators.indicator(k).state;
}

// An empty house leaves room 0 as the only free slot, so only page 0 is usable, the room tiles
// show no name or picture, and the appliance grid and every switching button stay inert.
TEST_F(RoomsScreen, AnEmptyHouseOffersOnlyTheFirstRoomAndNoSwitching)
{
    openRooms();
    const TIndicatorHandler& pages = rooms().indicatorHandler();
    // Page 0 is selected even with no rooms, while pages 1 to 3 stay disabled because nothing lies
    // beyond the first free slot.
    EXPECT_EQ(stateOf(pages, 0), ISSelected);
    for (int k : {1, 2, 3})
        EXPECT_EQ(stateOf(pages, k), ISDisabled) << k;
    for (int p = 0; p < 4; ++p) {
        EXPECT_TRUE(layout().lblR[p]->text().isEmpty());
        EXPECT_TRUE(layout().imgR[p]->picture().isNull());
    }
    // Tile 1 lies past the first free slot, so this click must leave the selection on tile 0.
    click(layout().imgBGR[1]);
    EXPECT_EQ(rooms().currentSelectedIndex(), 0) << "only the first free slot can be chosen";
    click(layout().imgBGR[0]);
    EXPECT_TRUE(rooms().tile(0).isSelected());

    // With no room in use there is no appliance list, so a click on the appliance half selects no
    // tile.
    click(layout().imgBGA[0]);
    for (int p = 0; p < 4; ++p)
        EXPECT_FALSE(rooms().appliances().tile(p).isSelected()) << "the appliance half takes no click";
    for (TGradBtn* button :
        {column().ButOn, column().ButOff, column().ButTimer, column().ButDimmer, column().ButDimDn, column().ButDimUp})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
}

TEST_F(RoomsScreen, AtStartBothGridsAreDrawnWithTheirFirstTileSelected)
{
    // Both grids use the same pair of backgrounds: the selected image on tile 0 only and the
    // not-selected image on tiles 1 to 3.
    furnish(4, 4);
    openRooms();
    const TImageFetcher& pictures = TImageFetcher::instance();
    for (int p = 0; p < 4; ++p) {
        const QImage& background = p == 0 ? pictures.imgSelected : pictures.imgNotSelected;
        EXPECT_EQ(layout().imgBGR[p]->picture(), background) << "room tile " << p;
        EXPECT_EQ(layout().imgBGA[p]->picture(), background) << "appliance tile " << p;
    }
}

// A configuration saved by another TLoadSave replaces the store through recreate(), and the screen
// must follow the new instance: its room, its picture, its empty appliance list, and catalogues of
// 32 pictures each although the saved ones were empty.
TEST_F(RoomsScreen, ARecreatedStoreIsShownAfreshWithItsCataloguesFilled)
{
    furnish(2, 1);
    openRooms();
    {
        // Another configuration on disk, as loading a backup leaves it: one
        // room without appliances, and empty catalogues.
        TLoadSave other(folder.path());
        setShortString(other.Ruimtes[0].Omschrijving, QStringLiteral("attic"));
        other.Ruimtes[0].Afbeelding = other.pictures()->usedRuimteimages.append(Picture(130, 80, 24, rgb(1, 2, 3)));
        // The block ends after saving, so `other` is gone before recreate() reads the folder
        // again.
        other.SaveCfg();
    }
    // The old pointer is kept to prove that recreate() built a new instance instead of reloading
    // the old one in place.
    const auto old = store;
    TLoadSave::recreate();
    const auto current = TLoadSave::instance();
    ASSERT_NE(current, old);
    EXPECT_EQ(
        current->read([](const TLoadSave& s) { return pictureListCount(s, PictureListId::RuimteCatalogue); }), 32);
    EXPECT_EQ(
        current->read([](const TLoadSave& s) { return pictureListCount(s, PictureListId::ApparaatCatalogue); }), 32);
    EXPECT_EQ(layout().lblR[0]->text(), "attic");
    // Pixel (5, 5) lies inside the picture, and its colour is the one given to the saved room
    // picture, so the shown image came from the file.
    EXPECT_EQ(layout().imgR[0]->picture().pixel(5, 5), QColor(1, 2, 3).rgb());
    EXPECT_TRUE(layout().lblR[1]->text().isEmpty());
    EXPECT_TRUE(layout().lblA[0]->text().isEmpty()) << "the appliances of the new store's first room";
    // The new first room has no appliances, so nothing can be switched.
    EXPECT_FALSE(column().ButOn->isEnabled());
}

// Sixteen rooms at four per page fill pages 0 to 3, so every page indicator is enabled, and room
// 14 sits on page 3 in slot 2.
TEST_F(RoomsScreen, SixteenRoomsFillFourPagesAndEachRoomShowsItsAppliances)
{
    furnish(16);
    // Only room 14 gets appliances, in slots 0 to 2, so its appliance grid shows three tiles and a
    // free fourth.
    for (int a = 0; a < 3; ++a)
        addAppliance(14, a, 40 + a);
    openRooms();
    EXPECT_EQ(layout().lblR[3]->text(), "room 3");
    EXPECT_EQ(layout().imgR[0]->picture().pixel(5, 5), QColor(0, 100, 50).rgb());
    for (int k = 0; k < 4; ++k)
        EXPECT_NE(stateOf(rooms().indicatorHandler(), k), ISDisabled) << k;

    // Page 3 holds rooms 12 to 15, so its slot 0 shows room 12 and its slot 2 shows room 14.
    click(layout().imgPIR[3]);
    EXPECT_EQ(rooms().selectedPage(), 3);
    EXPECT_TRUE(rooms().tile(0).isSelected()) << "a new page selects its first tile";
    EXPECT_EQ(layout().lblR[0]->text(), "room 12");
    EXPECT_EQ(layout().lblR[2]->text(), "room 14");

    // Slot 2 on page 3 is absolute room 3 * 4 + 2 = 14, and choosing it moves the appliance grid
    // to room 14 with its first appliance selected.
    click(layout().lblR[2]);
    EXPECT_EQ(rooms().AbsSelectedIndex(), 14);
    EXPECT_EQ(rooms().appliances().ruimteIndex(), 14);
    EXPECT_EQ(layout().lblA[2]->text(), "lamp 2");
    EXPECT_TRUE(layout().lblA[3]->text().isEmpty());
    EXPECT_TRUE(rooms().appliances().tile(0).isSelected());
    EXPECT_TRUE(column().ButOn->isEnabled());
    // The level label shows the Dimstand of the selected appliance, here appliance 0 of room 14.
    EXPECT_EQ(column().LDimmer->text(), QString::number(store->Ruimtes[14].Apparaten[0].Dimstand));

    // The selection survives the page and returns when the same page is chosen again.
    click(layout().imgBGA[1]);
    // Choosing page 3 again must bring back room 14 and appliance 1, not select the page's first
    // tile.
    click(layout().imgPIR[3]);
    EXPECT_EQ(rooms().AbsSelectedIndex(), 14);
    EXPECT_EQ(rooms().appliances().AbsSelectedIndex(), 1);
}

// Appliance 1 is made a dimmer with level 11, so the dim buttons go from disabled on appliance 0
// to enabled on appliance 1, and they all go off on the empty slot 2.
TEST_F(RoomsScreen, TheButtonsFollowTheSelectedAppliance)
{
    furnish(1, 2);
    store->Ruimtes[0].Apparaten[1].Dimmer = true;
    store->Ruimtes[0].Apparaten[1].Dimstand = 11;
    openRooms();
    EXPECT_FALSE(column().ButDimmer->isEnabled());
    EXPECT_TRUE(column().ButOff->isEnabled());
    click(layout().imgA[1]);
    EXPECT_TRUE(column().ButDimmer->isEnabled());
    EXPECT_TRUE(column().ButDimUp->isEnabled());
    EXPECT_EQ(column().LDimmer->text(), "11");
    click(layout().imgA[2]); // the first free slot: no picture, nothing to switch
    EXPECT_FALSE(column().ButOn->isEnabled());
    EXPECT_FALSE(column().ButTimer->isEnabled());
}

// Each row describes one press: the receiver model and level the lamp has beforehand, the button
// pressed, the value expected in the switch report, and the Dimstand stored afterwards.
struct SwitchCase {
    const char* name;
    bool oudModel;
    int dimstand;
    // A pointer to member, so one loop can click any button of the column.
    TGradBtn* TfrmRuimteAppButInterface::*button;
    int value;
    int storedLevel;
};

TEST_F(RoomsScreen, SwitchingSendsTheValueOfTheReceiverModel)
{
    // Dim up from 5 stores 6 and dim down from 5 stores 4, while at 16 (up) and at 1 (down) the
    // stored level stays. For on and off, the code-wheel row expects one less than the row for the
    // other model.
    const SwitchCase cases[] = {
        {"on", false, 8, &TfrmRuimteAppButInterface::ButOn, 0x23, 8},
        {"on, code wheels", true, 8, &TfrmRuimteAppButInterface::ButOn, 0x22, 8},
        {"off", false, 8, &TfrmRuimteAppButInterface::ButOff, 0x01, 8},
        {"off, code wheels", true, 8, &TfrmRuimteAppButInterface::ButOff, 0x00, 8},
        {"dim", false, 5, &TfrmRuimteAppButInterface::ButDimmer, 11, 5},
        {"dim up", false, 5, &TfrmRuimteAppButInterface::ButDimUp, 13, 6},
        {"dim up at 16", false, 16, &TfrmRuimteAppButInterface::ButDimUp, 33, 16},
        {"dim down", false, 5, &TfrmRuimteAppButInterface::ButDimDn, 9, 4},
        {"dim down at 1", false, 1, &TfrmRuimteAppButInterface::ButDimDn, 3, 1},
    };
    furnish(1, 1);
    Apparaat& lamp = store->Ruimtes[0].Apparaten[0];
    // Every switch report must carry this code as its first value.
    lamp.Code = 0x2A;
    lamp.Dimmer = true;
    openRooms();
    ASSERT_TRUE(ZolvoConnected);
    // The lamp is a reference into the store, so each case's model and level take effect on the
    // next click without reopening the screen.
    for (const SwitchCase& c : cases) {
        lamp.OudModel = c.oudModel;
        lamp.Dimstand = c.dimstand;
        // Clearing the trace before each press keeps only that press's report in switches().
        device.clearTrace();
        click(column().*c.button);
        ASSERT_TRUE(waitForTrace(1)) << c.name;
        EXPECT_EQ(switches(), std::vector<Report> {switchReport(0x2A, c.value)}) << c.name;
        EXPECT_EQ(lamp.Dimstand, c.storedLevel) << c.name;
        // Only the step buttons change the level, so the level label is checked only for them.
        if (c.button == &TfrmRuimteAppButInterface::ButDimUp || c.button == &TfrmRuimteAppButInterface::ButDimDn) {
            EXPECT_EQ(column().LDimmer->text(), QString::number(c.storedLevel)) << c.name;
        }
    }
    // With a device connected and a code set, no press raises a message.
    EXPECT_TRUE(messagesShown().isEmpty());
}

// A code of -1 counts as no code: dim up still steps the level but sends nothing. Once the device
// is unplugged, neither the level nor the device is touched, and every press reports that the
// device is not connected.
TEST_F(RoomsScreen, WithoutADeviceOrACodeNothingIsSent)
{
    furnish(1, 1);
    Apparaat& lamp = store->Ruimtes[0].Apparaten[0];
    lamp.Dimmer = true;
    lamp.Dimstand = 5;
    lamp.Code = -1;
    openRooms();

    device.clearTrace();
    // Queues answers for the message boxes that the clicks below raise; two are expected here.
    answerMessages(4);
    click(column().ButDimUp);
    EXPECT_EQ(lamp.Dimstand, 6) << "without a code the level still changes";
    click(column().ButOn);
    // Dim up and On each raise one message.
    EXPECT_EQ(messagesShown(), QStringList({"Device has no code", "Device has no code"}));

    answerMessages(1); // the link tells of the unplugged device
    device.unplug();
    // Events are processed until the link has noticed the unplugging, so the presses below see
    // ZolvoConnected false.
    processEventsUntil([] { return !ZolvoConnected; });
    // Clears the messages recorded so far, so the next check sees only those of the two presses
    // below.
    TfrmMeld::clearSeam();
    answerMessages(4);
    click(column().ButDimDn);
    click(column().ButOff);
    EXPECT_EQ(lamp.Dimstand, 6) << "without a device the level stays";
    EXPECT_EQ(messagesShown(), QStringList({"The Zolvo is not connected", "The Zolvo is not connected"}));
    // The short wait gives any late report time to arrive before checking that none was sent.
    QTest::qWait(50);
    EXPECT_TRUE(switches().empty());
}

} // namespace
