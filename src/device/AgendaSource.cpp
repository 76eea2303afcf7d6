/*
 * Builds the tables an agenda is drawn from, either from the configuration or from the connected
 * Zolvo, and maps a table entry back to its timer action. configuredTables runs TCommunicatie's
 * builders, which sort the store's timer list under its write lock, then copies the action behind
 * each entry under the read lock. readDeviceTables reads the summer-time rules first and gives up
 * when they do not arrive. aktieOfEntry matches an entry against the configured table's bytes
 * before building an action from the entry's own fields.
 */
#include "AgendaSource.h"

#include "Clock.h"
#include "ClockSync.h"
#include "Communicatie.h"
#include "HouseEdits.h"
#include "LoadSave.h"
#include "MyDevFunctions.h"
#include "PcTimeZone.h"
#include "Sunrise.h"

#include <algorithm>

namespace {

constexpr std::size_t entrySize = 5;

// The appliance a table entry's code names: the first in use with that code
// and the entry's receiver model, else the first in use with that code.
std::pair<int, int> applianceWithCode(const TLoadSave& store, const ProgEntry& entry)
{
    // Stays {-1, -1} when no appliance in use carries the code.
    std::pair<int, int> found {-1, -1};
    for (int r = 0; r < nrofRuimtes; ++r) {
        for (int a = 0; a < nrofApparaten; ++a) {
            const Apparaat& apparaat = store.Ruimtes[r].Apparaten[a];
            if (!inUse(apparaat) || apparaat.Code != entry.code)
                continue;
            // OudModel differs from currentReceiver exactly when the appliance's model agrees with
            // the entry's flag, so that match returns at once; a code match with the other model
            // is only kept as the fallback.
            if (apparaat.OudModel != entry.currentReceiver)
                return {r, a};
            if (found.first < 0)
                found = {r, a};
        }
    }
    return found;
}

int zonOffsetOf(const ProgEntry& entry)
{
    // The two low bits of the hour field hold the sun code; the minute is added after the sun mark
    // or taken off before it, e.g. sunset code with minute 15 gives zonOnder + 15.
    switch (entry.hour & 3) {
    case SunCode::atOrAfterSunrise: return ProgAktie::zonOp + entry.minute;
    case SunCode::atOrAfterSunset: return ProgAktie::zonOnder + entry.minute;
    case SunCode::beforeSunrise: return ProgAktie::zonOp - entry.minute;
    default: return ProgAktie::zonOnder - entry.minute;
    }
}

} // namespace

ConfiguredTables configuredTables(TLoadSave& store)
{
    ConfiguredTables configured;
    TCommunicatie communicatie(store);
    // Sorts the store's timer list and fills EntryAktie, whose positions index that sorted list,
    // so the lookup below must come after it.
    communicatie.ProgtoTable();
    communicatie.ScenestoTable();
    configured.tables.prog = communicatie.ProgTable;
    configured.tables.scenes = communicatie.SceneTable;
    store.read([&](const TLoadSave& s) {
        for (const int position : communicatie.EntryAktie)
            configured.entryAkties.push_back(
                *s.GlobalAktieListObject->mainList()[static_cast<std::size_t>(position)].second);
    });

    // The sun table and the summer-time rules both follow the year of the current date.
    const int year = Clock::currentDateTime().date().year();
    const SunLocation at = storedSunLocation(store);
    tsunrise sun;
    sun.CreateSunRiseTable(at.latitude, at.longitude, at.gmtOffset, year);
    sun.CreateSunSetTable(at.latitude, at.longitude, at.gmtOffset, year);
    configured.tables.sun = sun.SunTable;
    configured.tables.dst = dstRulesFor(pcTimeZone(), year);
    return configured;
}

std::optional<DeviceTables> readDeviceTables(TLoadSave& store)
{
    if (!ZolvoConnected)
        return std::nullopt;
    // Asked first: without an answer no table is read at all.
    const std::optional<DstRules> rules = ReadDstRules();
    if (!rules)
        return std::nullopt;
    DeviceTables tables;
    tables.dst = *rules;
    TCommunicatie communicatie(store);
    communicatie.ReadProg(tables.prog);
    communicatie.ReadScenes();
    tables.scenes = communicatie.ATSceneTable;
    tsunrise::ReadTable(tables.sun);
    return tables;
}

ProgAktie aktieOfEntry(const ProgEntry& entry, int index, const ConfiguredTables& configured, const TLoadSave& store)
{
    auto sameAt = [&](std::size_t i) {
        return std::equal(entry.bytes.begin(), entry.bytes.end(), configured.tables.prog.begin() + i * entrySize);
    };
    const std::size_t count = configured.entryAkties.size();
    // Fast path: the entry still sits at its own index with identical bytes.
    if (index >= 0 && static_cast<std::size_t>(index) < count && sameAt(static_cast<std::size_t>(index)))
        return configured.entryAkties[static_cast<std::size_t>(index)];
    // Entries move when an action is added or deleted before them.
    for (std::size_t i = 0; i < count; ++i)
        if (sameAt(i))
            return configured.entryAkties[i];

    ProgAktie aktie(0.0);
    if (entry.scene) {
        // A scene entry's code is the scene number, offset into the scene rooms; its appliance is
        // always 0.
        aktie.Ruimte = ProgAktie::firstSceneRuimte + entry.code;
        aktie.Apparaat = 0;
    } else {
        std::tie(aktie.Ruimte, aktie.Apparaat) =
            store.read([&entry](const TLoadSave& s) { return applianceWithCode(s, entry); });
    }
    // Month 0 in the table means every month.
    aktie.Maand = entry.month == 0 ? ProgAktie::everyMonth : entry.month;
    aktie.DagDatum = entry.day;
    aktie.Uur = entry.hour;
    aktie.Minuut = entry.minute;
    aktie.ZonOffset = entry.sun ? zonOffsetOf(entry) : 0;
    aktie.RandomB = entry.random;
    aktie.OnOffDim = static_cast<std::uint8_t>(entry.onOffDim);
    return aktie;
}
