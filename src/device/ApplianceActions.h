#pragma once

#include "Records.h"

#include <cstdint>

class TLoadSave;

// Switching an appliance and running a scene, the same for the rooms screen,
// the web service and zolvoctl; each turns the result into its own words.

enum class ActionResult {
    Sent, // the report went out (whether the Zolvo acted on it is not known)
    BadIndex, // a room, appliance or scene outside 0..15
    NotConnected, // no Zolvo is held
    CannotOpen, // a Zolvo is plugged in but would not open; zolvoOpenFailure() says why
    OutdatedFirmware, // a Zolvo is held but runs other firmware (or is being updated)
    NoCode, // the appliance has no code yet
};

// What an appliance is switched to.
struct SwitchCommand {
    enum class Kind { On, Off, Dim, WakeUp };
    Kind kind = Kind::On;
    int dimLevel = 0; // for Dim: the level as given (1..16 from the screens)

    static SwitchCommand on() { return {Kind::On, 0}; }
    static SwitchCommand off() { return {Kind::Off, 0}; }
    static SwitchCommand dim(int level) { return {Kind::Dim, level}; }
    // The Zolvo has no wake-up command: a remote app's wake-up switches on.
    static SwitchCommand wakeUp() { return {Kind::WakeUp, 0}; }
};

// The Switch value of `command` for the receiver model of `apparaat`.
std::uint8_t switchValueFor(const Apparaat& apparaat, SwitchCommand command);

// Checks the indices, the connection and the appliance's code, in that
// order, then sends one Switch report with the appliance's code. The
// appliance is read from `store` under its read lock.
ActionResult switchAppliance(const TLoadSave& store, int room, int app, SwitchCommand command);

// Whether the scene table is brought up to date before the scene runs.
enum class SceneTable { AsHeld, UpToDateFirst };

// Checks the index and the connection, uploads the scene table when asked
// to and it differs, then sends ExecuteScene.
ActionResult runScene(TLoadSave& store, int scene, SceneTable table);

// Whether a Zolvo is there to take commands: NotConnected, CannotOpen,
// OutdatedFirmware or Sent.
ActionResult connectionState();
