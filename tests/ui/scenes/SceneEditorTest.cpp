// The scene editor: the items of one scene, its name, OK and cancel.
#include "ScenesTest.h"

#include "IndicatorHandler.h"
#include "Language.h"
#include "Utilities.h"

namespace {

// Room 0 gets nine appliances and room 1 two, enough for the items that items(n) and the composer
// tests refer to.
class SceneEditor : public ScenesTest {
protected:
    void SetUp() override
    {
        ScenesTest::SetUp();
        addRooms(2);
        addAppliances(0, 9);
        addAppliances(1, 2);
    }

    // The absolute index of the selected item, counted across the editor's pages.
    int selected() const { return sceneEditor->AbsSelectedIndex(); }
    IndicatorState page(int p) const { return sceneEditor->indicatorHandler().indicator(p).state; }
    // The caption label is found by the object name that TUtilities gives panel captions.
    QString caption() { return layout().pnlScene->findChild<QLabel*>(TUtilities::panelCaptionName)->text(); }
    // Copies the first `count` items of the editor's working copy, which only OK writes to the
    // store.
    std::vector<Aktie> workingItems(int count) const
    {
        return {sceneEditor->workingCopy().Akties, sceneEditor->workingCopy().Akties + count};
    }
    std::vector<Aktie> storedItems(int s, int count) const
    {
        return {store->Scenes[s].Akties, store->Scenes[s].Akties + count};
    }
};

// Getting the editor must not build its widgets; both hosts stay childless until the first open.
TEST_F(SceneEditor, NothingIsBuiltUntilTheEditorIsFirstOpened)
{
    editor();
    EXPECT_TRUE(mainHost->findChildren<QWidget*>().isEmpty());
    EXPECT_TRUE(buttonHost->findChildren<QWidget*>().isEmpty());
}

// A new scene has no items, so only slot 0 can be selected and page 1 stays disabled. OK accepts
// the empty name here and writes an empty first item.
TEST_F(SceneEditor, ANewSceneOffersOnlyItsFirstTileAndTakesAnEmptyName)
{
    openEditor(4);
    ASSERT_TRUE(editor().isShown());
    // Scenes are numbered from one in the caption, so index 4 reads 5, followed by the still empty
    // name.
    EXPECT_EQ(caption(), gettext(txtScene) + " 5: ");
    for (int p = 0; p < 8; ++p) {
        EXPECT_TRUE(layout().lblSR[p]->text().isEmpty());
        EXPECT_TRUE(layout().lblSA[p]->text().isEmpty());
        EXPECT_TRUE(layout().imgSA[p]->picture().isNull());
        EXPECT_TRUE(sameImage(layout().imgSL[p]->picture(), TImageFetcher::instance().imgLedsNone));
    }
    EXPECT_TRUE(editor().item(0).isSelected());
    click(layout().imgSI[1]);
    click(layout().lblSA[5]);
    EXPECT_EQ(selected(), 0);
    EXPECT_TRUE(editor().item(0).isSelected());
    EXPECT_EQ(page(1), ISDisabled);
    EXPECT_TRUE(column().ButWissen->isVisible());
    EXPECT_FALSE(column().butLeren->isVisible());
    EXPECT_EQ(column().ButExit->caption(), gettext(txtAnnuleren));

    click(column().ButOK);
    EXPECT_FALSE(editor().isShown());
    // `confirmed` collects the index of each scene whose edit was accepted.
    EXPECT_EQ(confirmed, std::vector<int> {4});
    EXPECT_TRUE(store->Scenes[4].Omschrijving.empty());
    EXPECT_EQ(storedItems(4, 1), std::vector<Aktie> {emptyItem});
}

// The three items get the green, red and yellow strips for values 17, 0 and 9. Each shows its own
// room and appliance, and slot 3 is the first free slot, with no picture.
TEST_F(SceneEditor, ItemsShowTheirRoomApplianceAndValue)
{
    setScene(0, QStringLiteral("Evening"), {{1, 1, 17}, {0, 2, 0}, {0, 3, 9}});
    openEditor(0);
    EXPECT_EQ(caption(), gettext(txtScene) + " 1: Evening");
    EXPECT_EQ(layout().edtOmschrijving->text(), "Evening");
    const QImage strips[] = {TImageFetcher::instance().imgLedsGreen, TImageFetcher::instance().imgLedsRed,
        TImageFetcher::instance().imgLedsYellow, TImageFetcher::instance().imgLedsNone};
    const QString rooms[] = {"room 1", "room 0", "room 0", ""};
    const QString appliances[] = {"lamp 1", "lamp 2", "lamp 3", ""};
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(sameImage(layout().imgSL[p]->picture(), strips[p]));
        EXPECT_EQ(layout().lblSR[p]->text(), rooms[p]);
        EXPECT_EQ(layout().lblSA[p]->text(), appliances[p]);
        EXPECT_EQ(layout().imgSA[p]->picture().isNull(), p == 3);
    }
    click(layout().lblSR[3]);
    EXPECT_EQ(selected(), 3) << "the first free slot";
    // Slot 4 lies past the free slot 3, so the selection stays.
    click(layout().imgSA[4]);
    EXPECT_EQ(selected(), 3);
}

