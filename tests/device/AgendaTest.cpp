// The agenda of the timer program: every firing the device's tables make in
// a range of dates. The expected firings are worked out here by hand from
// the table bytes (the arithmetic is in the comments), never taken from the
// engine.
#include "Agenda.h"
#include "Communicatie.h"
#include "LoadSave.h"
#include "Sunrise.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Entry = std::array<std::uint8_t, 5>;

// Amsterdam's rules as the PC sends them: summer time ends on the last
// Sunday of October at 03:00 and begins on the last Sunday of March at 02:00.
constexpr DstRules amsterdam {10, 1, 25, 3, 3, 1, 25, 2};
// Sydney's: ends on the first Sunday of April, begins on the first Sunday of October.
constexpr DstRules sydney {4, 1, 1, 3, 10, 1, 1, 2};

constexpr int on = 17;
constexpr int everyMonth = 0;
constexpr int everyDay = 255;

// The entry layout, written out here on its own: byte 0 sun flag, scene
// flag, minute; byte 1 hour (or sun code) and month bits 0..2; byte 2 month
// bit 3 and day bits 0..6; byte 3 day bit 7, random, model, command; byte 4 code.
Entry encode(bool sun, int hour, int minute, int month, int day, int onOffDim, bool random = false, int code = 0x2A)
{
    return {static_cast<std::uint8_t>((sun ? 1 : 0) | minute << 2), static_cast<std::uint8_t>(hour | (month & 7) << 5),
        static_cast<std::uint8_t>((month >> 3) | (day & 0x7F) << 1),
        static_cast<std::uint8_t>(day >> 7 | (random ? 2 : 0) | 4 | onOffDim << 3), static_cast<std::uint8_t>(code)};
}

Entry at(int hour, int minute, int month = everyMonth, int day = everyDay, int onOffDim = on, bool random = false)
{
    return encode(false, hour, minute, month, day, onOffDim, random);
}

Entry sunEntry(int sunCode, int offset, int month = everyMonth, int day = everyDay)
{
    return encode(true, sunCode, offset, month, day, on);
}

ProgTableBytes tableOf(const std::vector<Entry>& entries)
{
    ProgTableBytes table {};
    for (std::size_t i = 0; i < entries.size(); ++i)
        std::copy(entries[i].begin(), entries[i].end(), table.begin() + 5 * i);
    table[5 * entries.size()] = TCommunicatie::endMarker;
    return table;
}

SunTableBytes sunTable2014(double latitude, double longitude)
{
    tsunrise sun;
    sun.CreateSunRiseTable(latitude, longitude, 1.0, 2014);
    sun.CreateSunSetTable(latitude, longitude, 1.0, 2014);
    return sun.SunTable;
}

// Delft (52°1′ N, 4°20′ E), one hour east of Greenwich.
const SunTableBytes& delft()
{
    static const SunTableBytes table = sunTable2014(52 + 1 / 60.0, 4 + 20 / 60.0);
    return table;
}

// Longyearbyen (78° N, 15° E): midnight sun in June, polar night in December.
const SunTableBytes& polar()
{
    static const SunTableBytes table = sunTable2014(78, 15);
    return table;
}

// "time[..until] S|W #entry command": S while the clock shows summer time.
std::string describe(const AgendaFiring& f)
{
    std::string text = f.at.isoText().toStdString();
    if (f.until)
        text += ".." + f.until->isoText().toStdString();
    return text + (f.at.summer ? " S #" : " W #") + std::to_string(f.entry) + " " + std::to_string(f.value.onOffDim);
}

std::vector<std::string> agenda(
    const ProgTableBytes& prog, const SunTableBytes& sun, const DstRules& dst, QDate from, int days)
{
    DeviceTables tables;
    tables.prog = prog;
    tables.sun = sun;
    tables.dst = dst;
    std::vector<std::string> lines;
    for (const AgendaFiring& f : agendaOf(tables, from, days))
        lines.push_back(describe(f));
    return lines;
}

