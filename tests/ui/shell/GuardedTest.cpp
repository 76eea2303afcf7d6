// The error boundary: handler code that throws below a click, a timer tick
// or a dialog button shows the error box, and the window goes on working.
#include "Guarded.h"
#include "ButtonColumn.h"
#include "Controls.h"
#include "DesktopLinkUi.h"
#include "ErrorBox.h"
#include "GradBtn.h"
#include "HidCtrl.h"
#include "HidTransport.h"
#include "IndicatorHandler.h"
#include "Melding.h"
#include "RuimteAppUI.h"
#include "UiTestApp.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace {

// A one-button form for the column below; the button is made with the caption "go".
class ThrowingForm : public TButtonForm {
public:
    TGradBtn* ButGo = makeButton("ButGo", QStringLiteral("go"), 0);
};

class ThrowingColumn : public TButtonColumnOf<ThrowingForm> {
public:
    // The test expects a throw from aClick to reach the error box, not to escape the click.
    void GoCommand(const ClickHandler& aClick) { command(userInterface()->ButGo, aClick); }
};

// A grid of four items whose tiles and page indicators throw on the first click.
class ThrowingGrid : public TRuimteAppUIHandler {
public:
    explicit ThrowingGrid(QWidget* panel)
        : TRuimteAppUIHandler(true)
    {
        create(panel, nullptr);
        for (int p = 0; p < 4; ++p) {
            addIndicator(place(new TImage(panel), 15 + 35 * p, 3, 25, 25));
            // Tiles are 146 pixels apart (x = 15, 161, 307, 453) and indicators 35 apart, all on
            // the host panel.
            addTile(place(new TImage(panel), 15 + 146 * p, 42, 130, 198), nullptr,
                place(new TLabel(panel), 15 + 146 * p, 160, 130, 36));
        }
    }

    void fillClicked(QObject* Sender) override
    {
        // Post-decrement: with throwNext = 1 the first click throws and leaves 0, so the next
        // click reaches the base handler.
        if (throwNext-- > 0)
            throw std::runtime_error("the tile broke");
        TRuimteAppUIHandler::fillClicked(Sender);
    }
    void fillDblClicked(QObject*) override { throw std::runtime_error("the editor broke"); }
    // Eight defined items against four tiles, so indicator 1 has a page for fill to be asked for.
    int definedCount() const override { return 8; }
    void callBack(const QString&, int, bool, bool, bool, int) override { }
    void deleteItem(int) override { }
    void fill(int) override
    {
        if (throwOnFill)
            throw std::logic_error("the page broke");
    }

    int throwNext = 0;
    bool throwOnFill = false;
};

class ErrorBoundary : public ::testing::Test {
protected:
    // One application for the whole suite, made before any widget.
    static void SetUpTestSuite() { ensureUiApp(); }