// A double-click on the free slot 2 opens the composer on a new item, which starts on room 0,
// appliance 0, at off. OK puts {0, 0, 0} into slot 2 of the working copy and selects it, while the
// store keeps its empty item.
TEST_F(SceneEditor, DoubleClickOnTheFreeSlotAddsAnItemThroughTheComposer)
{
    setScene(2, QStringLiteral("Night"), items(2));
    openEditor(2);
    doubleClick(layout().imgSI[2]);
    ASSERT_TRUE(composer().isShown());
    EXPECT_TRUE(composer().tile(0).isSelected()) << "room 0";
    EXPECT_EQ(composer().appliances().ruimteIndex(), 0);
    EXPECT_EQ(composer().appliances().chosenApparaat(), 0);
    EXPECT_TRUE(composer().appliances().tile(0).isSelected());

    click(composerColumn().ButOK);
    EXPECT_FALSE(composer().isShown());
    EXPECT_TRUE(editor().isShown());
    EXPECT_EQ(workingItems(4), (std::vector<Aktie> {{0, 0, 17}, {0, 1, 0}, {0, 0, 0}, emptyItem}));
    EXPECT_EQ(layout().lblSA[2]->text(), "lamp 0");
    EXPECT_EQ(selected(), 2);
    EXPECT_EQ(store->Scenes[2].Akties[2], emptyItem) << "only OK writes the store";
}

// Pages hold eight items, so the eighth item fills slot 7 and enables page 1, whose first slot,
// absolute 8, is the free slot and is selected when the page opens.
TEST_F(SceneEditor, TheEighthItemOpensTheSecondPageWithTheFreeSlotFirst)
{
    setScene(0, QStringLiteral("Many"), items(7));
    openEditor(0);
    EXPECT_EQ(page(1), ISDisabled);
    doubleClick(layout().imgSI[7]);
    click(composerColumn().ButOK);
    EXPECT_EQ(page(1), ISEnabled);

    click(layout().imgPI[1]);
    EXPECT_EQ(sceneEditor->selectedPage(), 1);
    EXPECT_EQ(selected(), 8);
    EXPECT_TRUE(layout().lblSA[0]->text().isEmpty()) << "the first free slot";
    // Slot 1 of page 1 is absolute 9, past the free slot, so the selection stays at 8.
    click(layout().imgSI[1]);
    EXPECT_EQ(selected(), 8);
}

// Editing item 1 in the composer to room 1, appliance 1 and On makes it {1, 1, 17} and leaves
// items 0 and 2 as they were.
TEST_F(SceneEditor, ChangingAnItemThroughTheComposerKeepsTheOthers)
{
    setScene(1, QStringLiteral("Dinner"), items(3));
    openEditor(1);
    doubleClick(layout().lblSA[1]);
    click(composer().form().imgBGR[1]);
    click(composer().form().imgBGA[1]);
    click(composerColumn().ButOn);
    click(composerColumn().ButOK);
    EXPECT_EQ(workingItems(4), (std::vector<Aktie> {{0, 0, 17}, {1, 1, 17}, {0, 2, 5}, emptyItem}));
    EXPECT_EQ(layout().lblSR[1]->text(), "room 1");
}

// A scene's items, the position selected for deletion, and the working copy expected afterwards.
struct DeleteCase {
    const char* name;
    std::vector<Aktie> before;
    int position;
    std::vector<Aktie> after;
};

class SceneEditorDelete : public SceneEditor, public ::testing::WithParamInterface<DeleteCase> { };

// Delete works on the working copy only: the selection stays on its position, and the store keeps
// the original items.
TEST_P(SceneEditorDelete, RemovesOnlyAnItemInUse)
{
    const DeleteCase& c = GetParam();
    setScene(3, QStringLiteral("Scene"), c.before);
    openEditor(3);
    click(layout().imgSI[c.position]);
    click(column().ButWissen);
    EXPECT_EQ(workingItems(static_cast<int>(c.after.size())), c.after);
    EXPECT_EQ(selected(), c.position) << "the selection stays on its tile";
    EXPECT_EQ(storedItems(3, static_cast<int>(c.before.size())), c.before);
}

// Deleting position 2 of five moves items 3 and 4 up to positions 2 and 3 and leaves position 4
// empty. On a free slot nothing moves.
INSTANTIATE_TEST_SUITE_P(Cases, SceneEditorDelete,
    ::testing::Values(
        DeleteCase {"ThirdOfFiveMovesTheLastTwoUp", {{0, 0, 17}, {0, 1, 0}, {0, 2, 5}, {0, 3, 17}, {0, 4, 0}}, 2,
            {{0, 0, 17}, {0, 1, 0}, {0, 3, 17}, {0, 4, 0}, emptyItem}},
        DeleteCase {"FreeSlotChangesNothing", {{0, 0, 17}, {0, 1, 0}}, 2, {{0, 0, 17}, {0, 1, 0}, emptyItem}},
        // The later items are not in use; deleting on the free slot must not pull them forward.
        DeleteCase {
            "FreeSlotBeforeLaterItems", {emptyItem, {0, 1, 0}, {0, 2, 17}}, 0, {emptyItem, {0, 1, 0}, {0, 2, 17}}}),
    [](const auto& param) { return std::string(param.param.name); });

