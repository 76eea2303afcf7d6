// The stand-in Zolvo runs its timer program: its clock, what it carries out
// as it enters each minute, and a week of a full program against the agenda.
#include "AgendaSource.h"
#include "Communicatie.h"
#include "FullProgram.h"
#include "StandInZolvo.h"
#include "TableTransfer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using namespace std::chrono_literals;
using Instant = std::chrono::steady_clock::time_point;

constexpr DstRules amsterdam {10, 1, 25, 3, 3, 1, 25, 2};

// A real time that moves only when the test moves it.
std::shared_ptr<Instant> freezeRealTime(VirtualZolvo& device)
{
    // The instant is shared between the test and the device's clock callback, so writing through
    // the returned pointer moves the device's real time. It starts at a fixed offset, 1000 hours
    // past the clock's epoch.
    auto now = std::make_shared<Instant>(Instant {} + 1000h);
    device.setRealTime([now] { return *now; });
    return now;
}

// Hands each upload report straight to the device's handler, with no link in between.
void write(VirtualZolvo& device, std::uint8_t code, const std::uint8_t* table, std::size_t size)
{
    for (const Report& report : tableUploadReports(code, table, size))
        device.handle(report);
}

void setClock(VirtualZolvo& device, int year, int month, int day, int hour, int minute, int second, bool summer)
{
    const QDate date(year, month, day);
    // The year goes as its offset from 2000 in one byte. The weekday byte maps Qt's
    // Monday=1..Sunday=7 to Sunday=1..Saturday=7, so 2014-06-16, a Monday, sends 2. The last byte
    // flags summer time.
    device.handle(makeCommand(Cmd::SetClock,
        {static_cast<std::uint8_t>(year - 2000), static_cast<std::uint8_t>(month), static_cast<std::uint8_t>(day),
            static_cast<std::uint8_t>(hour), static_cast<std::uint8_t>(minute), static_cast<std::uint8_t>(second),
            static_cast<std::uint8_t>(date.dayOfWeek() % 7 + 1), static_cast<std::uint8_t>(summer ? 1 : 0)}));
}

std::string shown(const VirtualZolvo& device)
{
    const VirtualZolvo::DeviceClock c = device.clock();
    return QString::asprintf(
        "%04d-%02d-%02d %02d:%02d:%02d %s", c.year, c.month, c.day, c.hour, c.minute, c.second, c.dst ? "S" : "W")
        .toStdString();
}

std::vector<std::string> timerTrace(const VirtualZolvo& device)
{
    std::vector<std::string> lines;
    // rfind at position 0 tests for the "* " prefix, which marks timer actions; other trace lines
    // are dropped.
    for (const std::string& line : device.trace())
        if (line.rfind("* ", 0) == 0)
            lines.push_back(line);
    return lines;
}

TEST(StandInClock, RunsFromSetClockWithTheRealTimeAndMovesOnByHand)
{
    VirtualZolvo device(builtInFlash());
    const auto real = freezeRealTime(device);
    EXPECT_EQ(shown(device), "0000-00-00 00:00:00 W") << "not set yet";
    device.handle(makeCommand(Cmd::WriteDstRules, {10, 1, 25, 3, 3, 1, 25, 2}));
    // From 01:59:30 S, 90 s of real time gives 02:01:00 S. One more hour passes 03:00 S, where the
    // clock goes back to 02:00, ending at 02:01:00 W.
    setClock(device, 2014, 10, 26, 1, 59, 30, true);
    *real += 90s;
    EXPECT_EQ(shown(device), "2014-10-26 02:01:00 S");
    std::string error;
    ASSERT_TRUE(device.advance(1h, error)) << error;
    EXPECT_EQ(shown(device), "2014-10-26 02:01:00 W") << "summer time ended at 03:00";

    // 02:30 on the spring change day falls in the skipped hour, so the call fails. On the autumn
    // day the same time exists twice, and the summer reading is taken.
    EXPECT_FALSE(device.setClock({2014, 3, 30}, {2, 30}, error)) << "that hour does not exist";
    EXPECT_NE(error.find("summer time"), std::string::npos) << error;
    ASSERT_TRUE(device.setClock({2014, 10, 26}, {2, 30}, error)) << error;
    EXPECT_EQ(shown(device), "2014-10-26 02:30:00 S") << "the first of the two";
    // An advance of 401 days is refused.
    EXPECT_FALSE(device.advance(401 * 24h, error));
}

