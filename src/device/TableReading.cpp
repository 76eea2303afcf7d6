/*
 * Reads the device's tables back into what the Zolvo will do. decodeEntry unpacks five-byte
 * programme entries, firesOn tests an entry against a date, wallMinuteOf gives its minute on the
 * wall clock, with sunSeconds reading the sun table as createHalf in Sunrise.cpp packs it, and
 * switchesOf lists the code and switch value pairs it sends. DeviceSummerTime applies the device's
 * summer-time rules to minutes of standard time counted from julianDay2000, keeping each year's
 * change moments once computed.
 */
#include "TableReading.h"

#include <algorithm>

namespace {

constexpr std::size_t entrySize = 5;
constexpr std::size_t maxEntries = 300;
constexpr std::uint8_t endMarker = 0xF0;
constexpr int minutesPerDay = 24 * 60;
constexpr qint64 julianDay2000 = 2451545; // 2000-01-01

constexpr std::size_t sunRecordSize = 6;
constexpr std::size_t sunsetHalf = sunTableSize / 2;
constexpr std::uint8_t movesEarlier = 0x80;
constexpr int secondRecordDay = 16;

// Rounds towards minus infinity for a positive divisor: -1 by 1440 gives -1, not 0.
qint64 floorDiv(qint64 value, qint64 by)
{
    const qint64 quotient = value / by;
    return quotient * by > value ? quotient - 1 : quotient;
}

int wrapMinute(qint64 minute)
{
    // -30 gives 1410, 1470 gives 30.
    return static_cast<int>(minute - floorDiv(minute, minutesPerDay) * minutesPerDay);
}

// The step byte: whole minutes in bits 6..7, seconds in bits 0..5.
int stepSeconds(std::uint8_t step)
{
    // Reverses encodeStep: 158 gives 2 * 60 + 30 = 150.
    return (step >> 6) * 60 + (step & 0x3F);
}

// Bit 0 Sunday .. bit 6 Saturday; Qt counts Monday 1 .. Sunday 7.
int weekdayBit(QDate date)
{
    // Sunday is 7 % 7 = 0, bit 0; Monday is bit 1.
    return 1 << (date.dayOfWeek() % 7);
}

// The change day of one rule: the first day on or after the candidate day
// that falls on the rule's weekday (1 Sunday .. 7 Saturday).
std::optional<QDate> changeDay(const DstRules& rules, std::size_t at, int year)
{
    // A rule is four bytes from `at`: month, weekday, candidate day (below 1 read as 1) and the
    // hour changesOf reads; month 3, weekday 1, day 25 gives the first Sunday from day 25 of month
    // 3 on.
    const int month = rules[at];
    const int weekday = rules[at + 1];
    if (month < 1 || month > 12 || weekday < 1 || weekday > 7)
        return std::nullopt;
    QDate day = QDate(year, month, 1).addDays(std::max<int>(rules[at + 2], 1) - 1);
    while (day.dayOfWeek() % 7 + 1 != weekday)
        day = day.addDays(1);
    return day;
}

} // namespace

ProgEntry decodeEntry(const std::uint8_t* bytes)
{
    ProgEntry entry;
    std::copy_n(bytes, entrySize, entry.bytes.begin());
    entry.sun = bytes[0] & 1;
    entry.scene = bytes[0] & 2;
    entry.minute = bytes[0] >> 2;
    entry.hour = bytes[1] & 0x1F;
    // The month is byte 1 bits 5..7 with byte 2 bit 0 as bit 3; the day is byte 2 bits 1..7 with
    // byte 3 bit 0 as bit 7.
    entry.month = (bytes[1] >> 5) | ((bytes[2] & 1) << 3);
    entry.day = (bytes[2] >> 1) | ((bytes[3] & 1) << 7);
    entry.random = bytes[3] & 2;
    entry.currentReceiver = bytes[3] & 4;
    entry.onOffDim = bytes[3] >> 3;
    entry.code = bytes[4];
    return entry;
}

std::vector<ProgEntry> progEntries(const ProgTableBytes& table)
{
    std::vector<ProgEntry> entries;
    // Stops at an entry whose first byte is 0xF0, or after 300 entries without one.
    for (std::size_t i = 0; i < maxEntries && table[i * entrySize] != endMarker; ++i)
        entries.push_back(decodeEntry(table.data() + i * entrySize));
    return entries;
}

bool firesOn(const ProgEntry& entry, QDate date)
{
    if (entry.month != 0 && entry.month != date.month())
        return false;
    if (entry.day >= 1 && entry.day <= 31)
        return entry.day == date.day();
    // Bit 7 makes the day a weekday mask: 0x82 fires on Mondays.
    if (entry.day >= 128)
        return entry.day & weekdayBit(date);
    return false; // 0 and 32..127 name no day
}

int sunSeconds(const SunTableBytes& table, bool sunset, QDate date)
{
    // Day 20 of March's sunrise reads bytes 15..17, the day-16 point, and moves 4 steps, earlier
    // when bit 7 is set; the result may fall outside one day.
    const std::size_t record = (sunset ? sunsetHalf : 0) + sunRecordSize * static_cast<std::size_t>(date.month() - 1);
    const bool second = date.day() >= secondRecordDay;
    const std::uint8_t* point = table.data() + record + (second ? 3 : 0);
    const int days = date.day() - (second ? secondRecordDay : 1);
    const int sign = point[0] & movesEarlier ? -1 : 1;
    return (point[0] & 0x7F) * 3600 + point[1] * 60 + sign * stepSeconds(point[2]) * days;
}

