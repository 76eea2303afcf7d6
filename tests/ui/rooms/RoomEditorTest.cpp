// The room and appliance editor, opened from the home screen's tiles.
#include "RoomsTest.h"

#include "ImageFetcher.h"
#include "ImagePicker.h"
#include "ImagePickerHandler.h"
#include "PictureImage.h"
#include "Utilities.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace {

// RoomsTest fixture with shortcuts to the room and appliance editors, a way to open the appliance
// editor, and key-by-key typing of names.
class RoomEditor : public RoomsTest {
protected:
    TRuimteAppSelHandler& roomEditor() { return rooms().editor(); }
    // The appliance editor belongs to rooms().appliances(), separate from the room editor.
    TRuimteAppSelHandler& applianceEditor() { return rooms().appliances().editor(); }
    static TfrmRuimteAppSelButInterface& columnOf(TRuimteAppSelHandler& editor)
    {
        // The editor's button column, where ButOK, ButExit, ButWissen and butLeren live.
        return *editor.buttons().userInterface();
    }
    // An editor counts as open while pnlPanel1 is visible.
    static bool isOpen(TRuimteAppSelHandler& editor) { return editor.form().pnlPanel1->isVisible(); }

    // Types the name key by key, as a keyboard with any layout would.
    static void typeName(TRuimteAppSelHandler& editor, const QString& name)
    {
        QLineEdit* field = editor.form().edtOmschrijving;
        // Clearing first makes each call replace the name rather than append to it.
        field->clear();
        for (const QChar character : name) {
            // The character travels as the event text with Key_unknown, so the field takes it as
            // typed, characters outside ASCII included.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
            QApplication::sendEvent(field, &press);
        }
    }

    // Opens the appliance editor on appliance `a` of the first room.
    TRuimteAppSelHandler& editAppliance(int a)
    {
        // Selects the appliance by its background tile, then double-clicks its picture to open the
        // editor.
        click(layout().imgBGA[a]);
        doubleClick(layout().imgA[a]);
        EXPECT_TRUE(isOpen(applianceEditor()));
        return applianceEditor();
    }

    std::vector<Colour> catalogueRoomPixels(int position) const
    {
        // Pixels of catalogue room picture `position`, for comparing against a copy.
        return store->pictures()->ruimteimages.at(position).pixels();
    }
};

TEST_F(RoomEditor, ANewRoomGetsItsNameAndACopyOfTheChosenPicture)
{
    openRooms();
    doubleClick(layout().imgBGR[0]);
    TRuimteAppSelHandler& editor = roomEditor();
    ASSERT_TRUE(isOpen(editor));
    EXPECT_FALSE(editor.form().pnlDimBaar->isVisible());
    EXPECT_FALSE(editor.form().pnlCode->isVisible());
    EXPECT_TRUE(columnOf(editor).ButWissen->isEnabled()) << "a room without appliances may be deleted";
    EXPECT_FALSE(columnOf(editor).butLeren->isVisible());
    EXPECT_EQ(store->pictures()->ruimteimages.count(), 32) << "the editor fills the empty catalogue";

    // Picker page 1 is reached through imgPIR[1]; Image[3] there gives 11 and Image[1] in a later
    // test gives 9, so page 1 starts at 8.
    click(editor.form().imgPIR[1]);
    click(editor.form().Image[3]);
    EXPECT_EQ(editor.selectedImage(), 11);
    typeName(editor, QStringLiteral("Kitchen"));
    EXPECT_EQ(editor.form().LR1->text(), "Kitchen");
    click(columnOf(editor).ButOK);

    EXPECT_FALSE(isOpen(editor));
    const Ruimte& kitchen = store->Ruimtes[0];
    EXPECT_EQ(toQString(kitchen.Omschrijving), "Kitchen");
    // The room's Afbeelding is slot 0 of usedRuimteimages, which holds the pixels of catalogue
    // picture 11 without a mask.
    ASSERT_EQ(kitchen.Afbeelding, 0);
    EXPECT_EQ(store->pictures()->usedRuimteimages.at(0).pixels(), catalogueRoomPixels(11));
    EXPECT_FALSE(store->pictures()->usedRuimteimages.at(0).hasMask());
    EXPECT_EQ(layout().lblR[0]->text(), "Kitchen");
    EXPECT_FALSE(layout().imgR[0]->picture().isNull());
    EXPECT_EQ(rooms().indicatorHandler().indicator(1).state, ISDisabled) << "page 1 is not yet offered";

    click(layout().imgBGA[0]);
    EXPECT_TRUE(rooms().appliances().tile(0).isSelected()) << "the room now takes appliances";
}

