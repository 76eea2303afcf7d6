#pragma once

#include "AgendaSource.h"
#include "Json.h"

#include <QString>

#include <vector>

class TLoadSave;

// One firing as zolvoctl shows it: the timer action it comes from and the
// line in the interface language (the date, the time, the room and
// appliance or the scene, the command as the timer screen words it).
struct AgendaLine {
    AgendaFiring firing;
    ProgAktie aktie;
    QString text;
};

std::vector<AgendaLine> agendaLines(
    const std::vector<AgendaFiring>& firings, const ConfiguredTables& configured, const TLoadSave& store, int language);

// The JSON array of `zolvoctl agenda --json`.
Json agendaJson(const std::vector<AgendaLine>& lines);
