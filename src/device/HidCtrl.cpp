/*
 * Finds, opens and holds the Zolvo through an HidTransport, and records why one could not be
 * opened. THidCtrl snapshots the device list, rechecks it whenever the transport reports a change,
 * and on each change releases the held device and tries every Zolvo in turn. A current Zolvo with
 * the expected firmware is marked connected and gets its clock, summer-time rules and device code
 * set; another firmware starts the update timer. Messages go through DeviceLinkUi, whose defaults
 * write to stderr, and a single controller lives in a module-level pointer.
 */
#include "HidCtrl.h"

#include "ClockSync.h"
#include "Language.h"
#include "MyDevFunctions.h"

#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <random>

namespace {

// The one controller that recreatehidctrl makes and destroyhidctrl ends.
std::unique_ptr<THidCtrl> controller;

// The presence check writes it on the GUI thread; web-service threads read it.
std::mutex openFailureMutex;
// Empty while a Zolvo is held or none failed to open.
std::optional<HidOpenError> lastOpenFailure;

void setOpenFailure(std::optional<HidOpenError> failure)
{
    std::lock_guard lock(openFailureMutex);
    lastOpenFailure = std::move(failure);
}

// "permission denied" for EACCES: the C library's description, in English
// whatever the locale.
QString reasonText(int error)
{
    // Zero carries no errno, so no description is looked up.
    if (error == 0)
        return QStringLiteral("reason unknown");
    const char* description = strerrordesc_np(error);
    // An unknown number gives "error N"; the first letter is lowered so the text reads
    // mid-sentence.
    QString text = description ? QString::fromLatin1(description) : QStringLiteral("error %1").arg(error);
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

} // namespace

std::optional<HidOpenError> zolvoOpenFailure()
{
    std::lock_guard lock(openFailureMutex);
    return lastOpenFailure;
}

QString openFailureText(const HidOpenError& failure)
{
    const QString opening = QStringLiteral("The Zolvo at %1 cannot be opened: %2.")
                                .arg(QString::fromStdString(failure.path), reasonText(failure.error));
    const QString readme = QStringLiteral("see \"The udev rule\" in README.md");
    // Permission errors point to the udev rule; anything else to other users of the device or
    // replugging.
    if (failure.error == EACCES || failure.error == EPERM)
        return opening + QStringLiteral(" Install the udev rule resources/70-zolvo.rules (%1).").arg(readme);
    return opening + QStringLiteral(" Close other programs that use it, or plug it in again (%1).").arg(readme);
}

void DeviceLinkUi::showMessage(const QString& title, const QString& text)
{
    std::fprintf(stderr, "%s %s\n", qPrintable(title), qPrintable(text));
}

void DeviceLinkUi::scheduleFirstCheck(QObject* context, std::function<void()> check)
{
    // Zero delay runs the check once the event loop runs, and not at all if context is gone by
    // then.
    QTimer::singleShot(0, context, std::move(check));
}

void DeviceLinkUi::runHandler(const std::function<void()>& handler)
{
    // Exceptions from a device handler are printed instead of leaving the callback.
    try {
        handler();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
}

void DeviceLinkUi::showNotConnected()
{
    if (const std::optional<HidOpenError> failure = zolvoOpenFailure())
        showMessage(gettext(txtLetOp), openFailureText(*failure));
    else
        showMessage(gettext(txtLetOp), gettext(txtNietAangesloten));
}

DeviceLinkUi& deviceLinkUi()
{
    static DeviceLinkUi defaults;
    // Falls back to the stderr defaults while no controller exists.
    return controller ? controller->ui() : defaults;
}

bool IsZolvoConnected(bool silent)
{
    if (!ZolvoConnected && !silent)
        deviceLinkUi().showNotConnected();
    return ZolvoConnected;
}

bool IsValidCode(int code, bool silent)
{
    // Code -1 means the appliance has none.
    if (code != -1)
        return true;
    if (!silent)
        deviceLinkUi().showMessage(gettext(txtLetOp), gettext(txtGeenCode));
    return false;
}

bool isZolvo(const HidDeviceInfo& device)
{
    // The outdated product ID is accepted so that a Zolvo with old firmware can still be held and
    // updated.
    return device.vendorId == zolvoVendorId && (device.productId == ProdID || device.productId == outdatedProductId);
}

THidCtrl::THidCtrl(HidTransport& transport, DeviceLinkUi& ui)
    : _transport(transport)
    , _ui(ui)
{
    // Transport change notifications arrive here; the snapshot below lets unchanged lists be told
    // apart.
    _transport.watch([this] { _ui.runHandler([this] { devicesMayHaveChanged(); }); });
    _knownDevices = _transport.enumerate();
    // The first full check is deferred to the event loop and counts as coming from the controller.
    _ui.scheduleFirstCheck(&_lifetime, [this] { _ui.runHandler([this] { HidCtrlDeviceChange(true); }); });
}

void THidCtrl::devicesMayHaveChanged()
{
    std::vector<HidDeviceInfo> devices = _transport.enumerate();
    if (devices == _knownDevices) {
        // Same devices but an open failure pending: try again quietly, since permissions or
        // another user may have changed.
        if (zolvoOpenFailure())
            HidCtrlDeviceChange(false);
        return;
    }
    _knownDevices = std::move(devices);
    HidCtrlDeviceChange(true);
}

bool THidCtrl::HidCtrlEnumerate(const HidDeviceInfo& device)
{
    // Returning true continues the enumeration; false stops it at the Zolvo now held.
    if (!isZolvo(device))
        return true;
    HidOpenResult opened = _transport.open(device);
    if (!opened.device) {
        // Only the first failure is kept, with the device's path when the transport gave none.
        if (!_openFailure) {
            _openFailure = std::move(opened.error);
            if (_openFailure->path.empty())
                _openFailure->path = device.path;
        }
        return true;
    }
    holdDevice(std::move(opened.device));
    setHeldProductString(device.productString);
    _foundProductId = device.productId;
    vn = releaseText(device.releaseNumber);
    return false;
}

void THidCtrl::HidCtrlDeviceChange(bool fromController)
{
    // No recheck while a message dialog is open.
    if (_ui.messageDialogOpen())
        return;
    releaseDevice();
    _openFailure.reset();
    for (const HidDeviceInfo& device : _transport.enumerate())
        if (!HidCtrlEnumerate(device))
            break;
    // Kept only while no Zolvo is held: a later Zolvo that opened wins.
    setOpenFailure(deviceHeld() ? std::nullopt : std::move(_openFailure));
    _openFailure.reset();

    // Only a check from the controller reports a missing Zolvo; during reprogramming nothing is
    // reported.
    if (!deviceHeld()) {
        if (reprog || !fromController)
            return;
        ZolvoConnected = false;
        _ui.showNotConnected();
        // The retry passes false, so if still nothing is held it returns without a second message.
        HidCtrlDeviceChange(false);
        return;
    }
    // A Zolvo with the old product ID or another firmware version is held but not marked
    // connected.
    if (_foundProductId != ProdID || vn != firmwareversion) {
        _ui.startUpdateTimer();
        return;
    }
    _ui.deviceReturnedCurrent();
    ZolvoConnected = true;
    SetClock();
    STDSTsync();
    checkdevicecode();
}

THidCtrl& recreatehidctrl(HidTransport& transport, DeviceLinkUi& ui)
{
    // The old controller goes first, so only one is ever watching the transport.
    controller.reset();
    setOpenFailure(std::nullopt);
    controller = std::make_unique<THidCtrl>(transport, ui);
    return *controller;
}

THidCtrl* HidCtrl()
{
    return controller.get();
}

void destroyhidctrl()
{
    controller.reset();
    releaseDevice();
    setOpenFailure(std::nullopt);
    ZolvoConnected = false;
}

void checkdevicecode()
{
    DeviceExchange hold;
    requestFromDev(makeCommand(Cmd::ReadDeviceCode), Data);
    // The code's three bytes must sum with the check byte to 255, e.g. 0x12, 0x34, 0x56 need 0x63.
    const int sum = (Data[1] + Data[2] + Data[3]) & 0xFF;
    if (Data[4] == 255 - sum)
        return;
    static std::mt19937 random(std::random_device {}());
    // Any nonzero code of at most 22 bits, sent high byte first.
    std::uniform_int_distribution<std::uint32_t> draw(0, 0x3FFFFF);
    std::uint32_t code = 0;
    while (code == 0)
        code = draw(random);
    SendtoDev(makeCommand(Cmd::WriteDeviceCode,
        {static_cast<std::uint8_t>(code >> 16), static_cast<std::uint8_t>((code >> 8) & 0xFF),
            static_cast<std::uint8_t>(code & 0xFF)}));
}
