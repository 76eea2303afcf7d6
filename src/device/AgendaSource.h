#pragma once

#include "Agenda.h"
#include "ProgAktie.h"

#include <optional>
#include <vector>

class TLoadSave;

// Where an agenda's tables come from: the configuration, as "Send to Zolvo"
// would build them, or the connected Zolvo.

struct ConfiguredTables {
    DeviceTables tables;
    // The timer action behind each program-table entry.
    std::vector<ProgAktie> entryAkties;
};

// The program table as ProgtoTable builds it (which sorts the store's timer
// actions and gives sun-relative ones their table hour), the scene table,
// the sun table of the stored location for the current year, and the
// summer-time rules of the PC's zone.
ConfiguredTables configuredTables(TLoadSave& store);

// What the connected Zolvo holds; nullopt when it does not answer.
std::optional<DeviceTables> readDeviceTables(TLoadSave& store);

// The timer action behind entry `index` of a table: the configuration's own
// when its table has the same bytes there (or, failing that, anywhere), else
// one made from the entry, with the appliance in use that has its code (room
// and appliance -1 when none has).
ProgAktie aktieOfEntry(const ProgEntry& entry, int index, const ConfiguredTables& configured, const TLoadSave& store);
