// A Zolvo that is plugged in but whose node will not open (no udev rule, or
// held elsewhere): what the desktop's message dialog, zolvoctl and the web
// service say, against a transport of the test's own.
#include "ActionMessages.h"
#include "DesktopLinkUi.h"
#include "DeviceVerbs.h"
#include "GradBtn.h"
#include "HidCtrl.h"
#include "Language.h"
#include "LoadSave.h"
#include "Melding.h"
#include "MyDevFunctions.h"
#include "TestFolder.h"
#include "UiTestApp.h"
#include "vantloImpl.h"

#include <QDeadlineTimer>
#include <QLabel>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Failure messages show texts as text.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Takes every report and answers none, at once.
class SilentDevice final : public HidDevice {
public:
    bool write(const std::uint8_t*) override { return true; }
    int read(std::uint8_t*, int) override { return -1; }
    void drainInput() override { }
};

// The HID devices the test sets; opening one fails with `openError` unless it is 0.
class FakeTransport final : public HidTransport {
public:
    std::vector<HidDeviceInfo> enumerate() override { return devices; }
    HidOpenResult open(const HidDeviceInfo& info) override
    {
        if (openError != 0)
            return HidOpenError {info.path, openError};
        return std::make_unique<SilentDevice>();
    }
    void watch(std::function<void()>) override { }

    std::vector<HidDeviceInfo> devices;
    int openError = 0;
};

const HidDeviceInfo mouse {"/dev/hidraw0", 0x046D, 0xC077, 0x0111, "USB Optical Mouse"};

HidDeviceInfo zolvoAt(const std::string& node, std::uint16_t productId = 0x0802)
{
    return {node, 0xFEFF, productId, 0x0208, "Zolvo"};
}

bool processEventsUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

struct Refusal {
    int exitCode;
    std::string err;
};

class OpenFailure : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureUiApp(); }

    void SetUp() override
    {
        TfrmMeld::clearSeam();
        TLoadSave::setDataFolder(folder.path());
        store = TLoadSave::instance();
    }

    void TearDown() override
    {
        destroyhidctrl();
        setVerbTransport({});
        TfrmMeld::clearSeam();
        store.reset();
        TLoadSave::destroyInstance();
        TLoadSave::setDataFolder(QString());
    }

    // Starts the desktop's device link; its first presence check asks the
    // message dialog, which the seam answers.
    void startDesktopLink()
    {
        for (int i = 0; i < 4; ++i)
            TfrmMeld::setNextAnswer(1);
        recreatehidctrl(transport, desktop);
        ASSERT_TRUE(processEventsUntil([] { return !TfrmMeld::askedQuestions().isEmpty(); }));
    }

    QStringList secondLines() const
    {
        QStringList lines;
        for (const MeldQuestion& question : TfrmMeld::askedQuestions()) {
            EXPECT_EQ(question.M1, gettext(txtLetOp));
            EXPECT_EQ(question.B1, gettext(txtOK));
            EXPECT_TRUE(question.label2Visible);
            lines << question.M2;
        }
        return lines;
    }

    // A zolvoctl verb, as `zolvoctl VERB ... --dir FOLDER` runs it, against the same devices.
    Refusal zolvoctl(const std::function<int(const QString&)>& verb)
    {
        destroyhidctrl();
        setVerbTransport([devices = transport.devices, error = transport.openError] {
            auto console = std::make_unique<FakeTransport>();
            console->devices = devices;
            console->openError = error;
            return console;
        });
        testing::internal::CaptureStderr();
        const int exitCode = verb(folder.path());
        return {exitCode, testing::internal::GetCapturedStderr()};
    }

    QString webSwitchError() { return Tvantlo().apparaatAan(0, 0).error; }

    TestFolder folder;
    std::shared_ptr<TLoadSave> store;
    FakeTransport transport;
    DesktopLinkUi desktop {nullptr, {}};
};

int switchOn(const QString& dir)
{
    return switchVerb(dir, {"0", "0", "on"});
}

