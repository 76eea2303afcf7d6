#pragma once

#include "ClockSync.h"
#include "DeviceReport.h"

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// How the Zolvo reads the tables the program writes into it: the entries of
// the program table, the sun table and the summer-time rules. Every
// assumption about the device's reading lives here, and the agenda and the
// stand-in Zolvo both read through it; docs/device-tables.md gives the
// reasons.

using ProgTableBytes = std::array<std::uint8_t, progTableSize>;
using SunTableBytes = std::array<std::uint8_t, sunTableSize>;
using SceneTableBytes = std::array<std::uint8_t, sceneTableSize>;

// Byte 1 bits 0..4 of a sun-relative entry.
namespace SunCode {
inline constexpr int atOrAfterSunrise = 0;
inline constexpr int atOrAfterSunset = 1;
inline constexpr int beforeSunrise = 2;
inline constexpr int beforeSunset = 3;
} // namespace SunCode

// One 5-byte entry of the program table.
struct ProgEntry {
    bool sun = false;
    bool scene = false;
    int minute = 0; // a sun-relative entry: the offset in minutes
    int hour = 0; // a sun-relative entry: the sun code
    int month = 0; // 0 every month, 1..12
    int day = 0; // 1..31 a date, 128 + weekday bits (bit 0 Sunday)
    bool random = false;
    bool currentReceiver = false;
    int onOffDim = 0;
    int code = 0; // the appliance code, or the scene index
    std::array<std::uint8_t, 5> bytes {};
};

ProgEntry decodeEntry(const std::uint8_t* bytes);
// The entries before the end marker, at most 300.
std::vector<ProgEntry> progEntries(const ProgTableBytes& table);

// Whether the entry's month and day (or weekdays) take in `date`.
bool firesOn(const ProgEntry& entry, QDate date);

// Sunrise or sunset on `date` in seconds of local standard time after
// midnight, interpolated from the month's two records; outside the day only
// for a damaged table.
int sunSeconds(const SunTableBytes& table, bool sunset, QDate date);

// The minute of the wall-clock day at which the entry is due on `date`
// while the clock shows summer time (`summer`) or not; nullopt for a time
// the clock never shows. For a random entry: the start of its hour.
std::optional<int> wallMinuteOf(const ProgEntry& entry, const SunTableBytes& sun, QDate date, bool summer);

// Minutes of local standard time since 2000-01-01 00:00: the count the
// device's clock runs on, whatever its wall clock shows.
using StandardMinute = qint64;
StandardMinute standardMinuteOf(QDate date, int minuteOfDay);

// What the device's clock shows at one moment.
struct WallTime {
    StandardMinute moment = 0;
    QDate date;
    int minute = 0; // of the day
    bool summer = false;
    // The clock shows this minute twice today: the hour that repeats when
    // summer time ends.
    bool twice = false;

    QString isoText() const; // "YYYY-MM-DDTHH:MM"
};

// The device's summer time, from the eight bytes of its rules. Keeps the
// change moments of the years it was asked about: one per thread.
class DeviceSummerTime {
public:
    // The device has no byte for it: summer time is one hour ahead.
    static constexpr int offsetMinutes = 60;

    explicit DeviceSummerTime(const DstRules& rules);

    bool inEffect(StandardMinute moment) const;
    WallTime wallTime(StandardMinute moment) const;
    // The moment the clock shows `minute` of `date` with the summer flag
    // `summer`; nullopt when it never does.
    std::optional<StandardMinute> momentOf(QDate date, int minute, bool summer) const;

private:
    struct Changes {
        int year = 0;
        StandardMinute yearStart = 0;
        StandardMinute yearEnd = 0;
        bool valid = false;
        StandardMinute start = 0; // summer time begins
        StandardMinute end = 0; // summer time ends
    };
    const Changes& changesOf(int year) const;
    const Changes& changesAt(StandardMinute moment) const;

    DstRules _rules;
    mutable std::vector<Changes> _years;
};

// What the device sends over the air when an entry fires: one switch for an
// appliance, the scene's items for a scene.
struct DeviceSwitch {
    std::uint8_t code = 0;
    std::uint8_t value = 0;
};
std::vector<DeviceSwitch> switchesOf(const ProgEntry& entry, const SceneTableBytes& scenes);
