/*
 * Connects to the Zolvo for each device verb and runs one action over the link. Each verb makes a
 * Session, which sets the data folder and creates the link with a ConsoleLinkUi that records
 * whether the device was found outdated and whether it returned. ready() then decides whether the
 * device fits the verb and prints why not; report() turns an action's result into an exit code.
 * The Session's destructor tears the link down again. Tests can replace the HID transport through
 * setVerbTransport.
 */
#include "DeviceVerbs.h"

#include "ApplianceActions.h"
#include "Communicatie.h"
#include "HidCtrl.h"
#include "LoadSave.h"
#include "MyDevFunctions.h"
#include "TransferCheck.h"
#include "UpdateFlash.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

namespace {

// Keeps the link's questions off the screen: zolvoctl reports for itself.
class ConsoleLinkUi final : public DeviceLinkUi {
public:
    void showNotConnected() override { }
    // The link calls this when the device's firmware is outdated; here it only records that fact
    // for ready().
    void startUpdateTimer() override { outdated = true; }
    void deviceReturnedCurrent() override { returned = true; }
    bool outdated = false;
    bool returned = false;
};

enum class Need { Current, Outdated };

// One factory, shared by every Session; while it is empty, createHidTransport() is used.
std::function<std::unique_ptr<HidTransport>()>& transportFactory()
{
    static std::function<std::unique_ptr<HidTransport>()> factory;
    return factory;
}

// The device link of the configuration in `dir`, connected once.
class Session {
public:
    // The transport is made first because recreatehidctrl takes it by reference. setDataFolder
    // comes before instance() so the store is the one in `dir`.
    explicit Session(const QString& dir)
        : _transport(transportFactory() ? transportFactory()() : createHidTransport())
    {
        TLoadSave::setDataFolder(dir);
        _store = TLoadSave::instance();
        recreatehidctrl(*_transport, _ui);
        QCoreApplication::processEvents(); // the first presence check
    }
    ~Session() { destroyhidctrl(); }

    // Whether the device is there as needed; says why not.
    bool ready(Need need) const
    {
        if (!deviceHeld()) {
            if (const std::optional<HidOpenError> failure = zolvoOpenFailure())
                std::fprintf(stderr, "zolvoctl: %s\n", qPrintable(openFailureText(*failure)));
            else
                std::fprintf(stderr, "zolvoctl: no Zolvo is connected\n");
            return false;
        }
        // Normal verbs need current firmware; update-firmware (Need::Outdated) needs the opposite.
        if (need == Need::Current && _ui.outdated) {
            std::fprintf(stderr,
                "zolvoctl: the Zolvo runs firmware %s; update it first with \"zolvoctl update-firmware\"\n",
                qPrintable(vn));
            return false;
        }
        if (need == Need::Outdated && !_ui.outdated) {
            std::fprintf(stderr, "zolvoctl: the Zolvo already runs firmware %s\n", qPrintable(vn));
            return false;
        }
        return true;
    }

    // The exit code of an action: 0 when sent; otherwise 1, and what kept
    // it from the Zolvo is said as ready() says it.
    int report(ActionResult result) const
    {
        switch (result) {
        case ActionResult::Sent: return 0;
        case ActionResult::NotConnected:
        case ActionResult::CannotOpen:
        // Connection failures are explained again the way ready() explains them. NoCode and
        // BadIndex print nothing here; switchVerb states NoCode itself.
        case ActionResult::OutdatedFirmware: ready(Need::Current); break;
        case ActionResult::NoCode:
        case ActionResult::BadIndex: break;
        }
        return 1;
    }

    TLoadSave& store() { return *_store; }
    ConsoleLinkUi& ui() { return _ui; }

private:
    std::unique_ptr<HidTransport> _transport;
    ConsoleLinkUi _ui;
    std::shared_ptr<TLoadSave> _store;
};

// Accepts an integer in low..high inclusive. value is written even when it is rejected.
bool parseIndex(const QString& text, int low, int high, const char* what, int& value)
{
    bool ok = false;
    value = text.toInt(&ok);
    if (ok && value >= low && value <= high)
        return true;
    std::fprintf(stderr, "zolvoctl: %s must be %d..%d, not \"%s\"\n", what, low, high, qPrintable(text));
    return false;
}

// Progress of the firmware update on the terminal.
class ConsoleUpdateView final : public UpdateView {
public:
    void setCaption(const QString& text) override { std::printf("%s\n", qPrintable(text)); }
    void setLabel1(const QString& text) override { line(text); }
    void setLabel2(const QString& text) override { line(text); }
    void showGauge(bool) override { }
    void setGaugeMax(int maximum) override { _maximum = maximum; }
    // Percent of the maximum, rewritten in place by the carriage return; for example 50 of 200
    // prints " 25%". No percentage is printed before a maximum is set.
    void setGaugeProgress(int progress) override
    {
        if (_maximum > 0)
            std::printf("\r%3d%%", progress * 100 / _maximum);
        std::fflush(stdout);
    }
    void enableQuit(bool) override { }
    void errorBox(const QString& text) override
    {
        // updateFirmwareVerb reads this flag after updatefirmware() to decide on exit 1.
        failed = true;
        std::fprintf(stderr, "\nzolvoctl: %s\n", qPrintable(text));
    }
    void repaint() override { }
    bool failed = false;

private:
    void line(const QString& text)
    {
        if (!text.isEmpty())
            std::printf("\n%s", qPrintable(text));
        std::fflush(stdout);
    }
    int _maximum = 0;
};

} // namespace