TEST_F(OpenFailure, TheDesktopAndZolvoctlNameTheNodeTheReasonAndTheRemedy)
{
    struct Case {
        int error;
        const char* reason;
        const char* remedy;
    };
    for (const Case& c : {Case {EACCES, "cannot be opened: permission denied.",
                              "Install the udev rule resources/70-zolvo.rules (see \"The udev rule\" in README.md)."},
             Case {EBUSY, "cannot be opened: device or resource busy.",
                 "Close other programs that use it, or plug it in again (see \"The udev rule\" in README.md)."}}) {
        SCOPED_TRACE(c.reason);
        TfrmMeld::clearSeam();
        transport.devices = {mouse, zolvoAt("/dev/hidraw3")};
        transport.openError = c.error;
        const QString expected = QStringLiteral("The Zolvo at /dev/hidraw3 %1 %2").arg(c.reason, c.remedy);

        // At start-up, when the user switches, and when an action is refused.
        startDesktopLink();
        EXPECT_EQ(zolvoOpenFailure(), (HidOpenError {"/dev/hidraw3", c.error}));
        EXPECT_FALSE(IsZolvoConnected(false));
        EXPECT_EQ(connectionState(), ActionResult::CannotOpen);
        EXPECT_FALSE(reportActionResult(switchAppliance(*store, 0, 0, SwitchCommand::on())));
        EXPECT_EQ(secondLines(), QStringList(3, expected));

        // The whole text is on the dialog, wrapped below the first line and
        // above the rule of the background (at 199).
        TfrmMeld dialog;
        TfrmMeld::setNextAnswer(1);
        dialog.Meld(gettext(txtLetOp), expected, gettext(txtOK), QString());
        const QLabel& line = *dialog.label2();
        EXPECT_TRUE(line.wordWrap());
        EXPECT_LE(line.heightForWidth(line.width()), line.height());
        EXPECT_GT(line.geometry().top(), dialog.label1()->geometry().bottom());
        EXPECT_LT(line.geometry().bottom(), 199);

        // Remote apps keep the text they know.
        EXPECT_EQ(webSwitchError(), gettext(txtNietAangesloten, store->GetLanguage()));

        const std::string console = "zolvoctl: " + expected.toStdString() + "\n";
        const Refusal switched = zolvoctl(switchOn);
        EXPECT_EQ(switched.exitCode, 1);
        EXPECT_EQ(switched.err, console);
        const Refusal sent = zolvoctl(sendVerb);
        EXPECT_EQ(sent.exitCode, 1);
        EXPECT_EQ(sent.err, console);
    }
}

TEST_F(OpenFailure, WithoutAZolvoTheNotConnectedMessageStays)
{
    transport.devices = {mouse};
    transport.openError = EACCES; // the mouse is never opened
    startDesktopLink();
    EXPECT_EQ(zolvoOpenFailure(), std::nullopt);
    EXPECT_FALSE(IsZolvoConnected(false));
    EXPECT_EQ(connectionState(), ActionResult::NotConnected);
    EXPECT_EQ(secondLines(), QStringList(2, gettext(txtNietAangesloten)));

    TfrmMeld dialog;
    TfrmMeld::setNextAnswer(1);
    dialog.Meld(gettext(txtLetOp), gettext(txtNietAangesloten), gettext(txtOK), QString());
    EXPECT_FALSE(dialog.label2()->wordWrap());
    EXPECT_EQ(dialog.label2()->geometry(), QRect(30, 128, 420, 24));
    EXPECT_EQ(dialog.label2()->font().pixelSize(), 21);

    EXPECT_EQ(webSwitchError(), gettext(txtNietAangesloten, store->GetLanguage()));
    const Refusal switched = zolvoctl(switchOn);
    EXPECT_EQ(switched.exitCode, 1);
    EXPECT_EQ(switched.err, "zolvoctl: no Zolvo is connected\n");
}

TEST_F(OpenFailure, KeptUntilAZolvoIsHeldOrNoneIsEnumerated)
{
    // One waiting for its firmware update is a Zolvo too.
    transport.devices = {mouse, zolvoAt("/dev/hidraw3", 0x0801)};
    transport.openError = EACCES;
    startDesktopLink();
    ASSERT_EQ(TfrmMeld::askedQuestions().size(), 1);

    // Notifications about the same devices retry quietly.
    HidCtrl()->devicesMayHaveChanged();
    EXPECT_EQ(zolvoOpenFailure(), (HidOpenError {"/dev/hidraw3", EACCES}));
    EXPECT_EQ(TfrmMeld::askedQuestions().size(), 1);

    // The udev rule gives access: the next notification holds the Zolvo.
    transport.openError = 0;
    HidCtrl()->devicesMayHaveChanged();
    EXPECT_TRUE(deviceHeld());
    EXPECT_EQ(zolvoOpenFailure(), std::nullopt);
    EXPECT_EQ(connectionState(), ActionResult::OutdatedFirmware);
    EXPECT_EQ(TfrmMeld::askedQuestions().size(), 1);

    // Plugged in again elsewhere, and closed to us once more.
    transport.devices = {mouse, zolvoAt("/dev/hidraw4", 0x0801)};
    transport.openError = EACCES;
    HidCtrl()->devicesMayHaveChanged();
    EXPECT_FALSE(deviceHeld());
    EXPECT_EQ(zolvoOpenFailure(), (HidOpenError {"/dev/hidraw4", EACCES}));

    // Unplugged: no Zolvo, nothing kept.
    transport.devices = {mouse};
    HidCtrl()->devicesMayHaveChanged();
    EXPECT_EQ(zolvoOpenFailure(), std::nullopt);
    EXPECT_EQ(connectionState(), ActionResult::NotConnected);

    const QStringList lines = secondLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].startsWith("The Zolvo at /dev/hidraw4 cannot be opened: permission denied."))
        << lines[1].toStdString();
    EXPECT_EQ(lines[2], gettext(txtNietAangesloten));
}

} // namespace
