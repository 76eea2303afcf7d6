/*
 * Shared checks and sends for switching one appliance and running one scene, each returning an
 * ActionResult instead of showing anything. Both check the index, then connectionState, then send
 * one report.
 */
#include "ApplianceActions.h"

#include "Communicatie.h"
#include "HidCtrl.h"
#include "LoadSave.h"
#include "MyDevFunctions.h"
#include "Switching.h"

namespace {

bool isSlot(int index)
{
    // Valid slots are 0..15; the assert below ties this to all three table sizes.
    return index >= 0 && index < 16;
}

static_assert(nrofRuimtes == 16 && nrofApparaten == 16 && nrofScenes == 16);

} // namespace

std::uint8_t switchValueFor(const Apparaat& apparaat, SwitchCommand command)
{
    switch (command.kind) {
    case SwitchCommand::Kind::Off: return SwitchValue::off(apparaat.OudModel);
    case SwitchCommand::Kind::Dim: return SwitchValue::dim(command.dimLevel);
    case SwitchCommand::Kind::On:
    // A wake-up has no command of its own and falls through to On.
    case SwitchCommand::Kind::WakeUp: break;
    }
    return SwitchValue::on(apparaat.OudModel);
}

ActionResult connectionState()
{
    if (ZolvoConnected)
        return ActionResult::Sent;
    // The presence check holds an outdated Zolvo without connecting it.
    if (deviceHeld())
        return ActionResult::OutdatedFirmware;
    // Not held at all: a recorded open failure means a Zolvo was seen but could not be opened.
    return zolvoOpenFailure() ? ActionResult::CannotOpen : ActionResult::NotConnected;
}

ActionResult switchAppliance(const TLoadSave& store, int room, int app, SwitchCommand command)
{
    if (!isSlot(room) || !isSlot(app))
        return ActionResult::BadIndex;
    if (const ActionResult state = connectionState(); state != ActionResult::Sent)
        return state;
    // Copied out under the read lock so the send below holds no lock.
    const Apparaat apparaat = store.read([&](const TLoadSave& s) { return s.Ruimtes[room].Apparaten[app]; });
    // Code -1 marks an appliance that has not been given a code.
    if (apparaat.Code == -1)
        return ActionResult::NoCode;
    SwitchAppliance(apparaat.Code, switchValueFor(apparaat, command));
    return ActionResult::Sent;
}

ActionResult runScene(TLoadSave& store, int scene, SceneTable table)
{
    if (!isSlot(scene))
        return ActionResult::BadIndex;
    if (const ActionResult state = connectionState(); state != ActionResult::Sent)
        return state;
    if (table == SceneTable::UpToDateFirst)
        TCommunicatie(store).SendScenes();
    ExecuteScene(scene);
    return ActionResult::Sent;
}
