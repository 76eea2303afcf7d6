/*
 * Runs the web service on a data folder. serveVerb checks the port, takes the folder lock and
 * installs the stop signals. It then sets up the store and the device link with a QuietLinkUi,
 * starts the HTTP host and runs the Qt event loop until a signal quits it. It then stops the host,
 * destroys the link and releases the store. The lock and the signal watcher are locals, so they
 * stay in place for the whole event loop.
 */
#include "ServeVerb.h"

#include "FolderLock.h"
#include "HidCtrl.h"
#include "HttpHost.h"
#include "LoadSave.h"
#include "StopSignals.h"
#include "StoreWarnings.h"
#include "WebModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <memory>

namespace {

constexpr std::uint16_t defaultPort = 8080;

// The service answers for itself; nothing goes to the terminal.
class QuietLinkUi final : public DeviceLinkUi {
public:
    void showMessage(const QString&, const QString&) override { }
    void showNotConnected() override { }
};

bool parsePort(const QString& text, std::uint16_t& port)
{
    if (text.isEmpty()) {
        port = defaultPort;
        return true;
    }
    bool ok = false;
    // toUInt fails on a negative text, so only 0..65535 gets through; 0 is passed on as is.
    const uint value = text.toUInt(&ok);
    if (!ok || value > 65535) {
        std::fprintf(stderr, "zolvoctl: the port must be 0..65535, not \"%s\"\n", qPrintable(text));
        return false;
    }
    port = static_cast<std::uint16_t>(value);
    return true;
}

} // namespace

int serveVerb(const QString& dir, const QString& portText)
{
    std::uint16_t port = defaultPort;
    if (!parsePort(portText, port))
        return 2;
    if (!QDir(dir).exists()) {
        std::fprintf(stderr, "zolvoctl: the folder \"%s\" does not exist\n", qPrintable(dir));
        return 1;
    }
    FolderLock lock;
    QString problem;
    if (!lock.acquire(dir, problem)) {
        std::fprintf(stderr, "zolvoctl: %s\n", qPrintable(problem));
        return 1;
    }
    // A stop signal quits the event loop, which lets serveVerb leave exec() and run the teardown
    // below.
    const StopSignals stopSignals([] { QCoreApplication::quit(); });
    if (!stopSignals.ok()) {
        std::fprintf(stderr, "zolvoctl: cannot watch for SIGINT, SIGTERM and SIGHUP\n");
        return 1;
    }

    TLoadSave::setDataFolder(dir);
    printWarnings(*TLoadSave::instance());
    const std::unique_ptr<HidTransport> transport = createHidTransport();
    QuietLinkUi ui;
    recreatehidctrl(*transport, ui);
    // Processing events once lets the link check for a device before the first request arrives.
    QCoreApplication::processEvents(); // the first presence check, before the first request

    setServiceProgramName(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString());
    THttpHost host(HttpHostSettings {.port = port});
    if (const auto error = host.start()) {
        std::fprintf(stderr, "zolvoctl: %s\n", error->c_str());
        destroyhidctrl();
        return 1;
    }
    std::printf("serving on port %u\n", static_cast<unsigned>(host.port()));
    std::fflush(stdout);

    QCoreApplication::exec();

    // Torn down in reverse order: the host stops taking requests before the link and the store go.
    host.stop();
    destroyhidctrl();
    TLoadSave::destroyInstance();
    return 0;
}
