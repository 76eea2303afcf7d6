#pragma once

#include "Records.h"

#include <cstddef>

class TLoadSave;

// Defined items: a room or appliance is in use when it has a name or a
// picture, a scene when it has a name. The defined ones are always the first
// slots; the first unused slot ends the count, whatever follows it.
inline bool inUse(const Ruimte& ruimte)
{
    return !ruimte.Omschrijving.empty() || ruimte.Afbeelding != -1;
}

inline bool inUse(const Apparaat& apparaat)
{
    return !apparaat.Omschrijving.empty() || apparaat.Afbeelding != -1;
}

inline bool inUse(const Scene& scene)
{
    return !scene.Omschrijving.empty();
}

// A scene has content when one of its items names an appliance; its name
// does not count.
inline bool hasContent(const Scene& scene)
{
    for (const Aktie& item : scene.Akties)
        if (item.Apparaat != -1)
            return true;
    return false;
}

template <class Slot, std::size_t N> int leadingSlotsInUse(const Slot (&entries)[N])
{
    int count = 0;
    for (const Slot& slot : entries) {
        if (!inUse(slot))
            break;
        ++count;
    }
    return count;
}

// The items of a scene in use: the run from item 0 up to the first item
// without a room; what follows it is not part of the scene.
inline int sceneItemsInUse(const Scene& scene)
{
    int count = 0;
    while (count < nrofSceneAkties && scene.Akties[count].Ruimte != -1)
        ++count;
    return count;
}

// Removes item i (0..15) of the scene: the later items move up and the last
// one is emptied (no room, no appliance), keeping its command value.
void removeSceneItem(Scene& scene, int i);

// An unused room: no name, no picture, and 16 unused appliance slots with
// the receiver defaults (no code, not dimmable, dim level 8).
void resetRuimte(Ruimte& ruimte);

// Deleting keeps the configuration consistent: later rooms or appliances
// move down one place, and the scene items and timer actions that named them
// follow. Called inside the store's write. The item pictures of the
// deleted item stay in their list.

// Deletes room r (0..15; meant for a room without appliances): rooms after it
// move down, room 15 starts empty, and scene items and timer actions of later
// rooms are renumbered.
void deleteRuimte(TLoadSave& store, int r);

// Deletes appliance a (0..15) of room s: its scene items and timer actions go,
// later appliances move down, and the items that named them are renumbered.
// Slot 15 gets an empty name, no picture and no code; its receiver settings
// (code wheel, dimmer, dim level) stay as they were.
void deleteApparaat(TLoadSave& store, int s, int a);
