/*
 * Simulates the device clock as a millisecond count of standard time and runs the program table at
 * each whole minute the count passes. setClock and setWallClock turn a wall time into that count
 * through restart. advance and catchUp move it forward through moveTo, which calls runMinute once
 * per minute boundary crossed. runMinute fires random entries waiting in _pending once they fall
 * due, then fires the day's entries (cached per date by entriesOn) whose minute matches the wall
 * minute. fire records a Firing and appends one trace line per switch.
 */
#include "VirtualTimer.h"

#include <algorithm>
#include <cstdio>
#include <regex>

namespace {

constexpr qint64 msPerMinute = 60 * 1000;
constexpr int randomWindowMinutes = 60;
// Longer moves are a typing error rather than a test: a year plays in a
// second or two.
constexpr auto longestAdvance = std::chrono::hours(24 * 400);

// Rounds toward negative infinity for a positive divisor, where C++ division truncates:
// floorDiv(-1, 60000) gives quotient 0, and 0 > -1, so the result is -1. This keeps times before
// the epoch in the right minute.
qint64 floorDiv(qint64 value, qint64 by)
{
    const qint64 quotient = value / by;
    return quotient * by > value ? quotient - 1 : quotient;
}

std::string hex2(std::uint8_t value)
{
    // Room for two hex digits and the terminator.
    char text[4];
    std::snprintf(text, sizeof text, "%02x", value);
    return text;
}

} // namespace

VirtualTimer::VirtualTimer(std::vector<std::string>& trace)
    : _trace(trace)
{
}

void VirtualTimer::setTables(const DeviceTables& tables)
{
    // Pending random entries keep the ProgEntry they were scheduled with.
    _tables = tables;
    _entries = progEntries(tables.prog);
    _summerTime = DeviceSummerTime(tables.dst);
    // The per-day list depends on the tables, so clearing the cached date forces entriesOn to
    // rebuild it.
    _cachedDate = QDate();
}

void VirtualTimer::setClock(QDate date, QTime time, bool summer, Instant now)
{
    if (!date.isValid() || !time.isValid()) {
        _running = false;
        _pending.clear();
        return;
    }
    // A time read with the summer flag is moved back by the summer offset to get the standard
    // minute.
    const StandardMinute minute =
        standardMinuteOf(date, time.hour() * 60 + time.minute()) - (summer ? DeviceSummerTime::offsetMinutes : 0);
    restart(minute * msPerMinute + time.second() * 1000 + time.msec(), now);
}

bool VirtualTimer::setWallClock(QDate date, QTime time, Instant now, std::string& error)
{
    if (!date.isValid() || !time.isValid()) {
        error = "no such date or time";
        return false;
    }
    const int minute = time.hour() * 60 + time.minute();
    // The summer reading is tried first, so a time in the repeated autumn hour takes its earlier
    // occurrence. A time that has neither reading lies in the hour skipped in spring.
    std::optional<StandardMinute> moment = _summerTime.momentOf(date, minute, true);
    if (!moment)
        moment = _summerTime.momentOf(date, minute, false);
    if (!moment) {
        error = "the clock skips that time: summer time begins";
        return false;
    }
    restart(*moment * msPerMinute + time.second() * 1000 + time.msec(), now);
    return true;
}

void VirtualTimer::restart(qint64 milliseconds, Instant now)
{
    // A random entry waits its delay in real minutes, whatever the clock is set to.
    if (_running) {
        // Whole-minute distance between the new setting and the old one. Example: moving from
        // minute 1000 to minute 1120 gives 120, so an entry due at 1010 becomes due at 1130, still
        // 10 minutes ahead. Its window start moves with it.
        const qint64 shift = floorDiv(milliseconds, msPerMinute) - floorDiv(_milliseconds, msPerMinute);
        for (Pending& pending : _pending) {
            pending.due += shift;
            pending.start += shift;
        }
    }
    _milliseconds = milliseconds;
    // catchUp measures real time from here on.
    _lastReal = now;
    _running = true;
}

bool VirtualTimer::advance(std::chrono::milliseconds by, Instant now, std::string& error)
{
    if (!_running) {
        error = "the clock is not set";
        return false;
    }
    if (by.count() < 0 || by > longestAdvance) {
        error = "advance by at most 400 days";
        return false;
    }
    // Real time passed so far is applied first, so its minutes run before the manual move.
    catchUp(now);
    moveTo(_milliseconds + by.count());
    return true;
}

void VirtualTimer::catchUp(Instant now)
{
    // If the clock is stopped or real time goes backwards, only the reference is reset and the
    // clock does not move.
    if (!_running || now < _lastReal) {
        _lastReal = now;
        return;
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - _lastReal);
    if (elapsed.count() <= 0)
        return;
    // Adding the truncated elapsed time, not setting the reference to now, carries the
    // sub-millisecond remainder into the next call.
    _lastReal += elapsed;
    moveTo(_milliseconds + elapsed.count());
}

