/*
 * Builds the program and scene tables from the configuration store, uploads them and compares them
 * with the device's copies. ProgtoTable sorts the store's timer actions, packs each into a
 * five-byte entry through AktietoTable and ends the table with a marker byte; SendProg sends it in
 * chunks up to that marker. Scene tables are rebuilt, read back into ATSceneTable and compared.
 * ZolvoIsSameAsPc checks scenes, sun table and program in that order, stopping at the first
 * difference.
 */
#include "Communicatie.h"

#include "LoadSave.h"
#include "MyDevFunctions.h"
#include "PcTimeZone.h"
#include "Sunrise.h"
#include "Switching.h"
#include "TableTransfer.h"

#include <algorithm>

namespace {

// Each program entry packs one action into five bytes.
constexpr std::size_t entrySize = 5;
// The marker offset of a full table; its report carries the marker alone.
constexpr std::size_t fullTableOffset = TCommunicatie::maxProgEntries * entrySize;
// Dim levels of the ten steps of a wake-up ramp, from dimmest to full.
constexpr std::uint8_t rampLevels[] = {1, 2, 3, 4, 5, 7, 9, 11, 13, 16};

Report chunk(std::uint8_t code, std::size_t offset, std::size_t count, const std::uint8_t* data)
{
    // The header holds the offset low byte first, then the byte count; data starts at report byte
    // 5, capped to what the report holds.
    Report report = makeCommand(code,
        {static_cast<std::uint8_t>(offset & 0xFF), static_cast<std::uint8_t>((offset >> 8) & 0xFF),
            static_cast<std::uint8_t>(count)});
    std::copy_n(data, std::min(count, reportSize - 5), report.begin() + 5);
    return report;
}

const Apparaat* applianceOf(const TLoadSave& store, int ruimte, int apparaat)
{
    if (ruimte < 0 || ruimte >= nrofRuimtes || apparaat < 0 || apparaat >= nrofApparaten)
        return nullptr;
    return &store.Ruimtes[ruimte].Apparaten[apparaat];
}

} // namespace

void SwitchAppliance(int code, std::uint8_t switchValue)
{
    // Only the code's low byte goes out.
    SendtoDev(makeCommand(Cmd::Switch, {static_cast<std::uint8_t>(code & 0xFF), switchValue, 0x05}));
}

void ExecuteScene(int sceneIndex)
{
    SendtoDev(makeCommand(Cmd::ExecuteScene, {static_cast<std::uint8_t>(sceneIndex)}));
}

TCommunicatie::TCommunicatie(TLoadSave& store)
    : _store(store)
{
}

void carrySunTime(ProgAktie& aktie)
{
    const int zon = aktie.ZonOffset;
    // Offsets below 120 belong to sunrise, 120..240 to sunset: e.g. 30 gives Uur 2, Minuut 30; 90
    // gives Uur 0, Minuut 30; 200 gives Uur 1, Minuut 20. Zero, 120 and 240 and above stay
    // unchanged, and since ZonOffset is kept a second call gives the same fields.
    if (zon > 0 && zon < 120) {
        aktie.Uur = zon < 60 ? 2 : 0;
        aktie.Minuut = zon < 60 ? 60 - zon : zon - 60;
    } else if (zon > 120 && zon < 240) {
        aktie.Uur = zon < 180 ? 3 : 1;
        aktie.Minuut = zon < 180 ? 180 - zon : zon - 180;
    }
}