    void SetUp() override
    {
        // Error boxes are answered at once and only recorded, so a throw never waits on a modal
        // box. They are cleared here and in TearDown so each test counts only its own.
        answerErrorBoxesAtOnce(true);
        clearShownErrorBoxes();
        host.resize(598, 504);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    void TearDown() override { clearShownErrorBoxes(); }

    QWidget host;
};

TEST_F(ErrorBoundary, AButtonWhoseHandlerThrowsShowsTheErrorBoxAndTheNextClickIsHandled)
{
    ThrowingColumn column;
    column.create(&host);
    int clicks = 0;
    column.GoCommand([&](QObject*) {
        if (++clicks == 1)
            throw std::runtime_error("cannot write zolvo.dat");
    });
    column.show();

    QTest::mouseClick(column.userInterface()->ButGo, Qt::LeftButton);
    EXPECT_EQ(shownErrorBoxes(), QStringList {"cannot write zolvo.dat"});

    QTest::mouseClick(column.userInterface()->ButGo, Qt::LeftButton);
    EXPECT_EQ(clicks, 2) << "the window goes on working";
    // Still one box: the second click returned normally.
    EXPECT_EQ(shownErrorBoxes().size(), 1);
}

TEST_F(ErrorBoundary, TileAndIndicatorClicksThatThrowShowTheErrorBox)
{
    ThrowingGrid grid(&host);
    grid.draw();
    // Page 0 is shown before tiles are clicked, so tile 2 is on the visible page.
    grid.setIndicator(0);

    grid.throwNext = 1;
    QTest::mouseClick(grid.tile(2).lbl, Qt::LeftButton);
    EXPECT_EQ(shownErrorBoxes(), QStringList {"the tile broke"});
    QTest::mouseClick(grid.tile(2).lbl, Qt::LeftButton);
    EXPECT_EQ(grid.currentSelectedIndex(), 2) << "the next click is handled";

    // The double-click handler throws on every call; only its message is checked.
    QTest::mouseDClick(grid.tile(1).bgImage, Qt::LeftButton);
    EXPECT_EQ(shownErrorBoxes().last(), "the editor broke");

    grid.throwOnFill = true;
    // Choosing page 1 calls fill, which now throws.
    QTest::mouseClick(grid.indicatorHandler().indicator(1).image, Qt::LeftButton);
    EXPECT_EQ(shownErrorBoxes().last(), "the page broke");
    // One box each from the tile, the editor and the page.
    EXPECT_EQ(shownErrorBoxes().size(), 3);
}

TEST_F(ErrorBoundary, ATimerWhoseHandlerThrowsKeepsTicking)
{
    QTimer timer;
    timer.setInterval(1);
    int ticks = 0;
    connectTimeout(&timer, &host, [&] {
        ++ticks;
        throw std::runtime_error("tick");
    });
    timer.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 5000));
    timer.stop();
    // Every tick throws, so three ticks give at least three boxes, and the timer kept firing after
    // the first one.
    EXPECT_GE(shownErrorBoxes().size(), 3);
    EXPECT_EQ(shownErrorBoxes().first(), "tick");

    bool ran = false;
    singleShotGuarded(0, &host, [&] {
        ran = true;
        // A thrown value with no message gets the generic text checked below.
        throw 42; // not even an exception class
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, 5000));
    EXPECT_EQ(shownErrorBoxes().last(), "An unexpected error occurred.");
}

// HID devices that fail to be listed while `failing` is set.
class FailingTransport final : public HidTransport {
public:
    // Throws while failing is set; otherwise it counts the listing and finds no devices.
    std::vector<HidDeviceInfo> enumerate() override
    {
        if (failing)
            throw std::runtime_error("the device list broke");
        ++listings;
        return {};
    }
    HidOpenResult open(const HidDeviceInfo& info) override { return HidOpenError {info.path, ENODEV}; }
    // Keeps the callback so the test can fire hot-plug notifications by hand.
    void watch(std::function<void()> changed) override { notify = std::move(changed); }

    std::function<void()> notify;
    bool failing = false;
    int listings = 0;
};

TEST_F(ErrorBoundary, AHotPlugNotificationThatThrowsShowsTheErrorBox)
{
    FailingTransport transport;
    DesktopLinkUi linkUi(&host, [] {});
    TfrmMeld::setNextAnswer(1); // the first check finds no Zolvo
    recreatehidctrl(transport, linkUi);
    ASSERT_TRUE(transport.notify);

    transport.failing = true;
    transport.notify();
    EXPECT_EQ(shownErrorBoxes(), QStringList {"the device list broke"});
    transport.failing = false;
    const int before = transport.listings;
    transport.notify();
    EXPECT_GT(transport.listings, before) << "the next notification is handled";
    EXPECT_EQ(shownErrorBoxes().size(), 1);
    // Tears down the HID control and the dialog seam so later tests do not inherit them.
    destroyhidctrl();
    TfrmMeld::clearSeam();
}

TEST_F(ErrorBoundary, AGuardedHandlerTakesTheArgumentsItAccepts)
{
    TImage picture(&host);
    std::vector<int> tags;
    picture.setTag(7);
    connectGuarded(&picture, &TImage::clicked, &host, [&](TImage* sender) { tags.push_back(sender->tag()); });
    // Two handlers on one signal, one taking the sender and one taking nothing; they run in the
    // order they were connected, giving {7, -1}.
    connectGuarded(&picture, &TImage::clicked, &host, [&] { tags.push_back(-1); });
    emit picture.clicked(&picture);
    EXPECT_EQ(tags, (std::vector<int> {7, -1}));
    EXPECT_TRUE(shownErrorBoxes().isEmpty());
}

} // namespace