TEST_F(RoomEditor, ConfirmingARoomKeepsItsAppliancesOnTheirPage)
{
    furnish(1, 6);
    openRooms();
    // Tile 1 on appliance page 1 is absolute index 5, so a page holds 4 tiles.
    click(layout().imgPIA[1]);
    click(layout().imgBGA[1]);
    ASSERT_EQ(rooms().appliances().AbsSelectedIndex(), 5);
    doubleClick(layout().imgBGR[0]);
    ASSERT_TRUE(isOpen(roomEditor()));
    typeName(roomEditor(), QStringLiteral("kitchen"));
    click(columnOf(roomEditor()).ButOK);
    ASSERT_FALSE(isOpen(roomEditor()));
    EXPECT_EQ(layout().lblR[0]->text(), "kitchen");
    // Confirming the room must leave the appliance page and selection as they were; lblA[0] shows
    // lamp 4, the first appliance on page 1.
    EXPECT_EQ(rooms().appliances().selectedPage(), 1);
    EXPECT_EQ(rooms().appliances().AbsSelectedIndex(), 5);
    EXPECT_EQ(layout().lblA[0]->text(), "lamp 4");
    EXPECT_TRUE(column().ButOn->isEnabled());
}

TEST_F(RoomEditor, ANewApplianceGetsTheFirstFreeCodeAndAMaskedPicture)
{
    furnish(1, 2);
    // Codes 0 and 1 are taken, so the new appliance in slot 2 gets 2, the first free code.
    store->Ruimtes[0].Apparaten[0].Code = 0;
    store->Ruimtes[0].Apparaten[1].Code = 1;
    openRooms();
    TRuimteAppSelHandler& editor = editAppliance(2);
    EXPECT_TRUE(columnOf(editor).butLeren->isVisible());
    EXPECT_EQ(columnOf(editor).butLeren->caption(), "learn code");
    EXPECT_FALSE(editor.form().pnlHeeftCodeSchijf->isVisible()) << "no code wheels in this house";
    EXPECT_TRUE(editor.form().pnlDimBaar->isVisible());

    click(editor.form().Image[5]);
    // imgDimJa makes it dimmable, stored in Dimmer.
    click(editor.form().imgDimJa);
    typeName(editor, QStringLiteral("Fan"));
    click(columnOf(editor).ButOK);

    const Apparaat& fan = store->Ruimtes[0].Apparaten[2];
    EXPECT_EQ(toQString(fan.Omschrijving), "Fan");
    EXPECT_EQ(fan.Code, 2);
    EXPECT_TRUE(fan.Dimmer);
    ASSERT_EQ(fan.Afbeelding, 2);
    // Appliance pictures keep a mask, unlike the room copy in the first test.
    EXPECT_TRUE(store->pictures()->usedAppimages.at(2).hasMask());
    EXPECT_EQ(layout().lblA[2]->text(), "Fan");
    EXPECT_TRUE(column().ButDimmer->isEnabled());
}