void TCommunicatie::AktietoTable(ProgAktie& aktie, int index)
{
    // Indices outside the table are ignored.
    if (index < 0 || index >= maxProgEntries)
        return;
    carrySunTime(aktie);
    const int zon = aktie.ZonOffset;
    const int maand = aktie.Maand == ProgAktie::everyMonth ? 0 : aktie.Maand;
    // Plain day numbers stay; values with the weekday flag keep only their low eight bits.
    const int dag = aktie.DagDatum < ProgAktie::weekdaysFlag ? aktie.DagDatum : aktie.DagDatum & 0xFF;
    const bool combinatie = aktie.IsCombinatie();
    // An out-of-range room or appliance gives code 0 and an old-model flag.
    const Apparaat* apparaat = combinatie ? nullptr : applianceOf(_store, aktie.Ruimte, aktie.Apparaat);
    const bool currentReceiver = apparaat && !apparaat->OudModel;
    const int code = combinatie ? aktie.getCombiNr() : (apparaat ? apparaat->Code : 0);

    std::uint8_t* entry = ProgTable.data() + index * entrySize;
    // Byte 0: bit 0 sun-relative, bit 1 scene, bits 2..7 minute.
    entry[0] = static_cast<std::uint8_t>((zon != 0 ? 1 : 0) | (combinatie ? 2 : 0) | ((aktie.Minuut & 0x3F) << 2));
    // Byte 1: five hour bits and the month's low three bits; its fourth bit goes to byte 2, e.g.
    // month 12 sets bits 5..7 to 100 and byte 2's bit 0.
    entry[1] = static_cast<std::uint8_t>((aktie.Uur & 0x1F) | ((maand & 0x07) << 5));
    entry[2] = static_cast<std::uint8_t>(((maand >> 3) & 1) | ((dag & 0x7F) << 1));
    // Byte 3: the day's eighth bit, random, current receiver, then five bits of OnOffDim.
    entry[3] = static_cast<std::uint8_t>(
        ((dag >> 7) & 1) | (aktie.RandomB ? 2 : 0) | (currentReceiver ? 4 : 0) | ((aktie.OnOffDim & 0x1F) << 3));
    entry[4] = static_cast<std::uint8_t>(code & 0xFF);
}

void TCommunicatie::ProgtoTable()
{
    // Sorting the list and fixing the hours of sun-relative actions change
    // the store.
    _store.write([this](TLoadSave& store) { ProgtoTable(*store.GlobalAktieListObject); });
}

void TCommunicatie::ProgtoTable(GlobalProgAktieList& global)
{
    // The sun times go into the actions before they are sorted by them, so
    // every build of an unchanged program gives the same table (a check
    // right after an upload finds the device equal).
    for (const auto& [key, aktie] : global.mainList())
        carrySunTime(*aktie);
    global.sortMainList();
    EntryAktie.clear();
    // Entries beyond the table's 300 are dropped: the table never grows past
    // its end marker.
    int counter = 0;
    int position = -1;
    for (const auto& [key, aktie] : global.mainList()) {
        // Counts every listed action, so EntryAktie positions stay the action's place in the
        // sorted list even after ramps add entries.
        ++position;
        if (counter >= maxProgEntries)
            break;
        const int interval = aktie->WakeUpInterval();
        if (interval == 0) {
            AktietoTable(*aktie, counter++);
            EntryAktie.push_back(position);
            continue;
        }
        // A wake-up becomes one entry per ramp level, each interval minutes later than the one
        // before.
        ProgAktie ramp = *aktie;
        for (const std::uint8_t level : rampLevels) {
            if (counter >= maxProgEntries)
                break;
            ramp.OnOffDim = level;
            AktietoTable(ramp, counter);
            ++counter;
            EntryAktie.push_back(position);
            // A ramp never crosses midnight: with interval 5 from 23:50 it gets 23:50 and 23:55,
            // then stops.
            if (ramp.Minuut + interval >= 60 && ramp.Uur == 23)
                break;
            ramp.Minuut += interval;
            if (ramp.Minuut >= 60) {
                ramp.Minuut -= 60;
                ++ramp.Uur;
            }
        }
    }
    // With a full table the marker lands at byte 1500, past the last entry.
    ProgTable[static_cast<std::size_t>(counter) * entrySize] = endMarker;
}

int TCommunicatie::NrOfItemsInProgTable() const
{
    // Returns the byte offset of the marker, not an entry count: three entries give 15. Only entry
    // starts are checked.
    for (std::size_t offset = 0; offset < progTableSize; offset += entrySize)
        if (ProgTable[offset] == endMarker)
            return static_cast<int>(offset);
    return static_cast<int>(fullTableOffset);
}

