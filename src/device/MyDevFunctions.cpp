/*
 * Keeps the device link's shared state: the held HidDevice and its product string behind one
 * recursive mutex, the per-thread report buffers, and a per-thread count of reports that did not
 * go out. Each transfer takes the mutex and uses the device only while ZolvoConnected is set and a
 * device is held.
 */
#include "MyDevFunctions.h"

#include "TransferCheck.h"

#include <memory>

thread_local Report Command {};
thread_local Report Data {};

std::atomic<bool> ZolvoConnected {false};
std::atomic<bool> reprog {false};

QString sDevicename = QStringLiteral("Zolvo");
QString firmwareversion = QStringLiteral("2.8");
QString softwareversion = QStringLiteral("3.1");
int ProdID = 0x0802;
QString vn;

namespace {

// Guards the held device and every report: recursive, so a sequence that
// holds a DeviceExchange still calls SendtoDev and ReadFromDev.
std::recursive_mutex& deviceMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

std::unique_ptr<HidDevice> TheDev;
QString heldProduct;

} // namespace

DeviceExchange::DeviceExchange()
    : _lock(deviceMutex())
{
}

void holdDevice(std::unique_ptr<HidDevice> device)
{
    std::lock_guard lock(deviceMutex());
    TheDev = std::move(device);
}

void releaseDevice()
{
    std::lock_guard lock(deviceMutex());
    // The product string is forgotten together with the device.
    TheDev.reset();
    heldProduct.clear();
}

bool deviceHeld()
{
    std::lock_guard lock(deviceMutex());
    return TheDev != nullptr;
}

void setHeldProductString(const QString& product)
{
    std::lock_guard lock(deviceMutex());
    heldProduct = product;
}

QString heldProductString()
{
    std::lock_guard lock(deviceMutex());
    return heldProduct;
}

namespace {
// Counted per thread, so a failed write on one thread never shows in another thread's count.
thread_local unsigned lostReports = 0;
}

unsigned lostReportsOnThisThread()
{
    return lostReports;
}

void SendtoDev(const Report& command)
{
    std::lock_guard lock(deviceMutex());
    if (!ZolvoConnected || !TheDev || !TheDev->write(command.data()))
        ++lostReports;
}

void ReadFromDev(Report& data)
{
    std::lock_guard lock(deviceMutex());
    if (!ZolvoConnected || !TheDev)
        return;
    // Read into a fresh report so that a timeout or error leaves `data` as it was.
    Report answer {};
    if (TheDev->read(answer.data(), readTimeoutMs) == 1)
        data = answer;
}

bool requestFromDev(const Report& command, Report& data)
{
    std::lock_guard lock(deviceMutex());
    if (!ZolvoConnected || !TheDev)
        return false;
    TheDev->drainInput();
    if (!TheDev->write(command.data()))
        return false;
    Report answer {};
    // Failures here return false and do not raise lostReports.
    if (TheDev->read(answer.data(), readTimeoutMs) != 1)
        return false;
    data = answer;
    return true;
}

QString releaseText(std::uint16_t releaseNumber)
{
    // Both bytes are printed in decimal, not as hex digits.
    return QStringLiteral("%1.%2").arg(releaseNumber >> 8).arg(releaseNumber & 0xFF);
}