void setVerbTransport(std::function<std::unique_ptr<HidTransport>()> create)
{
    transportFactory() = std::move(create);
}

int sendVerb(const QString& dir)
{
    Session session(dir);
    if (!session.ready(Need::Current))
        return 1;
    TCommunicatie communicatie(session.store());
    // Created before the three sends and asked after them whether the transfer was cut short.
    const TransferCheck check;
    communicatie.SendScenes();
    communicatie.SendSun();
    communicatie.SendProg();
    if (check.cutShort()) {
        std::fprintf(stderr,
            "zolvoctl: the transfer to the Zolvo was cut short (was it pulled out?); \"zolvoctl send\" again "
            "once it is back\n");
        return 1;
    }
    return 0;
}

int withCurrentZolvo(const QString& dir, int withoutZolvo, const std::function<int(TLoadSave&)>& work)
{
    Session session(dir);
    if (!session.ready(Need::Current))
        return withoutZolvo;
    return work(session.store());
}

int compareVerb(const QString& dir)
{
    Session session(dir);
    if (!session.ready(Need::Current))
        return 2;
    // Exit 0 for same and 1 for different; a missing or outdated Zolvo already gave 2.
    const bool same = TCommunicatie(session.store()).ZolvoIsSameAsPc();
    std::printf("%s\n", same ? "same" : "different");
    return same ? 0 : 1;
}

int switchVerb(const QString& dir, const QStringList& args)
{
    int ruimte = 0, apparaat = 0, level = 0;
    // dim needs four arguments (ROOM APPLIANCE dim N), while on and off need exactly three.
    const bool dim = args.size() == 4 && args[2] == QLatin1String("dim");
    const bool onOff = args.size() == 3 && (args[2] == QLatin1String("on") || args[2] == QLatin1String("off"));
    if (!dim && !onOff) {
        std::fprintf(stderr, "usage: zolvoctl switch ROOM APPLIANCE on|off|dim N [--dir DIR]\n");
        return 2;
    }
    if (!parseIndex(args[0], 0, 15, "ROOM", ruimte) || !parseIndex(args[1], 0, 15, "APPLIANCE", apparaat) ||
        (dim && !parseIndex(args[3], 1, 16, "the dim level", level)))
        return 2;
    // The Session is made only after the arguments are checked, so a bad command never connects.
    // There is no ready() here: switchAppliance's result says what went wrong.
    Session session(dir);
    const SwitchCommand command = dim    ? SwitchCommand::dim(level)
        : args[2] == QLatin1String("on") ? SwitchCommand::on()
                                         : SwitchCommand::off();
    const ActionResult result = switchAppliance(session.store(), ruimte, apparaat, command);
    if (result == ActionResult::NoCode)
        std::fprintf(stderr, "zolvoctl: room %d appliance %d has no code\n", ruimte, apparaat);
    return session.report(result);
}

int sceneVerb(const QString& dir, const QStringList& args)
{
    int scene = 0;
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: zolvoctl scene N [--dir DIR]\n");
        return 2;
    }
    if (!parseIndex(args[0], 0, 15, "the scene", scene))
        return 2;
    Session session(dir);
    // As the scenes overview does: the device gets the current scenes first.
    return session.report(runScene(session.store(), scene, SceneTable::UpToDateFirst));
}

int updateFirmwareVerb(const QString& dir)
{
    Session session(dir);
    if (!session.ready(Need::Outdated))
        return 1;
    ConsoleUpdateView view;
    TUpdateFlash update(view);
    update.updatefirmware();
    if (view.failed)
        return 1;
    // The device restarts and comes back with the new firmware.
    QDeadlineTimer deadline(30000);
    while (!session.ui().returned && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    // The update view is closed whether or not the device came back.
    update.quitClick();
    if (!session.ui().returned) {
        std::fprintf(stderr, "\nzolvoctl: the Zolvo did not come back with firmware %s\n", qPrintable(firmwareversion));
        return 1;
    }
    std::printf("\n%s\n", qPrintable(sDevicename + " " + firmwareversion));
    return 0;
}
