// What the next screens and dialogs are built on: the content-form and
// modal-dialog bases, clickable panels, pictures with a pressed state,
// selected gradient buttons and the paged grid with its own page size.
#include "ContentForm.h"
#include "Controls.h"
#include "GradBtn.h"
#include "ImageFetcher.h"
#include "ModalDialog.h"
#include "Outline.h"
#include "RuimteAppUI.h"
#include "UiTestApp.h"
#include "Utilities.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Fixture shared by every test here. The UI application is made once per suite, and the queue of
// dialog answers is cleared before and after each test, so an answer left unused by one test is
// never taken by a dialog's exec in the next.
class ShellBases : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureUiApp(); }
    void SetUp() override { TModalDialog::clearAnswers(); }
    void TearDown() override { TModalDialog::clearAnswers(); }
};

// A content form whose top panel is named "pnlTest" and measures 598x504. It carries a standard
// button and an inner panel so the test can check the rounded masks both get.
class TestContentForm : public TContentForm {
public:
    TestContentForm()
        : TContentForm("pnlTest", 598, 504)
    {
        button = makeStandardButton(_topPanel, 10, 10, 130, 40, QStringLiteral("ok"));
        // place hands back the widget it was given, so the new panel can be kept with its own
        // type.
        inner = place(new TPanel(_topPanel), 200, 10, 100, 100);
    }
    TGradBtn* button;
    TPanel* inner;
};

TEST_F(ShellBases, AContentFormShowsItsTopPanelOnTheHostOverWhatItShows)
{
    // The host has a child of its full size beneath the form, so childAt(300, 300) tells which of
    // the two lies on top.
    QWidget host;
    host.resize(598, 504);
    auto* beneath = place(new QWidget(&host), 0, 0, 598, 504);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    TestContentForm form;
    TPanel* panel = form.topPanel();
    EXPECT_EQ(panel->objectName(), "pnlTest");
    EXPECT_EQ(panel->size(), QSize(598, 504));
    // Before showOn the panel already exists with its name and size, but it stays hidden and the
    // form reports itself not shown.
    EXPECT_TRUE(panel->isHidden());
    EXPECT_FALSE(form.isShown());

    // showOn reparents the panel to the host at (0, 0) and shows it; the panel and `beneath` then
    // cover the same 598x504 area.
    form.showOn(&host);
    EXPECT_EQ(panel->parentWidget(), &host);
    EXPECT_EQ(panel->pos(), QPoint(0, 0));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(form.isShown());
    EXPECT_EQ(host.childAt(300, 300), panel) << "over the screen beneath";
    // A 130x40 standard button and the 100x100 inner panel both get corner 20.
    EXPECT_EQ(form.button->mask(), roundedOutline(QSize(130, 40), 20));
    EXPECT_EQ(form.inner->mask(), roundedOutline(QSize(100, 100), 20));

    // A second showOn is not a no-op: after `beneath` is raised over the panel, showing again must
    // put the panel back on top.
    beneath->raise();
    form.showOn(&host); // shown again: on top again
    EXPECT_EQ(host.childAt(300, 300), panel);

    // Hiding clears isShown and lets childAt find `beneath` again at the same point.
    form.hideTopPanel();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(form.isShown());
    EXPECT_EQ(host.childAt(300, 300), beneath);
}

TEST_F(ShellBases, AContentFormOutlivedByItsHostOrNot)
{
    {
        // A form that was never shown still owns its panel and deletes it when it goes.
        TestContentForm neverShown; // frees its panel itself
    }
    auto host = std::make_unique<QWidget>();
    TestContentForm form;
    form.showOn(host.get());
    // Once shown, the panel is a child of the host, so deleting the host deletes the panel. The
    // form must then report nullptr rather than hold the dead pointer.
    host.reset(); // the host frees the panel first
    EXPECT_EQ(form.topPanel(), nullptr);
}

// A 352x375 dialog with corner 25. OK accepts it and `choice` counts presses in `value`. The
// FormShow override counts the preparations that exec triggers.
class TestDialog : public TModalDialog {
public:
    explicit TestDialog(QWidget* mainWindow = nullptr)
        : TModalDialog(mainWindow, 352, 375, 25)
    {
        ok = makeStandardButton(this, 198, 62, 130, 40, QStringLiteral("OK"));
        choice = makeStandardButton(this, 10, 10, 130, 40, QStringLiteral("on"));
        // bindButton connects a button's click to a handler that is handed the sender.
        bindButton(ok, [this](QObject*) { done(Accepted); });
        bindButton(choice, [this](QObject*) { ++value; });
    }
    void FormShow() override { ++shows; }

    TGradBtn* ok;
    TGradBtn* choice;
    int value = 0;
    int shows = 0;
};