std::optional<int> wallMinuteOf(const ProgEntry& entry, const SunTableBytes& sun, QDate date, bool summer)
{
    if (!entry.sun) {
        if (entry.hour > 23 || entry.minute > 59)
            return std::nullopt;
        return entry.hour * 60 + entry.minute;
    }
    // Only the two low bits of the sun code mean something: sunset, before.
    const bool sunset = entry.hour & 1;
    const bool before = entry.hour & 2;
    // Floored so that negative seconds still give the minute they lie in.
    const qint64 event = floorDiv(sunSeconds(sun, sunset, date), 60);
    const qint64 standard = event + (before ? -entry.minute : entry.minute);
    // The summer offset is added and the sum wrapped on the same date.
    return wrapMinute(standard + (summer ? DeviceSummerTime::offsetMinutes : 0));
}

StandardMinute standardMinuteOf(QDate date, int minuteOfDay)
{
    // The day after the epoch at 01:00 gives 1440 + 60 = 1500.
    return (date.toJulianDay() - julianDay2000) * minutesPerDay + minuteOfDay;
}

QString WallTime::isoText() const
{
    return date.toString(QStringLiteral("yyyy-MM-dd")) +
        QStringLiteral("T%1:%2").arg(minute / 60, 2, 10, QLatin1Char('0')).arg(minute % 60, 2, 10, QLatin1Char('0'));
}

DeviceSummerTime::DeviceSummerTime(const DstRules& rules)
    : _rules(rules)
{
}

const DeviceSummerTime::Changes& DeviceSummerTime::changesOf(int year) const
{
    for (const Changes& known : _years)
        if (known.year == year)
            return known;
    Changes changes;
    changes.year = year;
    changes.yearStart = standardMinuteOf(QDate(year, 1, 1), 0);
    changes.yearEnd = standardMinuteOf(QDate(year + 1, 1, 1), 0);
    // The end rule comes first; its hour is read on the summer-time clock,
    // the start rule's on the standard clock.
    const std::optional<QDate> end = changeDay(_rules, 0, year);
    const std::optional<QDate> start = changeDay(_rules, 4, year);
    // Either rule out of range skips computing start and end.
    if (end && start) {
        changes.start = standardMinuteOf(*start, _rules[7] * 60);
        changes.end = standardMinuteOf(*end, _rules[3] * 60 - offsetMinutes);
        // Equal moments mean no summer time that year.
        changes.valid = changes.start != changes.end;
    }
    _years.push_back(changes);
    return _years.back();
}

const DeviceSummerTime::Changes& DeviceSummerTime::changesAt(StandardMinute moment) const
{
    for (const Changes& known : _years)
        if (moment >= known.yearStart && moment < known.yearEnd)
            return known;
    // A moment in no known year computes the year its standard day falls in.
    return changesOf(QDate::fromJulianDay(julianDay2000 + floorDiv(moment, minutesPerDay)).year());
}

bool DeviceSummerTime::inEffect(StandardMinute moment) const
{
    const Changes& changes = changesAt(moment);
    if (!changes.valid)
        return false;
    // South of the equator summer time spans the turn of the year.
    if (changes.start < changes.end)
        return moment >= changes.start && moment < changes.end;
    // Start in October and end in March: a January moment is in effect.
    return moment >= changes.start || moment < changes.end;
}

WallTime DeviceSummerTime::wallTime(StandardMinute moment) const
{
    WallTime wall;
    wall.moment = moment;
    wall.summer = inEffect(moment);
    const StandardMinute shown = moment + (wall.summer ? offsetMinutes : 0);
    wall.date = QDate::fromJulianDay(julianDay2000 + floorDiv(shown, minutesPerDay));
    wall.minute = wrapMinute(shown);
    // True where the wall minute also exists on the other clock, as in the hour shown twice when
    // summer time ends.
    wall.twice = momentOf(wall.date, wall.minute, !wall.summer).has_value();
    return wall;
}

std::optional<StandardMinute> DeviceSummerTime::momentOf(QDate date, int minute, bool summer) const
{
    const StandardMinute moment = standardMinuteOf(date, minute) - (summer ? offsetMinutes : 0);
    // A wall minute in the hour skipped when summer time starts fails both ways: read as standard
    // it lies after the start, read as summer before it.
    if (inEffect(moment) != summer)
        return std::nullopt;
    return moment;
}

std::vector<DeviceSwitch> switchesOf(const ProgEntry& entry, const SceneTableBytes& scenes)
{
    if (!entry.scene) {
        // As the scene table writes a switch value: twice the command plus
        // the model bit.
        const int value = 2 * entry.onOffDim + (entry.currentReceiver ? 1 : 0);
        return {{static_cast<std::uint8_t>(entry.code), static_cast<std::uint8_t>(value & 0xFF)}};
    }
    constexpr std::size_t sceneSize = 32;
    constexpr std::uint8_t used = 0x80;
    std::vector<DeviceSwitch> items;
    // A scene number past the table gives no switches.
    if (static_cast<std::size_t>(entry.code) >= sceneTableSize / sceneSize)
        return items;
    const std::uint8_t* scene = scenes.data() + sceneSize * static_cast<std::size_t>(entry.code);
    // Up to 16 pairs of code and value; the list ends at the first value without bit 7, which is
    // stripped from each value kept.
    for (std::size_t i = 0; i < sceneSize && (scene[i + 1] & used); i += 2)
        items.push_back({scene[i], static_cast<std::uint8_t>(scene[i + 1] & 0x7F)});
    return items;
}