TEST(StandInTimer, CarriesOutWhatIsDueAsItsClockEntersTheMinute)
{
    VirtualZolvo device(builtInFlash());
    freezeRealTime(device);
    // 07:30 on (code 0x2A); scene 1 at 07:30; random from 08:00, off (0x2B);
    // every day of every month.
    const std::uint8_t prog[] = {
        0x78, 0x07, 0xFE, 0x8D, 0x2A, 0x7A, 0x07, 0xFE, 0x91, 0x01, 0x00, 0x08, 0xFE, 0x07, 0x2B, 0xF0};
    std::uint8_t scenes[64] = {};
    scenes[32] = 0x05; // scene 1: code 5 on, current receiver; code 9 off, code wheels
    scenes[33] = 0xA3;
    scenes[34] = 0x09;
    scenes[35] = 0x80;
    write(device, Cmd::WriteProgTable, prog, sizeof prog);
    write(device, Cmd::WriteSceneTable, scenes, sizeof scenes);
    device.handle(makeCommand(Cmd::WriteDstRules, {10, 1, 25, 3, 3, 1, 25, 2}));
    setClock(device, 2014, 6, 16, 7, 29, 30, true);
    device.clearTrace();

    std::string error;
    // From 07:29:30, 29 s stays in minute 07:29. The next second enters 07:30 and carries out
    // entry 0 and the scene of entry 1, which switches two codes.
    ASSERT_TRUE(device.advance(29s, error));
    EXPECT_TRUE(device.firings().empty());
    ASSERT_TRUE(device.advance(1s, error));
    EXPECT_EQ(timerTrace(device),
        (std::vector<std::string> {"* 2014-06-16T07:30 entry 0 switch 2a 23", "* 2014-06-16T07:30 entry 1 switch 05 23",
            "* 2014-06-16T07:30 entry 1 switch 09 00"}));

    // Starting from 16 June 07:30, a week reaches 23 June 07:30. That gives 8 days of the two
    // 07:30 entries (16 firings) and 7 random hours (16 to 22 June; the 23rd's hour has not
    // begun), 23 in all.
    ASSERT_TRUE(device.advance(7 * 24h, error));
    int randoms = 0;
    for (const VirtualZolvo::Firing& f : device.firings()) {
        if (f.entry != 2)
            continue;
        ++randoms;
        // A random firing lands somewhere in its hour from 08:00, and its until is the end of that
        // hour, 09:00, on the same date.
        ASSERT_TRUE(f.until);
        EXPECT_EQ(f.until->minute, 9 * 60);
        EXPECT_EQ(f.until->date, f.at.date);
        EXPECT_GE(f.at.minute, 8 * 60);
        EXPECT_LT(f.at.minute, 9 * 60);
    }
    EXPECT_EQ(randoms, 7) << "one in each hour from 08:00, 16 to 22 June";
    EXPECT_EQ(device.firings().size(), 2u * 8 + 7);

    // The JSON array mirrors firings() in order, one object per firing, so its size is the same
    // 23.
    const QJsonArray json = QJsonDocument::fromJson(QByteArray::fromStdString(device.firingsJson())).array();
    ASSERT_EQ(json.size(), 23);
    EXPECT_EQ(json[0]["time"].toString(), "2014-06-16T07:30");
    EXPECT_EQ(json[0]["code"].toInt(), 0x2A);
    EXPECT_EQ(json[0]["OnOffDim"].toInt(), 17);
    EXPECT_TRUE(json[0]["summerTime"].toBool());
    EXPECT_FALSE(json[0].toObject().contains("until"));
    EXPECT_EQ(json[1]["Ruimte"].toInt(), 18) << "scene 1";
    EXPECT_EQ(json[1]["Apparaat"].toInt(), 0);
    EXPECT_EQ(json[1]["switches"].toArray(), (QJsonArray {QJsonArray {5, 0x23}, QJsonArray {9, 0}}));
    const auto random =
        std::find_if(json.begin(), json.end(), [](const QJsonValue& v) { return v["entry"].toInt() == 2; });
    ASSERT_NE(random, json.end());
    EXPECT_EQ(random->toObject()["until"].toString(), "2014-06-16T09:00");

    // Clearing the trace also empties the recorded firings.
    device.clearTrace();
    EXPECT_TRUE(device.firings().empty());
}

