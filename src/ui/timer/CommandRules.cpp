/*
 * Maps `OnOffDim` values to the buttons the command dialog draws, and button presses back to
 * `OnOffDim` and `WakeUpInterval`. The ranges are 0 for off, 1..16 for dim levels, `ProgAktie::on`
 * for on, and 19..21 for wake-ups of 10, 20 and 30 minutes. `press` builds a wake-up as
 * `ProgAktie::notChosen + WakeUpInterval`, so it and `selectedCommandButton` agree only while that
 * sum for interval 1 equals `firstWakeUp`.
 */
#include "CommandRules.h"

#include "ProgAktie.h"

#include <algorithm>

namespace {
constexpr int lowestDimLevel = 1;
constexpr int highestDimLevel = 16;
constexpr int defaultDimLevel = 8;
constexpr int firstWakeUp = 19; // OnOffDim of a wake-up over 10 minutes
} // namespace

bool wakeUpEnabled(bool hasDimmer, int entriesInUse, int wakeUpInterval)
{
    if (!hasDimmer)
        return false;
    // For example, 291 entries in use plus 9 extra is 300 and fits, while 292 plus 9 is 301 and
    // disables the buttons unless the action is already a wake-up.
    return wakeUpInterval != 0 || entriesInUse + extraWakeUpEntries <= progTableEntries;
}

int shownDimLevel(int onOffDim)
{
    return onOffDim >= lowestDimLevel && onOffDim <= highestDimLevel ? onOffDim : defaultDimLevel;
}

int dimLevelUp(int level)
{
    // The clamp also pulls an out-of-range input back into the range: 0 becomes 1 and 20 becomes
    // 16.
    return std::clamp(level < highestDimLevel ? level + 1 : level, lowestDimLevel, highestDimLevel);
}

int dimLevelDown(int level)
{
    return std::clamp(level > lowestDimLevel ? level - 1 : level, lowestDimLevel, highestDimLevel);
}

CommandButton selectedCommandButton(int onOffDim)
{
    if (onOffDim == 0)
        return CommandButton::Off;
    if (onOffDim >= lowestDimLevel && onOffDim <= highestDimLevel)
        return CommandButton::Dimmer;
    if (onOffDim == ProgAktie::on)
        return CommandButton::On;
    if (onOffDim >= firstWakeUp && onOffDim < firstWakeUp + 3)
        return static_cast<CommandButton>(static_cast<int>(CommandButton::WakeUp10) + onOffDim - firstWakeUp);
    return CommandButton::None;
}

void CommandChoice::press(CommandButton button, int dimLevel)
{
    switch (button) {
    case CommandButton::None: return;
    case CommandButton::Off:
        WakeUpInterval = 0;
        OnOffDim = 0;
        return;
    case CommandButton::On:
        WakeUpInterval = 0;
        OnOffDim = ProgAktie::on;
        return;
    // `WakeUpInterval` is left alone here.
    case CommandButton::Dimmer: OnOffDim = std::clamp(dimLevel, lowestDimLevel, highestDimLevel); return;
    case CommandButton::DimUp:
        WakeUpInterval = 0;
        OnOffDim = dimLevelUp(dimLevel);
        return;
    case CommandButton::DimDown:
        WakeUpInterval = 0;
        OnOffDim = dimLevelDown(dimLevel);
        return;
    case CommandButton::WakeUp10:
    case CommandButton::WakeUp20:
    case CommandButton::WakeUp30:
        // For example, `WakeUp20` gives interval 2.
        WakeUpInterval = 1 + static_cast<int>(button) - static_cast<int>(CommandButton::WakeUp10);
        OnOffDim = ProgAktie::notChosen + WakeUpInterval;
        return;
    }
}