TEST_F(RoomEditor, IncompleteInputIsMarkedAndNothingIsReturned)
{
    openRooms();
    doubleClick(layout().imgBGR[0]);
    TRuimteAppSelHandler& editor = roomEditor();
    QLineEdit* name = editor.form().edtOmschrijving;
    const QColor normal = name->palette().color(QPalette::Base);

    typeName(editor, QStringLiteral("Hall"));
    // Without a picture, OK keeps the editor open and marks the selection background invalid.
    click(columnOf(editor).ButOK);
    EXPECT_TRUE(isOpen(editor));
    EXPECT_EQ(editor.form().imgSelBackGr->picture(), TImageFetcher::instance().imgSelectedInvalid);

    click(editor.form().Image[0]);
    EXPECT_EQ(editor.form().imgSelBackGr->picture(), TImageFetcher::instance().imgSelectedValid);
    // With a picture but an empty name, OK turns the field's base colour red, and one typed letter
    // restores it.
    name->clear();
    click(columnOf(editor).ButOK);
    EXPECT_TRUE(isOpen(editor));
    EXPECT_EQ(name->palette().color(QPalette::Base), QColor(255, 0, 0));
    QTest::keyClicks(name, QStringLiteral("H"));
    EXPECT_EQ(name->palette().color(QPalette::Base), normal);
    // Afbeelding stays -1 because nothing was confirmed, and cancel leaves the name empty.
    EXPECT_EQ(store->Ruimtes[0].Afbeelding, -1);

    click(columnOf(editor).ButExit);
    EXPECT_FALSE(isOpen(editor));
    EXPECT_TRUE(store->Ruimtes[0].Omschrijving.empty());
}

TEST_F(RoomEditor, NamesAreCutToTheFieldAndStoredInWindows1252)
{
    openRooms();
    doubleClick(layout().imgBGR[0]);
    TRuimteAppSelHandler& editor = roomEditor();
    typeName(editor, QStringLiteral("A very long name for a small room"));
    // The field keeps only the first 20 characters.
    EXPECT_EQ(editor.form().edtOmschrijving->text(), "A very long name for");
    typeName(editor, QStringLiteral("Caf\u00E9 \u0141\u00F3d\u017A \u20AC"));
    click(editor.form().Image[0]);
    click(columnOf(editor).ButOK);
    // Characters that Windows-1252 cannot hold come back as '?', and the rest are unchanged.
    EXPECT_EQ(layout().lblR[0]->text(), QStringLiteral("Caf\u00E9 ?\u00F3d? \u20AC"));
}

// storedCode and oudModel set up the appliance; number and letter are the boxes' expected text;
// the key-down counts move the boxes before OK; code is the saved result.
struct CodeWheelCase {
    int storedCode;
    bool oudModel;
    const char* number;
    const char* letter;
    int keyDownsOnLetter;
    int keyDownsOnNumber;
    int code;
};

TEST_F(RoomEditor, TheCodeWheelMapsLetterAndNumberToTheCodeBothWays)
{
    // One letter step adds 1 and one number step adds 16: C3 is 2 + 2 × 16 = 34, and 13 steps on
    // each from there give 34 + 13 + 13 × 16 = 255; a stored -1 shows A and 1 and saves as 0.
    const CodeWheelCase cases[] = {
        {34, true, "3", "C", 0, 0, 34},
        {-1, false, "1", "A", 0, 0, 0},
        {-1, false, "1", "A", 1, 0, 1},
        {-1, false, "1", "A", 0, 1, 16},
        {34, true, "3", "C", 13, 13, 255},
    };
    // Makes the editor offer the code-wheel panel.
    store->Environment.hasCodeWheels = true;
    furnish(1, 1);
    openRooms();
    for (const CodeWheelCase& c : cases) {
        // The editor is reopened on each pass, so it reloads the code and flags set here.
        Apparaat& lamp = store->Ruimtes[0].Apparaten[0];
        lamp.Code = c.storedCode;
        lamp.OudModel = c.oudModel;
        lamp.Dimmer = true;
        TRuimteAppSelHandler& editor = editAppliance(0);
        TfrmRuimteAppSel& f = editor.form();
        EXPECT_TRUE(f.pnlHeeftCodeSchijf->isVisible());
        EXPECT_EQ(f.nummerBox->currentText(), c.number) << c.storedCode;
        EXPECT_EQ(f.kanaalBox->currentText(), c.letter) << c.storedCode;
        EXPECT_EQ(f.pnlCode->isVisible(), c.oudModel);
        // Choosing the code wheel shows pnlCode and disables learning.
        click(f.imgCodeSchijfJa);
        EXPECT_TRUE(f.pnlCode->isVisible());
        EXPECT_FALSE(columnOf(editor).butLeren->isEnabled());
        for (int i = 0; i < c.keyDownsOnLetter; ++i)
            QTest::keyClick(f.kanaalBox, Qt::Key_Down);
        for (int i = 0; i < c.keyDownsOnNumber; ++i)
            QTest::keyClick(f.nummerBox, Qt::Key_Down);
        click(columnOf(editor).ButOK);
        EXPECT_EQ(lamp.Code, c.code) << c.storedCode << " " << c.keyDownsOnLetter << " " << c.keyDownsOnNumber;
        EXPECT_TRUE(lamp.OudModel);
        EXPECT_FALSE(lamp.Dimmer) << "a code-wheel receiver does not dim";
    }
}