void VirtualTimer::moveTo(qint64 milliseconds)
{
    const StandardMinute last = floorDiv(milliseconds, msPerMinute);
    // Runs each boundary after the current minute up to the target's minute. Example: from 59,500
    // ms to 121,000 ms it runs minutes 1 and 2. A move within one minute runs none.
    for (StandardMinute minute = floorDiv(_milliseconds, msPerMinute) + 1; minute <= last; ++minute) {
        _milliseconds = minute * msPerMinute;
        runMinute(minute);
    }
    _milliseconds = milliseconds;
}

void VirtualTimer::runMinute(StandardMinute moment)
{
    std::vector<Pending> due;
    const auto firstLater =
        std::stable_partition(_pending.begin(), _pending.end(), [moment](const Pending& p) { return p.due <= moment; });
    due.assign(_pending.begin(), firstLater);
    _pending.erase(_pending.begin(), firstLater);
    for (const Pending& pending : due)
        fire(moment, pending.entry, pending.value, pending.start);

    const WallTime wall = _summerTime.wallTime(moment);
    for (const DayEntry& day : entriesOn(wall.date)) {
        // An entry with no minute for the current flag never equals the wall minute, so it is
        // skipped.
        if ((wall.summer ? day.summerMinute : day.winterMinute) != wall.minute)
            continue;
        const ProgEntry& value = _entries[static_cast<std::size_t>(day.entry)];
        if (!value.random) {
            fire(moment, day.entry, value, std::nullopt);
            continue;
        }
        // The delay is drawn from 0 to 59 minutes. A delay of 0 fires at once, while any other
        // delay is queued with its window start.
        const int delay = std::uniform_int_distribution<int>(0, randomWindowMinutes - 1)(_random);
        if (delay == 0)
            fire(moment, day.entry, value, moment);
        else
            _pending.push_back({moment + delay, moment, day.entry, value});
    }
}

const std::vector<VirtualTimer::DayEntry>& VirtualTimer::entriesOn(QDate date)
{
    if (date == _cachedDate)
        return _dayEntries;
    _cachedDate = date;
    _dayEntries.clear();
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (!firesOn(_entries[i], date))
            continue;
        // Both minutes are computed because the summer flag can change within one date.
        _dayEntries.push_back({static_cast<int>(i), wallMinuteOf(_entries[i], _tables.sun, date, true),
            wallMinuteOf(_entries[i], _tables.sun, date, false)});
    }
    return _dayEntries;
}

void VirtualTimer::fire(
    StandardMinute moment, int entry, const ProgEntry& value, std::optional<StandardMinute> randomStart)
{
    Firing firing;
    firing.at = _summerTime.wallTime(moment);
    if (randomStart)
        firing.until = _summerTime.wallTime(*randomStart + randomWindowMinutes);
    firing.entry = entry;
    firing.value = value;
    firing.switches = switchesOf(value, _tables.scenes);
    const std::string prefix = "* " + firing.at.isoText().toStdString() + " entry " + std::to_string(entry);
    for (const DeviceSwitch& sent : firing.switches)
        _trace.push_back(prefix + " switch " + hex2(sent.code) + " " + hex2(sent.value));
    _firings.push_back(std::move(firing));
}

VirtualTimer::Shown VirtualTimer::shown() const
{
    if (!_running)
        return {};
    const WallTime wall = _summerTime.wallTime(floorDiv(_milliseconds, msPerMinute));
    // Because of floorDiv this stays between 0 and 59,999 even for negative counts.
    const qint64 withinMinute = _milliseconds - floorDiv(_milliseconds, msPerMinute) * msPerMinute;
    return {wall.date, QTime(wall.minute / 60, wall.minute % 60, static_cast<int>(withinMinute / 1000)), wall.summer};
}

std::optional<std::chrono::seconds> parseDuration(const std::string& text)
{
    // Each part is optional, but the parts must appear in the order d, h, m, s. The digit limits
    // keep the sum well inside long long.
    static const std::regex form(R"(^(?:(\d{1,6})d)?(?:(\d{1,7})h)?(?:(\d{1,8})m)?(?:(\d{1,9})s)?$)");
    std::smatch parts;
    // The pattern matches an empty string, so an empty string is rejected separately.
    if (text.empty() || !std::regex_match(text, parts, form))
        return std::nullopt;
    // Index 0 pairs with the whole match and is never used. Example: "1h30m" gives 3600 + 30 × 60
    // = 5400 seconds.
    const long long unit[] = {0, 86400, 3600, 60, 1};
    long long seconds = 0;
    for (int i = 1; i <= 4; ++i)
        if (parts[i].matched)
            seconds += std::stoll(parts[i].str()) * unit[i];
    return std::chrono::seconds(seconds);
}
