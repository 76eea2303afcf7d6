/*
 * Keeps the device clock and its summer-time rules in step with the PC. dstRulesFor packs the
 * zone's change dates into two four-byte rules; setClockCommand packs the local time into a
 * SetClock report. STDSTsync and ReadDstRules read the rules back through the shared Data buffer
 * while a DeviceExchange is held.
 */
#include "ClockSync.h"

#include "Clock.h"
#include "MyDevFunctions.h"

#include <QDate>

#include <algorithm>

namespace {

void appendRule(DstRules& rules, std::size_t at, const MonthWeekDay& change, int year, bool isStandardDate)
{
    int firstCandidateDay = 0;
    // Week 1..4 gives the first day the weekday can fall on, e.g. week 2 gives day 8.
    if (change.week >= 1 && change.week <= 4)
        firstCandidateDay = 1 + 7 * (change.week - 1);
    else if (change.week == 5 && change.month >= 1 && change.month <= 12)
        firstCandidateDay = QDate(year, change.month, 1).daysInMonth() - 6;
    int hour = change.hour;
    // The device cannot change at midnight or at the last hour of the day.
    if (isStandardDate && hour == 0)
        hour = 1;
    if (!isStandardDate && hour == 23)
        hour = 22;
    rules[at] = static_cast<std::uint8_t>(change.month);
    // The zone counts weekdays from 0 for Sunday; the device from 1.
    rules[at + 1] = static_cast<std::uint8_t>(change.dayOfWeek + 1);
    rules[at + 2] = static_cast<std::uint8_t>(firstCandidateDay);
    rules[at + 3] = static_cast<std::uint8_t>(hour);
}

} // namespace

DstRules dstRulesFor(const PcTimeZoneInfo& zone, int year)
{
    DstRules rules {};
    // The end of summer time goes in bytes 0..3, its start in 4..7.
    appendRule(rules, 0, zone.StandardDate, year, true);
    appendRule(rules, 4, zone.DaylightDate, year, false);
    return rules;
}

Report setClockCommand(const QDateTime& localTime, bool daylightInEffect)
{
    const QDate date = localTime.date();
    const QTime time = localTime.time();
    return makeCommand(Cmd::SetClock,
        {static_cast<std::uint8_t>(date.year() - 2000), static_cast<std::uint8_t>(date.month()),
            static_cast<std::uint8_t>(date.day()), static_cast<std::uint8_t>(time.hour()),
            static_cast<std::uint8_t>(time.minute()), static_cast<std::uint8_t>(time.second()),
            static_cast<std::uint8_t>(date.dayOfWeek() % 7 + 1), static_cast<std::uint8_t>(daylightInEffect ? 1 : 0)});
}

void SetClock()
{
    const QDateTime now = Clock::currentDateTime().toLocalTime();
    SendtoDev(setClockCommand(now, pcTimeZone().daylightInEffect));
}

void STDSTsync()
{
    const DstRules wanted = dstRulesFor(pcTimeZone(), Clock::currentDateTime().date().year());
    DeviceExchange hold;
    // Without an answer Data keeps its earlier contents, which then decide.
    requestFromDev(makeCommand(Cmd::ReadDstRules), Data);
    // The answer's rules start at Data[1], after its first byte.
    if (std::equal(wanted.begin(), wanted.end(), Data.begin() + 1))
        return;
    Report write = makeCommand(Cmd::WriteDstRules);
    // Offset 2, as the WriteDstRules report expects, not the answer's offset 1.
    std::copy(wanted.begin(), wanted.end(), write.begin() + 2);
    SendtoDev(write);
}

std::optional<DstRules> ReadDstRules()
{
    DeviceExchange hold;
    if (!requestFromDev(makeCommand(Cmd::ReadDstRules), Data))
        return std::nullopt;
    DstRules rules {};
    // Copies the eight rule bytes that follow the answer's first byte.
    std::copy_n(Data.begin() + 1, rules.size(), rules.begin());
    return rules;
}
