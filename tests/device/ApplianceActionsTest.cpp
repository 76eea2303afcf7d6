// Switching an appliance and running a scene as every front end does it:
// what the action says happened, and the reports that reach the stand-in.
#include "ApplianceActions.h"
#include "StandInZolvo.h"

#include <algorithm>
#include <optional>

namespace {

using ApplianceActions = StandInZolvoTest;

// Builds the one report the device is expected to receive for a switch, with the appliance code
// and the value it was sent as its first two payload bytes.
Report switchReport(int code, int value)
{
    return makeCommand(0x5A, {static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(value), 0x05});
}

// One row of the switch table: the action's result and, when something goes out, the single report
// that must reach the device; rows without a report check only the result.
struct SwitchCase {
    const char* name;
    int room;
    int app;
    SwitchCommand command;
    ActionResult result;
    std::optional<Report> report;
};

TEST_F(ApplianceActions, SwitchingSendsTheValueOfTheReceiverModelOrSaysWhyNot)
{
    store->write([](TLoadSave& s) {
        s.Ruimtes[2].Apparaten[3].Code = 0x2A;
        s.Ruimtes[2].Apparaten[4].Code = 0x15;
        s.Ruimtes[2].Apparaten[4].OudModel = true;
    });
    // The expected values follow the receiver model. Appliance 3 has the current model and gets
    // odd values: on 0x23, off 0x01, dim n as 2*n+1 (16 gives 33). Appliance 4 has code wheels
    // (OudModel) and gets even values: on 0x22, off 0x00. A dim of 300 is not clamped: 601 & 0xFF
    // = 0x59.
    const SwitchCase cases[] = {
        {"on", 2, 3, SwitchCommand::on(), ActionResult::Sent, switchReport(0x2A, 0x23)},
        {"on, code wheels", 2, 4, SwitchCommand::on(), ActionResult::Sent, switchReport(0x15, 0x22)},
        {"off", 2, 3, SwitchCommand::off(), ActionResult::Sent, switchReport(0x2A, 0x01)},
        {"off, code wheels", 2, 4, SwitchCommand::off(), ActionResult::Sent, switchReport(0x15, 0x00)},
        {"dim 16", 2, 3, SwitchCommand::dim(16), ActionResult::Sent, switchReport(0x2A, 33)},
        {"dim beyond 16, from a remote app", 2, 3, SwitchCommand::dim(300), ActionResult::Sent,
            switchReport(0x2A, (2 * 300 + 1) & 0xFF)},
        {"wake-up switches on", 2, 4, SwitchCommand::wakeUp(), ActionResult::Sent, switchReport(0x15, 0x22)},
        {"no code", 2, 5, SwitchCommand::on(), ActionResult::NoCode, std::nullopt},
        {"room 16", 16, 0, SwitchCommand::on(), ActionResult::BadIndex, std::nullopt},
        {"appliance -1", 0, -1, SwitchCommand::off(), ActionResult::BadIndex, std::nullopt},
    };
    connectLink();
    ASSERT_TRUE(ZolvoConnected);
    for (const SwitchCase& c : cases) {
        // The trace is cleared per row, so written() holds only that row's report and one row
        // cannot satisfy the next.
        device.clearTrace();
        EXPECT_EQ(switchAppliance(*store, c.room, c.app, c.command), c.result) << c.name;
        if (c.report) {
            ASSERT_TRUE(waitForTrace(1)) << c.name;
            EXPECT_EQ(written(), std::vector<Report> {*c.report}) << c.name;
        }
    }

    // With the new identity, the link holds the device but the connected flag stays false. Both
    // actions must then refuse with OutdatedFirmware, and after unplugging they must refuse with
    // NotConnected.
    device.clearTrace();
    device.setIdentity(0x0207, 0x0802);
    ZolvoConnected = false;
    connectLink();
    ASSERT_TRUE(deviceHeld());
    ASSERT_FALSE(ZolvoConnected);
    EXPECT_EQ(switchAppliance(*store, 2, 3, SwitchCommand::on()), ActionResult::OutdatedFirmware);
    EXPECT_EQ(runScene(*store, 1, SceneTable::AsHeld), ActionResult::OutdatedFirmware);
    device.unplug();
    ASSERT_TRUE(processEventsUntil([] { return !deviceHeld(); }));
    EXPECT_EQ(switchAppliance(*store, 2, 3, SwitchCommand::on()), ActionResult::NotConnected);
    EXPECT_EQ(runScene(*store, 1, SceneTable::AsHeld), ActionResult::NotConnected);
    // The predicate never holds, so this always runs events for the full 50 before the empty trace
    // is checked.
    processEventsUntil([] { return false; }, 50); // time for a stray report to arrive
    EXPECT_TRUE(written().empty()) << "nothing reaches a Zolvo that is outdated or gone";
}

TEST_F(ApplianceActions, ARunSceneBringsTheSceneTableUpToDateWhenAsked)
{
    connectLink();
    device.clearTrace();
    // With AsHeld, the scene table is not sent first, so the only traffic is the single "S"
    // command carrying the scene number. Scene 16 is rejected as out of range.
    EXPECT_EQ(runScene(*store, 7, SceneTable::AsHeld), ActionResult::Sent);
    ASSERT_TRUE(waitForTrace(1));
    EXPECT_EQ(commands(), std::vector<std::string> {"> S"});
    EXPECT_EQ(written().back(), makeCommand(0x53, {7}));
    EXPECT_EQ(runScene(*store, 16, SceneTable::AsHeld), ActionResult::BadIndex);

    store->write([](TLoadSave& s) {
        s.Ruimtes[0].Apparaten[0].Code = 0x31;
        s.Scenes[2].Akties[0] = {0, 0, 17};
    });
    device.clearTrace();
    // UpToDateFirst sends the changed scene table (a "C" command somewhere in the traffic) before
    // the run, so the "S" command must come last.
    EXPECT_EQ(runScene(*store, 2, SceneTable::UpToDateFirst), ActionResult::Sent);
    const std::vector<std::string> traffic = commands();
    ASSERT_FALSE(traffic.empty());
    EXPECT_EQ(traffic.back(), "> S") << "the scene runs after the table went up";
    EXPECT_NE(std::find(traffic.begin(), traffic.end(), "> C"), traffic.end()) << "the changed table was written";
}

} // namespace
