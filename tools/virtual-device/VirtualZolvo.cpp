/*
 * Emulates the device at the report level. handle takes one request, catches the timer up to real
 * time and answers through handleNormal, or through handleUpdate after EnterUpdateMode, logging
 * requests and answers in _trace. Table and DST-rule writes rebuild the VirtualTimer tables.
 * Accessors lock _mutex, and those that show the clock, trace or firings catch the timer up first
 * so the result reflects real time. Plug, restart and identity changes reach the listener through
 * notify, which calls it outside the lock.
 */
#include "VirtualZolvo.h"

#include "MyDevFunctions.h"
#include "ProgAktie.h"
#include "VirtualTransport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <charconv>
#include <numeric>

namespace {

constexpr std::size_t maxChunk = 60;
constexpr std::size_t blockSize = 64;
constexpr std::size_t halfPage = flashPageSize / 2;

std::size_t offsetOf(const Report& request)
{
    // Little-endian offset from request bytes 2 and 3: 0x10 and 0x01 give 0x0110, which is 272.
    return static_cast<std::size_t>(request[2]) | static_cast<std::size_t>(request[3]) << 8;
}

std::uint8_t checkByteFor(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3)
{
    // Bytes 1, 2 and 3 give 255 − 6 = 249, so the three bytes plus the check byte always sum to
    // 255 modulo 256.
    return static_cast<std::uint8_t>(255 - ((b1 + b2 + b3) % 256));
}

QString hexText(const std::vector<std::uint8_t>& bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size() * 2));
    for (const std::uint8_t b : bytes) {
        text += QLatin1Char(digits[b >> 4]);
        text += QLatin1Char(digits[b & 0x0F]);
    }
    return text;
}

template <std::size_t N> QJsonArray numbers(const std::array<std::uint8_t, N>& bytes)
{
    QJsonArray array;
    for (const std::uint8_t b : bytes)
        array.append(b);
    return array;
}