TEST(Agenda, TheTablesAsTheDeviceReadsThem)
{
    const struct {
        const char* what;
        std::vector<Entry> entries;
        const SunTableBytes& sun;
        DstRules dst;
        QDate from;
        int days;
        std::vector<std::string> expected;
    } cases[] = {
        {"the example entry: every month, Monday and Friday, 07:30, on", {{0x78, 0x07, 0x44, 0x8D, 0x2A}}, delft(),
            amsterdam, {2014, 6, 16}, 7, {"2014-06-16T07:30 S #0 17", "2014-06-20T07:30 S #0 17"}},
        // June sunset record 0x14 0x35 0x2D 0x15 0x05 0x04: 21:05 on the 16th,
        // 4 s a day later. The 16th: 21:05 - 10 = 20:55; the 20th: 21:05:16,
        // still minute 21:05, so again 20:55; both one hour on in summer time.
        {"the same 10 minutes before sunset", {{0x29, 0x03, 0x44, 0x8D, 0x2A}}, delft(), amsterdam, {2014, 6, 16}, 7,
            {"2014-06-16T21:55 S #0 17", "2014-06-20T21:55 S #0 17"}},
        {"29 February in a year that is not a leap year", {at(12, 0, 2, 29)}, delft(), amsterdam, {2014, 1, 1}, 365,
            {}},
        {"29 February in a leap year", {at(12, 0, 2, 29)}, delft(), amsterdam, {2016, 2, 1}, 60,
            {"2016-02-29T12:00 W #0 17"}},
        {"the 29th of every month skips February", {at(12, 0, everyMonth, 29)}, delft(), amsterdam, {2014, 1, 28}, 62,
            {"2014-01-29T12:00 W #0 17", "2014-03-29T12:00 W #0 17"}},
        {"the 31st of every month skips April", {at(12, 0, everyMonth, 31)}, delft(), amsterdam, {2014, 4, 1}, 61,
            {"2014-05-31T12:00 S #0 17"}},
        {"31 April never comes", {at(12, 0, 4, 31)}, delft(), amsterdam, {2014, 1, 1}, 365, {}},
        // 2014-06-16 is a Monday. Sunday and Saturday are bits 0 and 6 (193);
        // Tuesday and Thursday bits 2 and 4 (148).
        {"weekday sets", {at(8, 0, everyMonth, 193), at(9, 0, everyMonth, 148), at(10, 0, 6, everyDay, 0)}, delft(),
            amsterdam, {2014, 6, 16}, 7,
            {"2014-06-16T10:00 S #2 0", "2014-06-17T09:00 S #1 17", "2014-06-17T10:00 S #2 0",
                "2014-06-18T10:00 S #2 0", "2014-06-19T09:00 S #1 17", "2014-06-19T10:00 S #2 0",
                "2014-06-20T10:00 S #2 0", "2014-06-21T08:00 S #0 17", "2014-06-21T10:00 S #2 0",
                "2014-06-22T08:00 S #0 17", "2014-06-22T10:00 S #2 0"}},
        {"no month or no day names no firing", {at(8, 0, 13, everyDay), at(8, 0, everyMonth, 0), at(8, 0, 1, 128)},
            delft(), amsterdam, {2014, 1, 1}, 365, {}},
        // 30 March 2014: the clock goes from 01:59 to 03:00.
        {"spring: the hour that does not exist", {at(2, 30), at(1, 59), at(3, 0)}, delft(), amsterdam, {2014, 3, 29}, 3,
            {"2014-03-29T01:59 W #1 17", "2014-03-29T02:30 W #0 17", "2014-03-29T03:00 W #2 17",
                "2014-03-30T01:59 W #1 17", "2014-03-30T03:00 S #2 17", "2014-03-31T01:59 S #1 17",
                "2014-03-31T02:30 S #0 17", "2014-03-31T03:00 S #2 17"}},
        // 26 October 2014: at 03:00 the clock goes back to 02:00.
        {"autumn: the hour that comes twice", {at(2, 30), at(1, 30), at(3, 0), at(2, 0)}, delft(), amsterdam,
            {2014, 10, 26}, 1,
            {"2014-10-26T01:30 S #1 17", "2014-10-26T02:00 S #3 17", "2014-10-26T02:30 S #0 17",
                "2014-10-26T02:00 W #3 17", "2014-10-26T02:30 W #0 17", "2014-10-26T03:00 W #2 17"}},
        // March sunrise record 0x87 0x1D 0x88 0x86 0x37 0x8B: 06:55 on the
        // 16th, 131 s a day earlier: the 29th 06:55 - 13 * 131 s = 06:26:37,
        // the 30th 06:24:26. Sunset 0x12 0x16 0x69 0x12 0x31 0x63: 18:49 on
        // the 16th, 95 s a day later: 19:09:35 and 19:11:10. On the 30th both
        // come after the change, one hour on.
        {"sun entries on the spring change day",
            {sunEntry(SunCode::atOrAfterSunrise, 0), sunEntry(SunCode::atOrAfterSunset, 0)}, delft(), amsterdam,
            {2014, 3, 29}, 2,
            {"2014-03-29T06:26 W #0 17", "2014-03-29T19:09 W #1 17", "2014-03-30T07:24 S #0 17",
                "2014-03-30T20:11 S #1 17"}},
        // October sunrise 0x06 0x2B 0x66 0x07 0x09 0x67: 07:09 on the 16th,
        // 99 s a day later: 07:23:51 and 07:25:30. Sunset 0x92 0x15 0x88 0x91
        // 0x2F 0x75: 17:47, 113 s a day earlier: 17:30:03 and 17:28:10.
        {"sun entries on the autumn change day",
            {sunEntry(SunCode::atOrAfterSunrise, 0), sunEntry(SunCode::atOrAfterSunset, 0)}, delft(), amsterdam,
            {2014, 10, 25}, 2,
            {"2014-10-25T08:23 S #0 17", "2014-10-25T18:30 S #1 17", "2014-10-26T07:25 W #0 17",
                "2014-10-26T17:28 W #1 17"}},
        // January sunrise 0x88 0x33 0x1E: 08:51 on the 1st, 30 s a day
        // earlier: the 10th 08:46:30, less 15 minutes. Sunset 0x10 0x2A 0x4F:
        // 16:42, 75 s a day later: 16:53:15, plus 20 minutes.
        {"before subtracts, after adds",
            {sunEntry(SunCode::beforeSunrise, 15, 1, 10), sunEntry(SunCode::atOrAfterSunset, 20, 1, 10)}, delft(),
            amsterdam, {2014, 1, 1}, 31, {"2014-01-10T08:31 W #0 17", "2014-01-10T17:13 W #1 17"}},
        // June sunrise 0x84 0x1D 0x1A 0x04 0x16 0x13: 04:22 on the 16th, 19 s
        // a day later: the 21st 04:23:35. Sunset: 21:05:20.
        {"the location example on 21 June",
            {sunEntry(SunCode::atOrAfterSunrise, 0), sunEntry(SunCode::atOrAfterSunset, 0)}, delft(), amsterdam,
            {2014, 6, 21}, 1, {"2014-06-21T05:23 S #0 17", "2014-06-21T22:05 S #1 17"}},
        {"a random entry at 23:30 ends in the next day", {at(23, 30, everyMonth, everyDay, 0, true)}, delft(),
            amsterdam, {2014, 6, 16}, 2,
            {"2014-06-16T23:30..2014-06-17T00:30 S #0 0", "2014-06-17T23:30..2014-06-18T00:30 S #0 0"}},
        {"a random hour across the spring change", {at(1, 30, 3, 30, on, true)}, delft(), amsterdam, {2014, 3, 30}, 1,
            {"2014-03-30T01:30..2014-03-30T03:30 W #0 17"}},
        // Longyearbyen, June sunrise and sunset records alike: 0x97 0x3A 0x71
        // (23:58 on the 1st, 109 s a day earlier) and 0x00 0x01 0x0B (00:01
        // on the 16th, 11 s a day later). The 10th: 23:58 - 9 * 109 s =
        // 23:41:39, an hour on is 00:41 of the same day; the 21st: 00:01:55.
        // December 0x0B 0x38 0x19: 11:56 on the 16th, 25 s a day later; the
        // 21st 11:58:05. The table has no "not today": the device switches at
        // the time it holds, the turn of the sun.
        {"a location without sunrise or sunset",
            {sunEntry(SunCode::atOrAfterSunrise, 0, 6, 10), sunEntry(SunCode::atOrAfterSunset, 0, 6, 21),
                sunEntry(SunCode::atOrAfterSunrise, 0, 12, 21), sunEntry(SunCode::atOrAfterSunset, 0, 12, 21)},
            polar(), amsterdam, {2014, 1, 1}, 365,
            {"2014-06-10T00:41 S #0 17", "2014-06-21T01:01 S #1 17", "2014-12-21T11:58 W #2 17",
                "2014-12-21T11:58 W #3 17"}},
        {"summer time south of the equator", {at(12, 0, 1, 15), at(12, 0, 6, 15)}, delft(), sydney, {2014, 1, 1}, 365,
            {"2014-01-15T12:00 S #0 17", "2014-06-15T12:00 W #1 17"}},
        {"no summer-time rules", {at(12, 0, 7, 1)}, delft(), DstRules {}, {2014, 1, 1}, 365,
            {"2014-07-01T12:00 W #0 17"}},
        {"an empty program", {}, delft(), amsterdam, {2014, 1, 1}, 365, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(agenda(tableOf(c.entries), c.sun, c.dst, c.from, c.days), c.expected);
    }
}

TEST(Agenda, TheCasesWriteEntriesAsTheTableBuilderDoes)
{
    // Every month, Monday and Friday, 07:30, on, code 0x2A.
    EXPECT_EQ(at(7, 30, everyMonth, 128 + 2 + 32), (Entry {0x78, 0x07, 0x44, 0x8D, 0x2A}));
    // At 10 minutes before sunset.
    EXPECT_EQ(
        encode(true, SunCode::beforeSunset, 10, everyMonth, 128 + 2 + 32, on), (Entry {0x29, 0x03, 0x44, 0x8D, 0x2A}));
}

TEST(Agenda, SunTimesFromTheTableStayNearTheSunItself)
{
    // The table keeps two points a month; the sun itself on 21 June 2014 in
    // Delft: sunrise 04:22, sunset 21:07 standard time.
    const double latitude = 52 + 1 / 60.0, longitude = 4 + 20 / 60.0;
    const auto minutes = [](QTime t) { return t.hour() * 60 + t.minute(); };
    const int sunrise = minutes(tsunrise::GetSunRiseSet(latitude, longitude, 1, tsunrise::sunRise, 2014, 6, 21));
    const int sunset = minutes(tsunrise::GetSunRiseSet(latitude, longitude, 1, tsunrise::sunSet, 2014, 6, 21));
    EXPECT_EQ(sunrise, 4 * 60 + 22);
    EXPECT_EQ(sunset, 21 * 60 + 7);
    const QDate day(2014, 6, 21);
    EXPECT_LE(std::abs(sunSeconds(delft(), false, day) / 60 - sunrise), 2);
    EXPECT_LE(std::abs(sunSeconds(delft(), true, day) / 60 - sunset), 2);
}

TEST(Agenda, AWakeUpLateInTheEveningStopsAtMidnight)
{
    TestFolder folder;
    TLoadSave store(folder.path());
    store.Ruimtes[0].Apparaten[0].Code = 9;
    auto wakeUp = std::make_shared<ProgAktie>(1.0);
    wakeUp->Ruimte = 0;
    wakeUp->Apparaat = 0;
    wakeUp->Maand = 13;
    wakeUp->DagDatum = everyDay;
    wakeUp->Uur = 23;
    wakeUp->Minuut = 50;
    wakeUp->setWakeUpInterval(2);
    store.GlobalAktieListObject->addToMain(wakeUp);
    TCommunicatie communicatie(store);
    communicatie.ProgtoTable();
    // The ramp's levels 1, 2, 3, 4, 5 two minutes apart; the steps that
    // would pass midnight are not in the table.
    EXPECT_EQ(agenda(communicatie.ProgTable, delft(), amsterdam, {2014, 6, 16}, 1),
        (std::vector<std::string> {"2014-06-16T23:50 S #0 1", "2014-06-16T23:52 S #1 2", "2014-06-16T23:54 S #2 3",
            "2014-06-16T23:56 S #3 4", "2014-06-16T23:58 S #4 5"}));
    EXPECT_EQ(communicatie.EntryAktie, (std::vector<int> {0, 0, 0, 0, 0}));
}

TEST(Agenda, AFullTableWithoutItsMarkerHoldsThreeHundredEntries)
{
    ProgTableBytes table {};
    for (std::size_t i = 0; i < 300; ++i) {
        const Entry e = at(static_cast<int>(i / 60 % 24), static_cast<int>(i % 60), 7, 1);
        std::copy(e.begin(), e.end(), table.begin() + 5 * i);
    }
    table[1500] = 0; // the byte after the last entry, as a table read gives it
    EXPECT_EQ(progEntries(table).size(), 300u);
    EXPECT_EQ(agenda(table, delft(), amsterdam, {2014, 7, 1}, 1).size(), 300u);
}

} // namespace