void TCommunicatie::SendProg()
{
    ProgtoTable();
    if (!ZolvoConnected)
        return;
    const auto marker = static_cast<std::size_t>(NrOfItemsInProgTable());
    // The loop includes the marker's chunk; with 60-byte chunks a full table reaches offset 1500
    // exactly.
    for (std::size_t offset = 0; offset <= marker; offset += tableChunkSize) {
        // Reports carry 60 bytes; the one at the very end of a full table
        // carries the marker alone with count 0.
        const std::size_t count = std::min(tableChunkSize, fullTableOffset - offset);
        Report report = chunk(Cmd::WriteProgTable, offset, count, ProgTable.data() + offset);
        if (count == 0)
            report[5] = ProgTable[offset];
        SendtoDev(report);
    }
}

void TCommunicatie::ScenestoTable()
{
    _store.read([this](const TLoadSave& store) { ScenestoTable(store); });
}

void TCommunicatie::ScenestoTable(const TLoadSave& store)
{
    // Unused pairs stay zero; each scene has 32 bytes, two per action.
    SceneTable.fill(0);
    for (int s = 0; s < nrofScenes; ++s) {
        for (int i = 0; i < nrofSceneAkties; ++i) {
            const Aktie& item = store.Scenes[s].Akties[i];
            const Apparaat* apparaat = applianceOf(store, item.Ruimte, item.Apparaat);
            // A scene's list ends at its first empty or out-of-range action.
            if (item.Apparaat == -1 || !apparaat)
                break;
            std::uint8_t* pair = SceneTable.data() + 32 * s + 2 * i;
            pair[0] = static_cast<std::uint8_t>(apparaat->Code & 0xFF);
            // 0x80 plus twice the level plus one for a current receiver, e.g. level 3 on a current
            // receiver gives 0x87.
            pair[1] = static_cast<std::uint8_t>((0x80 + 2 * item.OnOffDim + (apparaat->OudModel ? 0 : 1)) & 0xFF);
        }
    }
}

void TCommunicatie::ReadScenes()
{
    if (ZolvoConnected)
        readTable(Cmd::ReadSceneTable, ATSceneTable.data(), ATSceneTable.size());
}

void TCommunicatie::SendScenes()
{
    ReadScenes();
    ScenestoTable();
    if (SceneTable == ATSceneTable || !ZolvoConnected)
        return;
    uploadTable(Cmd::WriteSceneTable, SceneTable.data(), SceneTable.size());
    // Read back so ATSceneTable shows what the device now holds.
    ReadScenes();
}

void TCommunicatie::executeScenes(int anIndex)
{
    if (ZolvoConnected)
        ExecuteScene(anIndex);
}

void TCommunicatie::SendSun()
{
    tsunrise sun;
    const SunLocation at = storedSunLocation(_store);
    sun.CreateSunRiseTable(at.latitude, at.longitude, at.gmtOffset);
    sun.CreateSunSetTable(at.latitude, at.longitude, at.gmtOffset);
    sun.SendTable();
}

bool TCommunicatie::ZolvoIsSameAsPc()
{
    ScenestoTable();
    ReadScenes();
    if (SceneTable != ATSceneTable)
        return false;

    if (!tsunrise().CheckTable(storedSunLocation(_store)))
        return false;

    ProgtoTable();
    std::array<std::uint8_t, progTableSize> device {};
    ReadProg(device);
    // Only the 1500 entry bytes are compared, not the marker slot past a full table.
    return std::equal(device.begin(), device.begin() + fullTableOffset, ProgTable.begin());
}

void TCommunicatie::ReadProg(std::array<std::uint8_t, progTableSize>& into)
{
    into.fill(0);
    if (!ZolvoConnected)
        return;
    DeviceExchange hold;
    std::size_t stored = 0;
    bool markerSeen = false;
    for (std::size_t offset = 0; stored < fullTableOffset && !markerSeen; offset += tableBlockSize) {
        requestFromDev(makeCommand(Cmd::ReadProgTable,
                           {static_cast<std::uint8_t>(offset & 0xFF), static_cast<std::uint8_t>(offset >> 8)}),
            Data);
        for (std::size_t i = 0; i < tableBlockSize && stored < fullTableOffset; ++i) {
            into[stored] = Data[1 + i];
            // The marker is only recognised at an entry start; it is stored but not counted, which
            // ends both loops.
            if (stored % entrySize == 0 && into[stored] == endMarker) {
                markerSeen = true;
                break;
            }
            ++stored;
        }
    }
}