TEST_F(RoomEditor, DeletingARoomRenumbersTheLaterRoomsAndCancelKeepsIt)
{
    furnish(4, 1);
    // A scene action on room 3, which must point at room 2 after room 1 is deleted.
    store->Scenes[2].Akties[0] = {3, 0, 17};
    openRooms();
    doubleClick(layout().imgR[0]);
    EXPECT_FALSE(columnOf(roomEditor()).ButWissen->isEnabled()) << "room 0 has an appliance";
    click(columnOf(roomEditor()).ButExit);

    // Deleting then cancelling leaves the store unchanged; the delete takes effect only on OK.
    click(layout().imgR[1]);
    doubleClick(layout().imgR[1]);
    click(columnOf(roomEditor()).ButWissen);
    EXPECT_TRUE(roomEditor().form().edtOmschrijving->text().isEmpty());
    click(columnOf(roomEditor()).ButExit);
    EXPECT_EQ(toQString(store->Ruimtes[1].Omschrijving), "room 1") << "cancel after delete changes nothing";

    doubleClick(layout().imgR[1]);
    click(columnOf(roomEditor()).ButWissen);
    click(columnOf(roomEditor()).ButOK);
    // Later rooms move down one place, and the last slot is emptied.
    EXPECT_EQ(toQString(store->Ruimtes[1].Omschrijving), "room 2");
    EXPECT_EQ(toQString(store->Ruimtes[2].Omschrijving), "room 3");
    EXPECT_FALSE(inUse(store->Ruimtes[3]));
    EXPECT_EQ(store->Scenes[2].Akties[0].Ruimte, 2);
    EXPECT_EQ(layout().lblR[1]->text(), "room 2");
    EXPECT_TRUE(layout().lblR[3]->text().isEmpty());
}

TEST_F(RoomEditor, DeletingAnApplianceTakesItOutOfScenesAndTimerActions)
{
    furnish(1, 4);
    // Scene actions on appliances 2 and 3: the one for 2 goes, and the one for 3 moves into slot 5
    // renumbered to 2, keeping level 9.
    store->Scenes[3].Akties[5] = {0, 2, 17};
    store->Scenes[3].Akties[6] = {0, 3, 9};
    // One timer action per appliance; only the one for appliance 3 should remain, renumbered to 2.
    for (int a : {2, 3}) {
        auto action = std::make_shared<ProgAktie>();
        action->Ruimte = 0;
        action->Apparaat = a;
        store->GlobalAktieListObject->addToMain(action);
    }
    openRooms();
    TRuimteAppSelHandler& editor = editAppliance(2);
    click(columnOf(editor).ButWissen);
    click(columnOf(editor).ButOK);
    EXPECT_EQ(toQString(store->Ruimtes[0].Apparaten[2].Omschrijving), "lamp 3");
    EXPECT_EQ(store->Scenes[3].Akties[5].Apparaat, 2);
    EXPECT_EQ(store->Scenes[3].Akties[5].OnOffDim, 9);
    ASSERT_EQ(store->GlobalAktieListObject->mainList().size(), 1u);
    EXPECT_EQ(store->GlobalAktieListObject->mainList()[0].second->Apparaat, 2);
    EXPECT_EQ(layout().lblA[2]->text(), "lamp 3");
    EXPECT_TRUE(layout().lblA[3]->text().isEmpty());
}