TEST_F(ShellBases, AModalDialogIsBorderlessAndRounded)
{
    TestDialog dialog;
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(dialog.size(), QSize(352, 375));
    // The mask follows the corner size, the third constructor argument, not a fixed radius.
    EXPECT_EQ(dialog.mask(), roundedOutline(QSize(352, 375), 25));
    EXPECT_EQ(dialog.cornerSize(), 25);
    EXPECT_TRUE(dialog.isModal());
}

// Answers are taken first in, first out, one per exec. A plain code is returned as exec's result.
// An action runs on the shown dialog, and if it leaves the dialog open exec returns Rejected.
// Trace: exec 1 gives Accepted with value 0; exec 2 clicks twice then OK, giving Accepted with
// value 2; exec 3 clicks once, giving Rejected with value 3.
TEST_F(ShellBases, QueuedAnswersAreTakenByTheNextExecs)
{
    TModalDialog::setNextAnswer(QDialog::Accepted);
    TModalDialog::setNextAnswer([](TModalDialog& shown) {
        auto& dialog = static_cast<TestDialog&>(shown);
        dialog.choice->click();
        dialog.choice->click();
        dialog.ok->click();
    });
    TModalDialog::setNextAnswer([](TModalDialog& shown) { static_cast<TestDialog&>(shown).choice->click(); });
    EXPECT_EQ(TModalDialog::pendingAnswers(), 3);

    TestDialog dialog;
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.value, 0);
    EXPECT_EQ(dialog.exec(), QDialog::Accepted) << "the action pressed OK";
    EXPECT_EQ(dialog.value, 2);
    EXPECT_EQ(dialog.exec(), QDialog::Rejected) << "the action left the dialog open";
    EXPECT_EQ(dialog.value, 3);
    // FormShow runs on each exec, including the one answered by a plain code with no action.
    EXPECT_EQ(dialog.shows, 3) << "every exec prepares the dialog";
    EXPECT_EQ(TModalDialog::pendingAnswers(), 0);
    EXPECT_EQ(dialog.ok->mask(), roundedOutline(QSize(130, 40), 20));
}

