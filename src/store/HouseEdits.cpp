/*
 * Edits the fixed slot arrays of rooms, appliances and scene items in place. A deletion copies the
 * later slots down one place, clears the freed last slot, and then renumbers the scene items that
 * pointed past the removed slot. When the store has a GlobalAktieListObject, it is told about each
 * deletion as well.
 */
#include "HouseEdits.h"

#include "LoadSave.h"

#include <algorithm>

namespace {

bool validIndex(int i)
{
    return i >= 0 && i < 16;
}

} // namespace

void removeSceneItem(Scene& scene, int i)
{
    if (!validIndex(i))
        return;
    // With i = 3, item 4 moves to 3, item 5 to 4, and so on. The last slot keeps its own old
    // fields apart from room and appliance.
    std::copy(scene.Akties + i + 1, scene.Akties + nrofSceneAkties, scene.Akties + i);
    Aktie& last = scene.Akties[nrofSceneAkties - 1];
    last.Ruimte = -1;
    last.Apparaat = -1;
}

void resetRuimte(Ruimte& ruimte)
{
    ruimte.Omschrijving = {};
    ruimte.Afbeelding = -1;
    for (Apparaat& apparaat : ruimte.Apparaten) {
        apparaat.Omschrijving = {};
        apparaat.Afbeelding = -1;
        apparaat.OudModel = false;
        apparaat.Dimmer = false;
        apparaat.Dimstand = defaultDimstand;
        apparaat.Code = -1;
    }
}

void deleteRuimte(TLoadSave& store, int r)
{
    if (!validIndex(r))
        return;
    std::copy(store.Ruimtes + r + 1, store.Ruimtes + nrofRuimtes, store.Ruimtes + r);
    resetRuimte(store.Ruimtes[nrofRuimtes - 1]);
    // Room numbers r and above drop by one: with r = 2, items of room 5 now name room 4. Items
    // without a room (-1) are below r and stay as they are.
    for (Scene& scene : store.Scenes)
        for (Aktie& item : scene.Akties)
            if (item.Ruimte >= r)
                --item.Ruimte;
    if (store.GlobalAktieListObject)
        store.GlobalAktieListObject->updateRuimtes(r);
}

void deleteApparaat(TLoadSave& store, int s, int a)
{
    if (!validIndex(s) || !validIndex(a))
        return;
    // Walked from the last item down, so a removal moves up only items that were already checked.
    for (Scene& scene : store.Scenes)
        for (int i = nrofSceneAkties - 1; i >= 0; --i)
            if (scene.Akties[i].Ruimte == s && scene.Akties[i].Apparaat == a)
                removeSceneItem(scene, i);
    if (store.GlobalAktieListObject)
        store.GlobalAktieListObject->deleteApparaat(s, a);
    // Done after the removal: with a = 2, items naming appliance 5 of room s now name appliance 4.
    for (Scene& scene : store.Scenes)
        for (Aktie& item : scene.Akties)
            if (item.Ruimte == s && item.Apparaat > a)
                --item.Apparaat;
    Apparaat* apparaten = store.Ruimtes[s].Apparaten;
    std::copy(apparaten + a + 1, apparaten + nrofApparaten, apparaten + a);
    Apparaat& last = apparaten[nrofApparaten - 1];
    last.Omschrijving = {};
    last.Afbeelding = -1;
    last.Code = -1;
}
