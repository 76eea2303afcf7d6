/*
 * Tests the main window's start-up and behaviour through the DesktopTest fixture, which supplies
 * the settings, the store, a virtual device, the form and helpers for waiting and for reading
 * error boxes. A MainFormSettings value decides how the form is built: its homeScreen factory runs
 * during the screen step, and its port sets the server port. Tests either call startMainForm or
 * build and show a TMainForm directly. They then check the recorded start-up steps, the dialogs
 * asked, the error boxes and the device values that the link fills in. Steps run in a fixed order,
 * and a failing step stops the later ones.
 */
#include "BaseForm.h"
#include "Controls.h"
#include "DesktopTest.h"
#include "GradBtn.h"
#include "HidCtrl.h"
#include "HttpHost.h"
#include "Language.h"
#include "LoadSave.h"
#include "Melding.h"
#include "MyDevFunctions.h"

#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QTcpServer>
#include <QTest>
#include <QToolTip>

#include <thread>

#include <optional>
#include <stdexcept>

namespace {

using MainForm = DesktopTest;

// What the start-up had done when the rooms screen was built.
struct SeenAtScreen {
    // All flags start false, so if the factory never runs, the check on store fails instead of
    // passing by accident.
    bool store = false;
    bool deviceLink = false;
    bool server = false;
};

// Adds nothing to THomeScreen; the factories return it so start-up can pass the screen step
// without building real rooms.
class EmptyScreen : public THomeScreen { };

TEST_F(MainForm, StartsStoreScreenDeviceLinkAndServerInThatOrder)
{
    TLoadSave::destroyInstance(); // the main window makes the store
    SeenAtScreen seen;
    MainFormSettings s = settings();
    // The factory runs during the screen step, so what it captures shows which steps had already
    // run: the store had, the device link and the server had not.
    s.homeScreen = [&seen](TMainForm& mainForm) {
        seen = {TLoadSave::existing() != nullptr, HidCtrl() != nullptr, mainForm.server() != nullptr};
        return std::make_unique<EmptyScreen>();
    };
    startMainForm(std::move(s));

    EXPECT_TRUE(seen.store);
    EXPECT_FALSE(seen.deviceLink);
    EXPECT_FALSE(seen.server);
    // With no failing step, exactly these five names are recorded, in this order.
    EXPECT_EQ(form->startupSteps(), (QStringList {"store", "screen", "identity", "device link", "server"}));
    EXPECT_EQ(sDevicename, "Zolvo");
    EXPECT_EQ(firmwareversion, "2.8");
    EXPECT_EQ(ProdID, 0x0802);
    EXPECT_EQ(softwareversion, "3.1");
    EXPECT_TRUE(ZolvoConnected) << "the link found the stand-in";
    ASSERT_NE(form->server(), nullptr);
    EXPECT_TRUE(form->server()->running());
    EXPECT_TRUE(shownErrorBoxes().isEmpty());
}

TEST_F(MainForm, WindowGeometryAndRoundedOutline)
{
    startMainForm(settings());
    EXPECT_EQ(form->size(), QSize(800, 600));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(form->windowTitle(), "Zolvo ");
    EXPECT_EQ(form->mainPanel()->geometry(), QRect(24, 84, 598, 504));
    EXPECT_EQ(form->buttonPanel()->geometry(), QRect(628, 86, 150, 500));
    EXPECT_EQ(form->brandLogo()->geometry(), QRect(38, 26, 130, 39));

    // mask() is the window's shape; only points inside it belong to the frameless window.
    const QRegion outline = form->mask();
    EXPECT_TRUE(outline.contains(QPoint(400, 300)));
    EXPECT_TRUE(outline.contains(QPoint(400, 1)));
    EXPECT_FALSE(outline.contains(QPoint(400, 0))) << "the outline starts at (1,1)";
    EXPECT_FALSE(outline.contains(QPoint(3, 3))) << "corner ellipse 60";
    EXPECT_TRUE(outline.contains(QPoint(30, 30)));
    // The hosts' 20-pixel corners.
    EXPECT_FALSE(form->mainPanel()->mask().contains(QPoint(2, 2)));
    EXPECT_TRUE(form->mainPanel()->mask().contains(QPoint(299, 250)));
}

TEST_F(MainForm, BrandLogoIsHiddenInDutchOnly)
{
    // Only index 0 must hide the logo. The language is written to the store before each start, so
    // the new form reads it while it is built.
    for (const int language : {0, 1, 2, 10}) {
        store->write([&](TLoadSave& s) { s.SetLanguage(language); });
        startMainForm(settings());
        form->show();
        EXPECT_EQ(form->brandLogo()->isVisible(), language != 0) << language;
        // The form and the device controller are torn down each round, so the next start builds
        // both fresh with the next language.
        form.reset();
        destroyhidctrl();
    }
}

TEST_F(MainForm, AFailingStepIsReportedAndTheLaterStepsAreSkipped)
{
    MainFormSettings s = settings();
    // Throwing from the factory makes the screen step fail. Only "store" is recorded, and neither
    // the device link nor the server is created.
    s.homeScreen = [](TMainForm&) -> std::unique_ptr<THomeScreen> { throw std::runtime_error("no rooms today"); };
    startMainForm(std::move(s));

    EXPECT_EQ(shownErrorBoxes(), QStringList {"no rooms today"});
    EXPECT_EQ(form->startupSteps(), QStringList {"store"});
    EXPECT_EQ(HidCtrl(), nullptr);
    EXPECT_EQ(form->server(), nullptr);
}

TEST_F(MainForm, ADamagedPictureListIsToldInTheMessageDialogAndTheProgramGoesOn)
{
    TLoadSave::destroyInstance(); // the main window makes the store
    {
        // Junk goes into the picture list file in the data folder before the main window creates
        // the store and reads it.
        QFile file(QDir(folder.path()).filePath(QStringLiteral("AppImageList.dat")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture list");
    }
    // Gives the message dialog its answer ahead of time, so start-up is not held waiting for a
    // click.
    TfrmMeld::setNextAnswer(1);
    startMainForm(settings());

    QStringList told;
    // Collects the body text (M2) of every question asked. Exactly one must name the picture list,
    // and it mentions the .damaged name.
    for (const MeldQuestion& asked : TfrmMeld::askedQuestions())
        told.append(asked.M2);
    ASSERT_EQ(told.filter(QStringLiteral("AppImageList.dat")).size(), 1) << told.join('\n').toStdString();
    EXPECT_TRUE(told.filter(QStringLiteral("AppImageList.dat")).front().contains(QStringLiteral(".damaged")));
    EXPECT_TRUE(shownErrorBoxes().isEmpty());
    EXPECT_EQ(form->startupSteps(), (QStringList {"store", "screen", "identity", "device link", "server"}));
}

TEST_F(MainForm, ADamagedDataFileLeavesAnExitButtonThatSavesNothing)
{
    TLoadSave::destroyInstance(); // the main window makes the store
    // Two arbitrary bytes; the test only needs them back unchanged after exit.
    const QByteArray damaged("\x32\x40", 2);
    const QString dataFile = QDir(folder.path()).filePath(QStringLiteral("zolvo.dat"));
    {
        QFile file(dataFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    bool screenBuilt = false;
    MainFormSettings s = settings();
    s.homeScreen = [&screenBuilt](TMainForm&) {
        screenBuilt = true;
        return std::make_unique<EmptyScreen>();
    };
    form = std::make_unique<TMainForm>(std::move(s)); // no device link to wait for
    form->show();

    // The damaged data file gives exactly one error box and stops start-up before the screen step,
    // but the exit button is still shown.
    ASSERT_EQ(shownErrorBoxes().size(), 1);
    EXPECT_TRUE(shownErrorBoxes().front().contains(QStringLiteral("zolvo.dat")))
        << shownErrorBoxes().front().toStdString();
    EXPECT_FALSE(screenBuilt);
    auto* exit = form->buttonPanel()->findChild<TGradBtn*>(QStringLiteral("ButExit"));
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(exit->isVisible());
    // Clicking exit must hide the window and leave the file exactly as written.
    QTest::mouseClick(exit, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible()) << "the window is left";
    QFile file(dataFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), damaged) << "nothing was saved over the damaged file";
}

TEST_F(MainForm, ABusyPortLeavesAWorkingProgramWithoutTheService)
{
    QTcpServer taken;
    // Port 0 lets the system choose a free port. Keeping it open makes that port busy for the
    // form's server.
    ASSERT_TRUE(taken.listen(QHostAddress::Any, 0));
    MainFormSettings s = settings();
    s.port = taken.serverPort();
    startMainForm(std::move(s));

    EXPECT_EQ(shownErrorBoxes(), QStringList {portInUseText}) << "shown once";
    // The server step is absent and the earlier four steps are recorded; start-up continues
    // without the service.
    EXPECT_EQ(form->startupSteps(), (QStringList {"store", "screen", "identity", "device link"}));
    EXPECT_EQ(form->server(), nullptr);
    EXPECT_TRUE(ZolvoConnected) << "the device link runs";
}

TEST_F(MainForm, KeysReachTheKeyHookAsVirtualKeyCodes)
{
    startMainForm(settings());
    form->show();
    // A focusable child inside the main panel, so key events start below the window and travel up
    // through it.
    auto* field = new QWidget(form->mainPanel());
    field->setFocusPolicy(Qt::StrongFocus);
    field->show();
    field->setFocus();

    QList<int> keys;
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_TRUE(keys.isEmpty()) << "no hook, nothing done";

    // The hook receives virtual key codes: Up is 38, Down is 40 and A is 65.
    form->_keyHandler = [&keys](std::uint16_t code) { keys.append(code); };
    QTest::keyClick(field, Qt::Key_Up);
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(form.get(), Qt::Key_A);
    EXPECT_EQ(keys, (QList<int> {38, 40, 65})) << "each key once, though it travels up to the window";

    // The key hook is handler code: what it throws ends in the error box.
    form->_keyHandler = [&keys](std::uint16_t code) {
        keys.append(code);
        if (code == 38)
            throw std::runtime_error("the line broke");
    };
    // Up throws, yet Down is still delivered. The exception is caught for each key and shown once
    // in the error box.
    QTest::keyClick(field, Qt::Key_Up);
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(keys, (QList<int> {38, 40, 65, 38, 40}));
    EXPECT_EQ(shownErrorBoxes(), QStringList {"the line broke"});
    // Cleared so that the lambda, which captures the local list, is not called after the test
    // returns.
    form->_keyHandler = nullptr;
}

// Counts what the stand-in had been sent when the window painted its first frame.
class FirstFrameProbe : public QObject {
public:
    // Filters the window's own events. The device is held by reference, so it must outlive the
    // probe.
    FirstFrameProbe(QWidget* window, const VirtualZolvo& device)
        : _device(device)
    {
        window->installEventFilter(this);
    }
    // Empty until the first Paint event; after that it keeps the trace size seen at that moment.
    std::optional<std::size_t> reportsAtFirstFrame;

protected:
    // Records only the first paint and always returns false, so painting goes on as usual.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !reportsAtFirstFrame)
            reportsAtFirstFrame = _device.trace().size();
        return false;
    }

private:
    const VirtualZolvo& _device;
};

TEST_F(MainForm, AShownWindowPaintsItsFirstFrameBeforeTheDeviceIsAsked)
{
    // Built and shown directly rather than through startMainForm, so the probe is in place before
    // the first paint.
    form = std::make_unique<TMainForm>(settings());
    FirstFrameProbe probe(form.get(), device);
    form->show();
    ASSERT_TRUE(processEventsUntil([] { return ZolvoConnected.load(); }));
    ASSERT_TRUE(probe.reportsAtFirstFrame.has_value());
    // Zero means nothing had been exchanged with the device when the window first painted.
    EXPECT_EQ(*probe.reportsAtFirstFrame, 0u);
    EXPECT_FALSE(device.trace().empty()) << "then the presence check set the clock";
}

TEST_F(MainForm, ALinkMadeAgainDropsTheFirstCheckOfTheOneBefore)
{
    startMainForm(settings());
    ASSERT_TRUE(ZolvoConnected);
    // The old controller's first check is still queued when it is replaced.
    recreatehidctrl(HidCtrl()->transport(), HidCtrl()->ui());
    // Replaced twice in a row. After the flag is reset, a fresh connection must still arrive even
    // though an older controller's check was queued.
    recreatehidctrl(HidCtrl()->transport(), HidCtrl()->ui());
    ZolvoConnected = false;
    ASSERT_TRUE(processEventsUntil([] { return ZolvoConnected.load(); }));
}

TEST_F(MainForm, TheNotConnectedMessageGoesToTheMessageDialog)
{
    // With the device unplugged, start-up asks the not-connected question; the preset answer lets
    // the dialog return.
    device.unplug();
    TfrmMeld::setNextAnswer(1);
    startMainForm(settings());
    ASSERT_TRUE(processEventsUntil([] { return !TfrmMeld::askedQuestions().isEmpty(); }));
    const MeldQuestion asked = TfrmMeld::askedQuestions().front();
    EXPECT_EQ(asked.M1, "Attention!");
    EXPECT_EQ(asked.M2, "The Zolvo is not connected");
    EXPECT_EQ(asked.B1, "OK");
    EXPECT_EQ(asked.B2, "");
}

TEST_F(MainForm, AMessageFromAWebServiceThreadIsShownOnTheGuiThread)
{
    startMainForm(settings());
    // Called on a plain thread; the question must be queued for the GUI thread, not asked on this
    // one.
    std::thread service([] { IsValidCode(-1, false); });
    service.join();
    EXPECT_TRUE(TfrmMeld::askedQuestions().isEmpty()) << "the service thread went on without waiting";
    // The answer is set only after the thread has ended; this works because the dialog runs later,
    // on the GUI thread.
    TfrmMeld::setNextAnswer(1);
    ASSERT_TRUE(processEventsUntil([] { return !TfrmMeld::askedQuestions().isEmpty(); }));
    EXPECT_EQ(TfrmMeld::askedQuestions().front().M2, "Device has no code");
}

TEST_F(MainForm, HintsFollowTheUsersSetting)
{
    startMainForm(settings());
    form->show();
    auto* button = new QWidget(form->mainPanel());
    button->setGeometry(10, 10, 50, 20);
    button->setToolTip(QStringLiteral("a hint"));
    button->show();
    // Sends a ToolTip help event straight to the widget and reports whether exactly this hint
    // became visible.
    const auto hover = [button] {
        QHelpEvent event(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(button, &event);
        return QToolTip::isVisible() && QToolTip::text() == QStringLiteral("a hint");
    };
    for (const bool showHints : {true, false}) {
        // Each setting is written to the store first. Any visible tooltip is then hidden and
        // awaited, so the result reflects only this hover.
        store->write([&](TLoadSave& s) { s.Environment.showHints = showHints; });
        QToolTip::hideText();
        ASSERT_TRUE(processEventsUntil([] { return !QToolTip::isVisible(); }));
        EXPECT_EQ(hover(), showHints) << showHints;
    }
    // The tooltip palette and font are global values set by the form: a yellow base and 10 points.
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(255, 255, 0));
    EXPECT_EQ(QToolTip::font().pointSize(), 10);
}

} // namespace
