#pragma once

#include "Agenda.h"

#include <QDate>
#include <QTime>

#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <vector>

// The stand-in Zolvo's clock and its timer program: the clock runs on
// standard time from the moment it is set, following the real time and
// moved on by hand, and at every whole minute it passes it goes through the
// program table as the device does (TableReading.h says how). Not
// thread-safe: VirtualZolvo calls it under its lock.
class VirtualTimer {
public:
    using Instant = std::chrono::steady_clock::time_point;

    struct Firing {
        WallTime at; // a random entry: the moment chosen
        std::optional<WallTime> until; // a random entry: the end of its hour
        int entry = 0;
        ProgEntry value;
        std::vector<DeviceSwitch> switches;
    };

    // What the clock shows.
    struct Shown {
        QDate date;
        QTime time;
        bool summer = false;
    };

    // Firings append their switches to `trace`.
    explicit VirtualTimer(std::vector<std::string>& trace);

    void setTables(const DeviceTables& tables);

    // SetClock: the wall-clock time with the summer flag the PC sends. An
    // invalid date or time stops the clock.
    void setClock(QDate date, QTime time, bool summer, Instant now);
    // A wall-clock time on the device's own summer time; the first of the
    // hour that repeats in autumn. False, saying why, for a time the clock
    // never shows.
    bool setWallClock(QDate date, QTime time, Instant now, std::string& error);
    // Moves the clock on by `by`, carrying out what falls due on the way.
    bool advance(std::chrono::milliseconds by, Instant now, std::string& error);
    // Moves the clock on by the real time since the last call.
    void catchUp(Instant now);
    // The real time is taken from another source from now on.
    void followFrom(Instant now) { _lastReal = now; }

    bool running() const { return _running; }
    Shown shown() const;

    const std::vector<Firing>& firings() const { return _firings; }
    void clearFirings() { _firings.clear(); }

private:
    struct Pending {
        StandardMinute due = 0;
        StandardMinute start = 0;
        int entry = 0;
        ProgEntry value;
    };
    // The entries that fire on one date, with their minutes for both summer flags.
    struct DayEntry {
        int entry = 0;
        std::optional<int> summerMinute;
        std::optional<int> winterMinute;
    };

    void moveTo(qint64 milliseconds);
    void runMinute(StandardMinute moment);
    const std::vector<DayEntry>& entriesOn(QDate date);
    void fire(StandardMinute moment, int entry, const ProgEntry& value, std::optional<StandardMinute> randomStart);
    void restart(qint64 milliseconds, Instant now);

    std::vector<std::string>& _trace;
    DeviceTables _tables;
    std::vector<ProgEntry> _entries;
    DeviceSummerTime _summerTime {DstRules {}};
    bool _running = false;
    qint64 _milliseconds = 0; // of standard time since 2000-01-01 00:00
    Instant _lastReal {};
    std::vector<Pending> _pending;
    std::vector<Firing> _firings;
    QDate _cachedDate;
    std::vector<DayEntry> _dayEntries;
    std::mt19937 _random {std::random_device {}()};
};

// "7d", "90m", "1h30m", "45s": days, hours, minutes and seconds.
std::optional<std::chrono::seconds> parseDuration(const std::string& text);