std::optional<unsigned> parseUnsigned(std::string_view text, int base)
{
    if (text.empty())
        return std::nullopt;
    unsigned value = 0;
    // from_chars fails on overflow, so values above the range of unsigned are rejected too.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole text must be consumed, so trailing characters reject the input.
    if (error != std::errc {} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string_view withoutHexPrefix(std::string_view text)
{
    // At least one character must follow the prefix, so "0x" on its own comes back unchanged.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return text.substr(2);
    return text;
}

} // namespace

VirtualZolvo::VirtualZolvo(std::vector<std::uint8_t> currentFirmware, Identity identity)
    : _currentFirmware([&] {
        // The image is padded with 0xFF, or cut, to exactly flashSize.
        currentFirmware.resize(flashSize, 0xFF);
        return currentFirmware;
    }())
    , _identity(std::move(identity))
    , _progTable(progTableSize, 0)
    , _sceneTable(sceneTableSize, 0)
    , _sunTable(sunTableSize, 0)
{
    const bool current = _identity.productId == currentProductId && _identity.releaseNumber == currentRelease;
    // Flash starts as the current firmware only when the identity matches the current product and
    // release. Otherwise it starts fully erased.
    _flash = current ? _currentFirmware : std::vector<std::uint8_t>(flashSize, 0xFF);
}

std::vector<Report> VirtualZolvo::handle(const Report& request)
{
    std::vector<Report> answers;
    bool restarting = false;
    bool pulled = false;
    {
        std::lock_guard lock(_mutex);
        // The timer catches up before the plugged check, so timed entries keep running while the
        // device is unplugged.
        catchUpLocked();
        // An unplugged device answers nothing and logs nothing.
        if (!_plugged)
            return {};
        _trace.push_back("> " + reportToHex(request));
        answers = _updateMode ? handleUpdate(request, restarting) : handleNormal(request);
        for (const Report& answer : answers)
            _trace.push_back("< " + reportToHex(answer));
        // A count of 0 means no unplug is pending. The report that brings the count to zero is
        // still answered, and the unplug follows.
        pulled = _reportsUntilUnplug > 0 && --_reportsUntilUnplug == 0;
    }
    // restart and unplug take _mutex themselves and call the listener, so they run only after the
    // lock is released. If both apply, restart runs first.
    if (restarting)
        restart();
    if (pulled)
        unplug();
    return answers;
}

std::vector<Report> VirtualZolvo::handleNormal(const Report& request)
{
    // Byte 0 of each answer stays zero, and payloads start at byte 1.
    Report answer {};
    switch (request[1]) {
    case Cmd::Switch: _lastSwitch = SwitchCommand {request[2], request[3], request[4]}; return {};
    case Cmd::ExecuteScene: _lastScene = request[2]; return {};
    case Cmd::SetClock:
        _clock = DeviceClock {
            2000 + request[2], request[3], request[4], request[5], request[6], request[7], request[8], request[9]};
        // An invalid date or time in the request stops the timer. clockLocked then shows these raw
        // values.
        _timer.setClock(QDate(_clock.year, _clock.month, _clock.day), QTime(_clock.hour, _clock.minute, _clock.second),
            _clock.dst != 0, _realTime());
        return {};
    case Cmd::ReadDstRules: std::copy(_dstRules.begin(), _dstRules.end(), answer.begin() + 1); return {answer};
    case Cmd::WriteDstRules:
        // Exactly as many bytes as _dstRules holds are copied, starting at request byte 2.
        std::copy_n(request.begin() + 2, _dstRules.size(), _dstRules.begin());
        tablesChangedLocked();
        return {};
    case Cmd::ReadDeviceCode: std::copy(_deviceCode.begin(), _deviceCode.end(), answer.begin() + 1); return {answer};
    case Cmd::WriteDeviceCode:
        // The check byte is computed here, and nothing after byte 4 of the request is used.
        _deviceCode = {request[2], request[3], request[4], checkByteFor(request[2], request[3], request[4])};
        return {};
    case Cmd::WriteProgTable: writeTable(_progTable, request); return {};
    case Cmd::WriteSceneTable: writeTable(_sceneTable, request); return {};
    case Cmd::WriteSunTable: writeTable(_sunTable, request); return {};
    case Cmd::ReadProgTable: return {readTable(_progTable, request)};
    case Cmd::ReadSceneTable: return {readTable(_sceneTable, request)};
    case Cmd::ReadSunTable: return {readTable(_sunTable, request)};
    case Cmd::EnterUpdateMode:
        _updateMode = true;
        _pageReportsDue = 0;
        return {};
    default: return {};
    }
}

std::vector<Report> VirtualZolvo::handleUpdate(const Report& request, bool& restarting)
{
    // While page data is expected, the next two reports are taken as data whatever their command
    // byte.
    if (_pageReportsDue > 0) {
        programHalfPage(request);
        return {};
    }
    Report answer {};
    switch (request[1]) {
    case Cmd::EnterUpdateMode: return {};
    case Cmd::EraseFlash: std::fill(_flash.begin(), _flash.end(), 0xFF); return {};
    case Cmd::FlashChecksum: {
        const std::uint32_t sum = flashSumLocked();
        // The low 24 bits of the sum are sent most significant byte first in bytes 1 to 3.
        answer[1] = static_cast<std::uint8_t>(sum >> 16);
        answer[2] = static_cast<std::uint8_t>(sum >> 8);
        answer[3] = static_cast<std::uint8_t>(sum);
        return {answer};
    }
    case Cmd::ProgramPage:
        // The address is rounded down to the start of its page, and the two following reports fill
        // it.
        _pageAddress = offsetOf(request) & ~(flashPageSize - 1);
        _pageReportsDue = 2;
        return {};
    case Cmd::SetReadAddress: _readAddress = offsetOf(request); return {};
    case Cmd::ReadFlashBlock:
        for (std::size_t i = 0; i < blockSize; ++i) {
            const std::size_t address = _readAddress + i;
            // Addresses past the end of flash read as erased.
            answer[1 + i] = address < _flash.size() ? _flash[address] : 0xFF;
        }
        // The address advances, so repeated reads return consecutive blocks.
        _readAddress += blockSize;
        return {answer};
    case Cmd::LeaveUpdateMode:
        _updateMode = false;
        _pageReportsDue = 0;
        _readAddress = 0;
        // The device re-enumerates only after handle has released the lock.
        restarting = true;
        return {};
    default: return {};
    }
}

void VirtualZolvo::writeTable(std::vector<std::uint8_t>& table, const Report& request)
{
    const std::size_t offset = offsetOf(request);
    // The count comes from byte 4 and is clamped to 1..60, so a count of 0 still writes one byte.
    // Data starts at byte 5, and bytes past the table end are dropped.
    const std::size_t count = std::clamp<std::size_t>(request[4], 1, maxChunk);
    for (std::size_t i = 0; i < count; ++i) {
        if (offset + i < table.size())
            table[offset + i] = request[5 + i];
    }
    // Each chunk written rebuilds the timer tables from all three tables and the DST rules.
    tablesChangedLocked();
}

void VirtualZolvo::tablesChangedLocked()
{
    DeviceTables tables;
    std::copy(_progTable.begin(), _progTable.end(), tables.prog.begin());
    std::copy(_sunTable.begin(), _sunTable.end(), tables.sun.begin());
    std::copy(_sceneTable.begin(), _sceneTable.end(), tables.scenes.begin());
    tables.dst = _dstRules;
    _timer.setTables(tables);
}

void VirtualZolvo::catchUpLocked() const
{
    // Callers marked const still move the clock forward.
    _timer.catchUp(_realTime());
}

VirtualZolvo::DeviceClock VirtualZolvo::clockLocked() const
{
    if (!_timer.running())
        return _clock;
    const VirtualTimer::Shown shown = _timer.shown();
    // Qt counts Monday as 1 and Sunday as 7. Here Sunday becomes 7 % 7 + 1 = 1 and Monday becomes
    // 2.
    return DeviceClock {shown.date.year(), shown.date.month(), shown.date.day(), shown.time.hour(), shown.time.minute(),
        shown.time.second(), shown.date.dayOfWeek() % 7 + 1, shown.summer ? 1 : 0};
}

Report VirtualZolvo::readTable(const std::vector<std::uint8_t>& table, const Report& request) const
{
    Report answer {};
    const std::size_t offset = offsetOf(request);
    // A read always returns 64 bytes, with zeros past the end of the table.
    for (std::size_t i = 0; i < blockSize; ++i) {
        if (offset + i < table.size())
            answer[1 + i] = table[offset + i];
    }
    return answer;
}

void VirtualZolvo::programHalfPage(const Report& data)
{
    // The first data report fills the first half of the page, and the second fills the rest.
    const std::size_t start = _pageAddress + (_pageReportsDue == 2 ? 0 : halfPage);
    --_pageReportsDue;
    for (std::size_t i = 0; i < halfPage; ++i) {
        if (start + i < _flash.size())
            _flash[start + i] &= data[1 + i];
    }
}

void VirtualZolvo::restart()
{
    // The device drops off the bus and enumerates again with the identity of
    // the firmware it now runs; in between it is really gone.
    {
        std::lock_guard lock(_mutex);
        _plugged = false;
    }
    notify(Change::Unplugged);
    {
        std::lock_guard lock(_mutex);
        // The identity changes only when the whole flash equals the current firmware byte for
        // byte. Otherwise the device comes back with the identity it had.
        if (_flash == _currentFirmware) {
            _identity.productId = currentProductId;
            _identity.releaseNumber = currentRelease;
        }
        _plugged = true;
    }
    notify(Change::Plugged);
}

std::uint32_t VirtualZolvo::flashSumLocked() const
{
    // The sum is of bytes in a 32-bit unsigned accumulator.
    return std::accumulate(_flash.begin(), _flash.end(), std::uint32_t {0});
}

void VirtualZolvo::notify(Change change)
{
    ChangeListener listener;
    {
        std::lock_guard lock(_mutex);
        // The listener is copied under the lock and called without it, so it can call back into
        // this object.
        listener = _listener;
    }
    if (listener)
        listener(change);
}

void VirtualZolvo::plug()
{
    {
        std::lock_guard lock(_mutex);
        // Plugging in again does nothing and sends no notification.
        if (_plugged)
            return;
        _plugged = true;
    }
    notify(Change::Plugged);
}

void VirtualZolvo::unplug()
{
    {
        std::lock_guard lock(_mutex);
        if (!_plugged)
            return;
        _plugged = false;
        // Power is gone: a half-received page is lost, update mode ends.
        _updateMode = false;
        _pageReportsDue = 0;
    }
    notify(Change::Unplugged);
}

void VirtualZolvo::unplugAfter(int reports)
{
    std::lock_guard lock(_mutex);
    // A negative count is treated as 0, which cancels any pending unplug.
    _reportsUntilUnplug = std::max(reports, 0);
}

void VirtualZolvo::setIdentity(std::uint16_t releaseNumber, std::uint16_t productId)
{
    {
        std::lock_guard lock(_mutex);
        _identity.releaseNumber = releaseNumber;
        _identity.productId = productId;
    }
    // The notification is sent even if the values did not change.
    notify(Change::Identity);
}

void VirtualZolvo::setChangeListener(ChangeListener listener)
{
    std::lock_guard lock(_mutex);
    _listener = std::move(listener);
}

bool VirtualZolvo::plugged() const
{
    std::lock_guard lock(_mutex);
    return _plugged;
}

VirtualZolvo::Identity VirtualZolvo::identity() const
{
    std::lock_guard lock(_mutex);
    return _identity;
}

HidDeviceInfo VirtualZolvo::info() const
{
    std::lock_guard lock(_mutex);
    return HidDeviceInfo {{}, vendorId, _identity.productId, _identity.releaseNumber, _identity.productString};
}

bool VirtualZolvo::updateMode() const
{
    std::lock_guard lock(_mutex);
    return _updateMode;
}

VirtualZolvo::DeviceClock VirtualZolvo::clock() const
{
    std::lock_guard lock(_mutex);
    catchUpLocked();
    return clockLocked();
}

std::array<std::uint8_t, 8> VirtualZolvo::dstRules() const
{
    std::lock_guard lock(_mutex);
    return _dstRules;
}

std::array<std::uint8_t, 4> VirtualZolvo::deviceCode() const
{
    std::lock_guard lock(_mutex);
    return _deviceCode;
}

std::vector<std::uint8_t> VirtualZolvo::progTable() const
{
    std::lock_guard lock(_mutex);
    return _progTable;
}

std::vector<std::uint8_t> VirtualZolvo::sceneTable() const
{
    std::lock_guard lock(_mutex);
    return _sceneTable;
}

std::vector<std::uint8_t> VirtualZolvo::sunTable() const
{
    std::lock_guard lock(_mutex);
    return _sunTable;
}

std::vector<std::uint8_t> VirtualZolvo::flash() const
{
    std::lock_guard lock(_mutex);
    return _flash;
}

std::uint32_t VirtualZolvo::flashSum() const
{
    std::lock_guard lock(_mutex);
    return flashSumLocked();
}

std::optional<VirtualZolvo::SwitchCommand> VirtualZolvo::lastSwitch() const
{
    std::lock_guard lock(_mutex);
    return _lastSwitch;
}

std::optional<int> VirtualZolvo::lastScene() const
{
    std::lock_guard lock(_mutex);
    return _lastScene;
}

std::string VirtualZolvo::dump() const
{
    std::lock_guard lock(_mutex);
    catchUpLocked();
    const DeviceClock shown = clockLocked();
    QJsonObject clock {{"year", shown.year}, {"month", shown.month}, {"day", shown.day}, {"hour", shown.hour},
        {"minute", shown.minute}, {"second", shown.second}, {"dayOfWeek", shown.dayOfWeek}, {"dst", shown.dst}};
    QJsonObject root {
        {"plugged", _plugged},
        {"productId", _identity.productId},
        {"release", releaseText(_identity.releaseNumber)},
        {"product", _identity.productString},
        {"clock", clock},
        {"dstRules", numbers(_dstRules)},
        {"deviceCode", numbers(_deviceCode)},
        {"progTable", hexText(_progTable)},
        {"sceneTable", hexText(_sceneTable)},
        {"sunTable", hexText(_sunTable)},
        {"updateMode", _updateMode},
        {"flashSum", static_cast<qint64>(flashSumLocked())},
    };
    if (_lastSwitch)
        root.insert("lastSwitch", QJsonArray {_lastSwitch->code, _lastSwitch->value, _lastSwitch->extra});
    else
        root.insert("lastSwitch", QJsonValue::Null);
    root.insert("lastScene", _lastScene ? QJsonValue(*_lastScene) : QJsonValue::Null);
    return QJsonDocument(root).toJson(QJsonDocument::Compact).toStdString();
}

std::vector<std::string> VirtualZolvo::trace() const
{
    std::lock_guard lock(_mutex);
    catchUpLocked();
    return _trace;
}

void VirtualZolvo::clearTrace()
{
    std::lock_guard lock(_mutex);
    // Catching up first means firings due up to now are cleared as well, instead of showing up
    // right after the clear.
    catchUpLocked();
    _trace.clear();
    _timer.clearFirings();
}

bool VirtualZolvo::setClock(QDate date, QTime time, std::string& error)
{
    std::lock_guard lock(_mutex);
    // Minutes up to now run at the old setting before the clock is moved.
    catchUpLocked();
    return _timer.setWallClock(date, time, _realTime(), error);
}

bool VirtualZolvo::advance(std::chrono::seconds by, std::string& error)
{
    std::lock_guard lock(_mutex);
    // No catch-up is needed here, because VirtualTimer::advance does it first.
    return _timer.advance(by, _realTime(), error);
}

void VirtualZolvo::tick()
{
    std::lock_guard lock(_mutex);
    catchUpLocked();
}

void VirtualZolvo::setRealTime(RealTime realTime)
{
    std::lock_guard lock(_mutex);
    // Real time is caught up on the old source, and followFrom then starts measuring from the new
    // one, so the jump between the two sources is not counted as elapsed time.
    catchUpLocked();
    _realTime = std::move(realTime);
    _timer.followFrom(_realTime());
}

std::vector<VirtualZolvo::Firing> VirtualZolvo::firings() const
{
    std::lock_guard lock(_mutex);
    catchUpLocked();
    return _timer.firings();
}

std::string VirtualZolvo::firingsJson() const
{
    QJsonArray array;
    // firings() takes the lock and returns a copy, so the JSON is built outside the lock.
    for (const Firing& firing : firings()) {
        QJsonObject object {{"time", firing.at.isoText()}, {"summerTime", firing.at.summer},
            {"OnOffDim", firing.value.onOffDim}, {"entry", firing.entry}};
        if (firing.until)
            object.insert("until", firing.until->isoText());
        // The table names a scene; of an appliance it holds only the code.
        if (firing.value.scene) {
            object.insert("Ruimte", ProgAktie::firstSceneRuimte + firing.value.code);
            object.insert("Apparaat", 0);
        } else {
            object.insert("code", firing.value.code);
        }
        QJsonArray switches;
        for (const DeviceSwitch& sent : firing.switches)
            switches.append(QJsonArray {sent.code, sent.value});
        object.insert("switches", switches);
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact).toStdString();
}

std::optional<std::uint16_t> parseReleaseNumber(std::string_view text)
{
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) {
        // Without a point, the hex prefix is required: "0x0102" gives 258, while "258" is
        // rejected.
        if (withoutHexPrefix(text).size() == text.size())
            return std::nullopt;
        const auto value = parseUnsigned(withoutHexPrefix(text), 16);
        if (!value || *value > 0xFFFF)
            return std::nullopt;
        return static_cast<std::uint16_t>(*value);
    }
    const auto major = parseUnsigned(text.substr(0, point), 10);
    const auto minor = parseUnsigned(text.substr(point + 1), 10);
    if (!major || !minor || *major > 0xFF || *minor > 0xFF)
        return std::nullopt;
    // Example: "1.2" gives 1 << 8 | 2, which is 0x0102. Each part must be at most 255.
    return static_cast<std::uint16_t>(*major << 8 | *minor);
}

std::optional<std::uint16_t> parseProductId(std::string_view text)
{
    // The text is always read as hex, with or without a prefix, so "1234" gives 0x1234.
    const auto value = parseUnsigned(withoutHexPrefix(text), 16);
    if (!value || *value > 0xFFFF)
        return std::nullopt;
    return static_cast<std::uint16_t>(*value);
}