TEST(StandInTimer, Durations)
{
    // Units must come in the order d, h, m, s: 1d2h3m4s is 86400 + 7200 + 180 + 4 = 93784 s.
    EXPECT_EQ(parseDuration("7d"), std::chrono::seconds(7 * 86400));
    EXPECT_EQ(parseDuration("1h30m"), std::chrono::seconds(5400));
    EXPECT_EQ(parseDuration("1d2h3m4s"), std::chrono::seconds(93784));
    EXPECT_EQ(parseDuration("45s"), std::chrono::seconds(45));
    // Rejected: empty text, a number without a unit, a unit without a number, units out of order,
    // a sign, trailing space, and a value too large.
    for (const char* bad : {"", "7", "h", "1m1h", "-1d", "1d ", "99999999999d"})
        EXPECT_FALSE(parseDuration(bad)) << bad;
}

class StandInWeek : public StandInZolvoTest { };

// The weeks that end with the nights summer time begins and ends.
TEST_F(StandInWeek, PlaysAFullProgramAsTheAgendaSaysEntryForEntry)
{
    fillFullProgram(*store);
    store->SaveCfg();
    connectLink();
    ASSERT_TRUE(ZolvoConnected);
    TCommunicatie communicatie(*store);
    communicatie.SendScenes();
    communicatie.SendSun();
    communicatie.SendProg();
    // The agenda of the saved configuration, as `zolvoctl agenda` reads it.
    TLoadSave saved(folder.path());
    // The tables are rebuilt from a fresh load of the saved folder, so the agenda is checked
    // against the configuration as stored. The program bytes must match what SendProg sent: 300
    // entries, 100 of them sun entries.
    const ConfiguredTables configured = configuredTables(saved);
    ASSERT_EQ(configured.tables.prog, communicatie.ProgTable);
    const std::vector<ProgEntry> entries = progEntries(configured.tables.prog);
    ASSERT_EQ(entries.size(), 300u);
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [](const ProgEntry& e) { return e.sun; }), 100);
    EXPECT_EQ(configured.tables.dst, amsterdam);

    freezeRealTime(device);
    const DeviceSummerTime summerTime(amsterdam);
    auto describe = [](const WallTime& start, const std::optional<WallTime>& until, int entry, int onOffDim) {
        return start.isoText().toStdString() + (until ? ".." + until->isoText().toStdString() : "") +
            (start.summer ? " S #" : " W #") + std::to_string(entry) + " " + std::to_string(onOffDim);
    };
    // 00:00 of a date taken in the summer reading when it exists there, otherwise in winter time.
    // momentOf gives nothing for a reading in which that wall time does not occur.
    auto midnight = [&summerTime](QDate date) {
        const std::optional<StandardMinute> summer = summerTime.momentOf(date, 0, true);
        return summer ? *summer : *summerTime.momentOf(date, 0, false);
    };
    for (const QDate monday : {QDate(2026, 3, 23), QDate(2026, 10, 19)}) {
        SCOPED_TRACE(monday.toString(Qt::ISODate).toStdString());
        std::string error;
        // The clock starts 30 s before the Monday. The extra 3 hours cover the repeated autumn
        // hour and let the last random hour of the week close.
        ASSERT_TRUE(device.setClock(monday.addDays(-1), {23, 59, 30}, error)) << error;
        device.clearTrace();
        // A week, the repeated hour, and the last random hour.
        ASSERT_TRUE(device.advance(7 * 24h + 3h, error)) << error;

        const StandardMinute weekStart = midnight(monday);
        const StandardMinute weekEnd = midnight(monday.addDays(7));
        std::vector<std::string> played;
        std::size_t switches = 0;
        for (const VirtualZolvo::Firing& f : device.firings()) {
            switches += f.switches.size();
            // A random firing belongs to the hour before its until, so its start is until minus 60
            // and it must fire within that hour. Any other firing is its own start and passes
            // trivially.
            const StandardMinute start = f.until ? f.until->moment - 60 : f.at.moment;
            EXPECT_GE(f.at.moment, start);
            EXPECT_LT(f.at.moment, start + 60);
            // Only firings that start within Monday 00:00 to the next Monday 00:00 are compared,
            // which drops those from the extra hours.
            if (start >= weekStart && start < weekEnd)
                played.push_back(describe(summerTime.wallTime(start), f.until, f.entry, f.value.onOffDim));
        }
        std::vector<std::string> expected;
        for (const AgendaFiring& f : agendaOf(configured.tables, monday, 7))
            expected.push_back(describe(f.at, f.until, f.entry, f.value.onOffDim));
        // Both lists are sorted because the device and the agenda need not list firings of one
        // minute in the same order.
        std::sort(played.begin(), played.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_GT(expected.size(), 500u);
        EXPECT_EQ(played, expected);
        EXPECT_EQ(timerTrace(device).size(), switches) << "a trace line for every switch sent";
    }
}

} // namespace