// An empty first item makes slot 0 the free slot, so later items are neither shown nor selectable,
// yet OK writes all three back unchanged together with the name.
TEST_F(SceneEditor, ASceneWhoseFirstItemIsEmptyShowsNoItemsAndKeepsTheLaterOnes)
{
    const std::vector<Aktie> scene {emptyItem, {0, 1, 0}, {1, 0, 17}};
    setScene(6, QStringLiteral("Odd"), scene);
    openEditor(6);
    EXPECT_TRUE(layout().lblSA[1]->text().isEmpty());
    click(layout().imgSI[1]);
    EXPECT_EQ(selected(), 0);
    click(column().ButOK);
    EXPECT_EQ(confirmed, std::vector<int> {6});
    EXPECT_EQ(storedItems(6, 3), scene);
    EXPECT_EQ(toQString(store->Scenes[6].Omschrijving), "Odd");
}

// Renaming, deleting and adding all change the working copy only. Exit confirms nothing and leaves
// the stored name and items, and the next open reloads from the store.
TEST_F(SceneEditor, CancelLeavesTheStoreAsItWas)
{
    setScene(5, QStringLiteral("Morning"), items(3));
    openEditor(5);
    typeName(QStringLiteral("Changed"));
    click(layout().imgSI[0]);
    click(column().ButWissen);
    doubleClick(layout().imgSI[2]);
    click(composerColumn().ButOK);
    click(column().ButExit);

    EXPECT_FALSE(editor().isShown());
    EXPECT_TRUE(confirmed.empty());
    EXPECT_EQ(toQString(store->Scenes[5].Omschrijving), "Morning");
    EXPECT_EQ(storedItems(5, 4), (std::vector<Aktie> {{0, 0, 17}, {0, 1, 0}, {0, 2, 5}, emptyItem}));

    openEditor(5);
    EXPECT_EQ(layout().edtOmschrijving->text(), "Morning") << "the next visit starts from the store";
    EXPECT_EQ(workingItems(3), items(3));
}

// A scene with items refuses an empty name: OK leaves the editor shown, turns the field red, keeps
// the focus there and stores nothing. Typing turns the field white again, and the caption follows
// the typed name.
TEST_F(SceneEditor, AnEmptyNameIsRefusedForASceneWithItems)
{
    setScene(0, QStringLiteral("Lights"), items(1));
    openEditor(0);
    typeName(QString());
    EXPECT_EQ(caption(), gettext(txtScene) + " 1: ");
    click(column().ButOK);
    EXPECT_TRUE(editor().isShown());
    EXPECT_EQ(nameFieldColour(), QColor(Qt::red));
    EXPECT_EQ(window->focusWidget(), layout().edtOmschrijving) << "the field keeps the focus";
    EXPECT_TRUE(confirmed.empty());
    EXPECT_EQ(toQString(store->Scenes[0].Omschrijving), "Lights");

    typeName(QStringLiteral("On"));
    EXPECT_EQ(nameFieldColour(), QColor(Qt::white)) << "typing takes the warning back";
    EXPECT_EQ(caption(), gettext(txtScene) + " 1: On");
    click(column().ButOK);
    EXPECT_EQ(toQString(store->Scenes[0].Omschrijving), "On");
    EXPECT_EQ(storedItems(0, 1), items(1));
}

// The text typed into the name field and the name that OK is expected to store.
struct NameCase {
    const char* name;
    QString typed;
    QString stored;
};

class SceneEditorName : public SceneEditor, public ::testing::WithParamInterface<NameCase> { };

// OK stores the name as the field accepts it and writes the items in the same step.
TEST_P(SceneEditorName, IsStoredAsTheFieldTakesIt)
{
    setScene(9, QStringLiteral("Old"), items(2));
    openEditor(9);
    typeName(GetParam().typed);
    click(column().ButOK);
    EXPECT_EQ(toQString(store->Scenes[9].Omschrijving), GetParam().stored);
    EXPECT_EQ(storedItems(9, 2), items(2)) << "name and items are written together";
}

// The field takes at most twenty characters, so the twenty-first is dropped. A character outside
// the code page, such as Ł, is stored as '?', while é is kept.
INSTANTIATE_TEST_SUITE_P(Cases, SceneEditorName,
    ::testing::Values(NameCase {"TwentyCharactersWhole", "Twenty characters ok", "Twenty characters ok"},
        NameCase {"TheTwentyFirstIsRefused", "Twenty characters ok!", "Twenty characters ok"},
        NameCase {"OutsideTheCodePageBecomesQuestionMark", QStringLiteral(u"Łazienka café"), "?azienka café"}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
