#pragma once

// The rules of the command dialog, apart from its widgets.

// The device's program table holds this many entries; a wake-up takes 10
// entries where any other action takes 1.
inline constexpr int progTableEntries = 300;
inline constexpr int extraWakeUpEntries = 9;

// The wake-up buttons: only for a dimmer, and only when making the action
// a wake-up still fits the table, unless it already is one (then only its
// length changes). `entriesInUse` counts the action itself.
bool wakeUpEnabled(bool hasDimmer, int entriesInUse, int wakeUpInterval);

// The dim level shown for an OnOffDim: the level itself, or 8 when it is no level.
int shownDimLevel(int onOffDim);
// One level up or down, staying within 1..16.
int dimLevelUp(int level);
int dimLevelDown(int level);

// The buttons of the dialog that stand for a command.
enum class CommandButton { None, Off, Dimmer, DimUp, DimDown, On, WakeUp10, WakeUp20, WakeUp30 };

// The button drawn selected for an OnOffDim (None for "not chosen"); never DimUp or DimDown.
CommandButton selectedCommandButton(int onOffDim);

// The command being chosen: what a button press makes of it.
struct CommandChoice {
    int OnOffDim = 18;
    int WakeUpInterval = 0;

    // `dimLevel`: the level shown before the press. The dim buttons leave
    // the new level in OnOffDim; "+" and "-" also end a wake-up, the dim
    // level button leaves WakeUpInterval as it is (OnOffDim decides).
    void press(CommandButton button, int dimLevel);
};