// With no queued answer, exec really shows the dialog. The zero-delay timer fires inside exec's
// event loop, reads the dialog's centre while it is on screen, and then clicks OK to end it.
TEST_F(ShellBases, AShownDialogIsCentredOnTheMainWindowAndEndsWithItsButton)
{
    QWidget mainWindow;
    mainWindow.setGeometry(100, 80, 800, 600);
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    TestDialog dialog(&mainWindow);
    QPoint centre;
    QTimer::singleShot(0, &dialog, [&] {
        centre = dialog.geometry().center();
        QTest::mouseClick(dialog.ok, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    // One pixel of slack is allowed because the height difference 600 - 375 = 225 is odd, so the
    // dialog cannot sit exactly on the centre.
    EXPECT_LE((centre - mainWindow.geometry().center()).manhattanLength(), 1);
}

TEST_F(ShellBases, APanelReportsClicksAndDoubleClicksOnlyToThoseWhoListen)
{
    QWidget window;
    window.resize(200, 200);
    auto* panel = place(new TPanel(&window), 10, 10, 100, 100);
    // Tag 6 makes the sender visible in the recorded vectors.
    panel->setTag(6);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    std::vector<int> clicks;
    std::vector<int> doubleClicks;
    QObject::connect(panel, &TPanel::clicked, [&](TPanel* sender) { clicks.push_back(sender->tag()); });
    QObject::connect(panel, &TPanel::doubleClicked, [&](TPanel* sender) { doubleClicks.push_back(sender->tag()); });
    QTest::mouseClick(panel, Qt::LeftButton);
    QTest::mouseDClick(panel, Qt::LeftButton);
    QTest::mouseClick(panel, Qt::RightButton);
    // One left click and one left double click give exactly one entry each. The double click adds
    // no second click, and the right click adds nothing.
    EXPECT_EQ(clicks, std::vector<int> {6});
    EXPECT_EQ(doubleClicks, std::vector<int> {6});

    // One that nobody listens to passes the press on to its parent.
    auto* quiet = place(new TPanel(&window), 120, 10, 50, 50);
    // The press is sent straight to the panel with no signal connected. It must come back
    // unaccepted, so Qt passes it on to the parent window.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(125, 15), Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    QCoreApplication::sendEvent(quiet, &press);
    EXPECT_FALSE(press.isAccepted());
}

TEST_F(ShellBases, APictureShowsItsPressedPictureWhileHeld)
{
    QWidget window;
    window.resize(100, 100);
    auto* arrow = place(new TPressImage(&window), 10, 10, 40, 40);
    // Solid black and solid white pictures make the equality checks tell plainly which picture is
    // shown.
    QImage down(40, 40, QImage::Format_RGB32);
    down.fill(Qt::black);
    QImage up(40, 40, QImage::Format_RGB32);
    up.fill(Qt::white);
    // setPictures takes the pressed picture first and the normal one second.
    arrow->setPictures(down, up);
    arrow->setTag(3);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(arrow->picture(), up);

    std::vector<QString> events;
    QObject::connect(arrow, &TPressImage::pressed, [&] { events.push_back("pressed"); });
    QObject::connect(arrow, &TPressImage::released, [&] { events.push_back("released"); });
    // The picture is read at the moment clicked fires. "up" in the expected record proves the
    // release restores the picture before the click is reported, in the order pressed, released,
    // clicked.
    QObject::connect(arrow, &TImage::clicked, [&](TImage* sender) {
        events.push_back(QStringLiteral("clicked %1 %2").arg(sender->tag()).arg(arrow->picture() == up ? "up" : "down"));
    });

    QTest::mousePress(arrow, Qt::LeftButton);
    EXPECT_EQ(arrow->picture(), down);
    EXPECT_TRUE(arrow->isPressed());
    QTest::mouseRelease(arrow, Qt::LeftButton);
    EXPECT_EQ(arrow->picture(), up);
    EXPECT_FALSE(arrow->isPressed());
    EXPECT_EQ(events, (std::vector<QString> {"pressed", "released", "clicked 3 up"}));

    QTest::mousePress(arrow, Qt::LeftButton);
    // A press cut off by disabling must fall back to the up picture at once, since no release will
    // ever arrive.
    arrow->setEnabled(false); // no release reaches a disabled picture
    EXPECT_EQ(arrow->picture(), up);
    arrow->setEnabled(true);
    QTest::mousePress(arrow, Qt::LeftButton);
    // Hiding mid-press also falls back to the up picture.
    arrow->hide();
    EXPECT_EQ(arrow->picture(), up);
}

TEST_F(ShellBases, ASelectedButtonHasWhiteBoldTextOnTheDarkFace)
{
    // The button has no parent, so the unique_ptr owns and deletes it.
    TGradBtn* button = makeStandardButton(nullptr, 0, 0, 130, 40, QStringLiteral("January"));
    std::unique_ptr<TGradBtn> owner(button);
    // Selecting sets white bold text and makes both gradient ends the same dark colour, which
    // gives a flat face.
    button->setButtonSelected(true);
    EXPECT_TRUE(button->isButtonSelected());
    EXPECT_EQ(button->fontColor(), clWhite);
    EXPECT_TRUE(button->font().bold());
    EXPECT_EQ(button->beginColor(), 0x0B201Au); // #1A200B as red + 256 green + 65536 blue
    EXPECT_EQ(button->endColor(), 0x0B201Au);

    // Drawn: a flat dark face with white text.
    const QImage face = button->grab().toImage();
    EXPECT_EQ(QColor(face.pixel(5, 5)), QColor(0x1A, 0x20, 0x0B));
    EXPECT_FALSE(boxOf(face, Qt::white).isEmpty());

    // Deselecting restores black, non-bold text and the gray-to-white gradient, while the 19-pixel
    // size stays as it was.
    TUtilities::setButtonNotSelected(button);
    EXPECT_FALSE(button->isButtonSelected());
    EXPECT_EQ(button->fontColor(), clBlack);
    EXPECT_FALSE(button->font().bold());
    EXPECT_EQ(button->beginColor(), clGray);
    EXPECT_EQ(button->endColor(), clWhite);
    EXPECT_EQ(button->font().pixelSize(), 19) << "only the weight changes";
}

// A grid of `count` items with `perPage` tiles and two pages, as the scene
// editor (8, up to the first free slot) and the composer (4, items in use only).
class PagedGrid : public TRuimteAppUIHandler {
public:
    // Two page indicators, and tiles of an image, a label and a sub-label. perPage + 1 tiles are
    // added, yet tileCount stays 8 for 8 per page, so the extra tile is dropped.
    PagedGrid(QWidget* panel, int perPage, bool onlyItemsInUse)
        : TRuimteAppUIHandler(false, perPage)
        , _onlyItemsInUse(onlyItemsInUse)
    {
        create(panel, nullptr);
        for (int i = 0; i < 2; ++i)
            addIndicator(place(new TImage(panel), 15 + 35 * i, 3, 25, 25));
        for (int p = 0; p < perPage + 1; ++p) // one too many: ignored
            addTile(place(new TImage(panel), 15 + 70 * p, 42, 60, 100), nullptr,
                place(new TLabel(panel), 15 + 70 * p, 150, 60, 20), nullptr,
                place(new TLabel(panel), 15 + 70 * p, 180, 60, 20));
    }

    void fillDblClicked(QObject*) override { }
    int definedCount() const override { return count; }
    // The last selectable index is the first free slot, `count`, in the scene editor, and only the
    // last item in use, `count - 1`, in the composer. Example: with count 8 and 8 per page, index
    // 8 lies on page 2, so the second indicator is enabled. With count 4 and 4 per page, index 3
    // keeps everything on page 1.
    int lastSelectable() const override { return _onlyItemsInUse ? count - 1 : count; }
    int indicatorTotal() const override { return _onlyItemsInUse ? count - 1 : count; }
    void callBack(const QString&, int, bool, bool, bool, int) override { }
    void deleteItem(int) override { }
    // Records the first index of each fill. Paging to page 2 with 8 per page fills from 8.
    void fill(int anIndex) override { filledFrom.push_back(anIndex); }

    // Tests set count directly before draw or setIndicator, and the grid reads it back through the
    // overrides.
    int count = 0;
    std::vector<int> filledFrom;

private:
    const bool _onlyItemsInUse;
};

// A shown 700x250 window so that mouse clicks reach the tiles. The eighth tile sits at 15 + 70 * 7
// = 505 with width 60, ending at 565, inside 700.
class PagedGridTest : public ShellBases {
protected:
    void SetUp() override
    {
        ShellBases::SetUp();
        panel.resize(700, 250);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }
    QWidget panel;
};

TEST_F(PagedGridTest, TheSceneEditorHasEightTilesAndAcceptsClicksUpToTheFirstFreeSlot)
{
    PagedGrid grid(&panel, 8, false);
    EXPECT_EQ(grid.itemsPerPage(), 8);
    EXPECT_EQ(grid.tileCount(), 8);
    grid.count = 0;
    grid.draw();
    grid.setIndicator(0);
    // With count 0 the first free slot is index 0 on page 1, so the second indicator stays
    // disabled.
    EXPECT_EQ(grid.indicatorHandler().indicator(1).state, ISDisabled) << "an empty scene has one page";
    QTest::mouseClick(grid.tile(1).lbl, Qt::LeftButton);
    // Tile 1 lies beyond the free slot, so the click is refused and the selection stays at 0.
    EXPECT_EQ(grid.currentSelectedIndex(), 0) << "only the first free slot";

    grid.count = 8;
    grid.setIndicator(0);
    EXPECT_EQ(grid.indicatorHandler().indicator(1).state, ISEnabled) << "the eighth item opens the second page";
    QTest::mouseClick(grid.tile(7).subLbl, Qt::LeftButton);
    EXPECT_EQ(grid.AbsSelectedIndex(), 7);
    // The selected tile's sub-label is drawn in white.
    EXPECT_EQ(grid.tile(7).subLbl->palette().color(QPalette::WindowText), QColor(Qt::white));
    QTest::mouseClick(grid.indicatorHandler().indicator(1).image, Qt::LeftButton);
    EXPECT_EQ(grid.filledFrom.back(), 8);
    // Paging moves the selection to the first tile of page 2, index 8, which is also the first
    // free slot.
    EXPECT_EQ(grid.AbsSelectedIndex(), 8) << "the first tile of page 2: the first free slot";
    // Tile 1's image may be null, so the click falls back to its background image. Tile 1 on page
    // 2 is index 9, beyond the free slot.
    QTest::mouseClick(grid.tile(1).image ? grid.tile(1).image : grid.tile(1).bgImage, Qt::LeftButton);
    EXPECT_EQ(grid.AbsSelectedIndex(), 8) << "beyond the first free slot";
}

TEST_F(PagedGridTest, TheComposerOffersOnlyItemsInUse)
{
    PagedGrid grid(&panel, 4, true);
    grid.count = 4;
    grid.draw();
    grid.setIndicator(0);
    // With count 4 the last selectable index is 3, which fits on page 1, so there is no second
    // page.
    EXPECT_EQ(grid.indicatorHandler().indicator(1).state, ISDisabled) << "no page for the first free slot";
    QTest::mouseClick(grid.tile(3).lbl, Qt::LeftButton);
    EXPECT_EQ(grid.AbsSelectedIndex(), 3);

    grid.count = 2;
    grid.setIndicator(0);
    QTest::mouseClick(grid.tile(2).lbl, Qt::LeftButton);
    // Tile 2 is index 2, above the last selectable index 1, so the click is refused and the
    // earlier selection of 3 remains even though it now lies beyond the items in use.
    EXPECT_EQ(grid.AbsSelectedIndex(), 3) << "the first free slot is refused";
    QTest::mouseClick(grid.tile(1).bgImage, Qt::LeftButton);
    EXPECT_EQ(grid.AbsSelectedIndex(), 1);
}

} // namespace
