/*
 * Reaches real HID devices through hidapi: enumerate lists every device hidapi reports, sorted by
 * path; open wraps the handle in HidrawDevice or returns the node with its errno; watch sets up a
 * udev monitor on the hidraw subsystem whose socket a QSocketNotifier reads on the Qt event loop.
 * The constructor and destructor pair hid_init with hid_exit.
 */
#include "HidrawTransport.h"

#include <QSocketNotifier>

#include <hidapi/hidapi.h>
#include <libudev.h>

#include <algorithm>
#include <cerrno>

#include <unistd.h>

namespace {

class HidrawDevice final : public HidDevice {
public:
    explicit HidrawDevice(hid_device* handle)
        : _handle(handle)
    {
    }
    ~HidrawDevice() override { hid_close(_handle); }

    // The report id 0 goes out with the data, so success means hid_write counted all 65 bytes.
    bool write(const std::uint8_t* report) override
    {
        return hid_write(_handle, report, reportSize) == static_cast<int>(reportSize);
    }

    int read(std::uint8_t* report, int timeoutMs) override
    {
        // The device numbers no reports, so the report id is not on the wire.
        std::uint8_t buffer[reportSize - 1];
        const int n = hid_read_timeout(_handle, buffer, sizeof buffer, timeoutMs);
        if (n < 0)
            return -1;
        if (n == 0)
            return 0;
        // The answer is rebuilt in the 65-byte layout: a read of 8 bytes fills bytes 1..8 and
        // zeroes 9..64, so no older data remains.
        report[0] = 0;
        std::fill(report + 1, report + reportSize, 0);
        std::copy_n(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer), report + 1);
        return 1;
    }

    void drainInput() override
    {
        std::uint8_t buffer[reportSize - 1];
        while (hid_read_timeout(_handle, buffer, sizeof buffer, 0) > 0) { }
    }

private:
    hid_device* _handle;
};

QString fromWide(const wchar_t* text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

} // namespace

HidrawTransport::HidrawTransport()
{
    hid_init();
}

HidrawTransport::~HidrawTransport()
{
    // The notifier goes first, so it stops reading the monitor's socket before the monitor is
    // freed.
    _notifier.reset();
    if (_monitor)
        udev_monitor_unref(_monitor);
    if (_udev)
        udev_unref(_udev);
    hid_exit();
}

std::vector<HidDeviceInfo> HidrawTransport::enumerate()
{
    std::vector<HidDeviceInfo> devices;
    hid_device_info* list = hid_enumerate(0, 0);
    for (const hid_device_info* d = list; d; d = d->next) {
        devices.push_back(
            {d->path ? d->path : "", d->vendor_id, d->product_id, d->release_number, fromWide(d->product_string)});
    }
    hid_free_enumeration(list);
    // Sorting makes two enumerations of the same devices equal vectors, whatever order hidapi
    // lists them in.
    std::sort(devices.begin(), devices.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    return devices;
}

HidOpenResult HidrawTransport::open(const HidDeviceInfo& info)
{
    // Cleared so that an errno left by an earlier call is not taken for this failure; when access
    // succeeds too, the error stays 0.
    errno = 0;
    hid_device* handle = hid_open_path(info.path.c_str());
    if (handle)
        return std::make_unique<HidrawDevice>(handle);
    // hidapi's hidraw backend fails with the errno of open(2); should that be
    // lost, access(2) on the node tells the commonest reasons.
    int error = errno;
    if (error == 0 && ::access(info.path.c_str(), R_OK | W_OK) != 0)
        error = errno;
    return HidOpenError {info.path, error};
}

void HidrawTransport::watch(std::function<void()> changed)
{
    _changed = std::move(changed);
    // A later call only replaces the callback.
    if (_monitor)
        return;
    _udev = udev_new();
    if (!_udev)
        return;
    _monitor = udev_monitor_new_from_netlink(_udev, "udev");
    if (!_monitor)
        return;
    udev_monitor_filter_add_match_subsystem_devtype(_monitor, "hidraw", nullptr);
    if (udev_monitor_enable_receiving(_monitor) < 0)
        return;
    _notifier = std::make_unique<QSocketNotifier>(udev_monitor_get_fd(_monitor), QSocketNotifier::Read);
    QObject::connect(_notifier.get(), &QSocketNotifier::activated, [this] {
        // Receiving the device empties the socket, so the notifier does not fire again for the
        // same event.
        if (udev_device* device = udev_monitor_receive_device(_monitor))
            udev_device_unref(device);
        if (_changed)
            _changed();
    });
}