TEST_F(RoomEditor, ALearnRunSendsEverySecondTickAndEndsByItself)
{
    furnish(1, 1);
    store->Ruimtes[0].Apparaten[0].Code = 0x2A;
    openRooms();
    // A learn run needs the device connected.
    ASSERT_TRUE(ZolvoConnected);
    TRuimteAppSelHandler& editor = editAppliance(0);
    TGradBtn* learn = columnOf(editor).butLeren;
    // An interval of 0 lets the run's ticks fire as fast as events are processed.
    editor.form().timerLeren->setInterval(0);
    device.clearTrace();
    click(learn);
    EXPECT_TRUE(editor.isLearning());
    EXPECT_EQ(learn->caption(), "stop learning");
    EXPECT_TRUE(processEventsUntil([&] { return !editor.isLearning(); }, 20000));
    // The run stops with the count one past maxLearnTicks.
    EXPECT_EQ(editor.learningCount(), TRuimteAppSelHandler::maxLearnTicks + 1);
    // 200 switch reports are expected, all identical and built from the appliance's code.
    ASSERT_TRUE(waitForTrace(200));
    QTest::qWait(50);
    const std::vector<Report> sent = switches();
    EXPECT_EQ(sent.size(), 200u);
    EXPECT_TRUE(std::all_of(sent.begin(), sent.end(), [](const Report& r) { return r == switchReport(0x2A, 0x23); }));
    EXPECT_EQ(learn->caption(), "learn code");

    // A second press stops a run, and so does cancel.
    editor.form().timerLeren->setInterval(1000);
    click(learn);
    EXPECT_TRUE(editor.isLearning());
    click(learn);
    EXPECT_FALSE(editor.isLearning());
    click(learn);
    click(columnOf(editor).ButExit);
    EXPECT_FALSE(editor.isLearning());
}

TEST_F(RoomEditor, LearningWithoutADeviceShowsTheMessage)
{
    furnish(1, 1);
    device.unplug();
    answerMessages(1); // the link's own message at start-up
    openRooms();
    // Clears the messages shown so far, so messagesShown lists only the learn attempt's message.
    TfrmMeld::clearSeam();
    answerMessages(2);
    TRuimteAppSelHandler& editor = editAppliance(0);
    click(columnOf(editor).butLeren);
    EXPECT_FALSE(editor.isLearning());
    EXPECT_EQ(messagesShown(), QStringList {"The Zolvo is not connected"});
}

TEST_F(RoomEditor, APictureFileOfTheUsersOwnReplacesTheCataloguePictureEvenAfterCancel)
{
    QTemporaryDir pictures;
    // A 260 by 80 green bitmap in a temporary folder stands for the user's own picture file.
    QImage photo(260, 80, QImage::Format_RGB32);
    photo.fill(QColor(10, 200, 30));
    ASSERT_TRUE(photo.save(pictures.filePath("garden.bmp")));
    openRooms();
    doubleClick(layout().imgBGR[0]);
    TRuimteAppSelHandler& editor = roomEditor();
    click(editor.form().imgPIR[1]);
    // Double-clicking catalogue picture 9 opens the image picker.
    doubleClick(editor.form().Image[1]);
    EXPECT_EQ(editor.selectedImage(), 9);
    TImagePickerHandler& picker = editor.imagePicker();
    ASSERT_TRUE(picker.form().imagePickPanel->isVisible());
    picker.setFolder(pictures.path());
    auto& pickerColumn = static_cast<TRuimteAppSelButHandler&>(picker.buttonColumn());
    // OK in the picker's own button column loads the file from the chosen folder.
    click(pickerColumn.userInterface()->ButOK);
    EXPECT_FALSE(picker.form().imagePickPanel->isVisible());

    // Catalogue entry 9 now holds the photo with a mask, and the picker tile shows it too.
    const Picture custom = store->pictures()->ruimteimages.at(9);
    EXPECT_TRUE(custom.hasMask());
    EXPECT_EQ(custom.pixel(65, 40), rgb(10, 200, 30));
    EXPECT_EQ(editor.form().Image[1]->picture().pixel(65, 40), QColor(10, 200, 30).rgb());
    // Cancel does not undo the catalogue change, and the room still has no picture.
    click(columnOf(editor).ButExit);
    EXPECT_EQ(store->pictures()->ruimteimages.at(9).pixels(), custom.pixels());
    EXPECT_EQ(store->Ruimtes[0].Afbeelding, -1);
}

} // namespace
