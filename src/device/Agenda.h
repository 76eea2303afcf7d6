#pragma once

#include "TableReading.h"

#include <QDate>

#include <optional>
#include <vector>

// The tables that decide what the Zolvo does on its own.
struct DeviceTables {
    ProgTableBytes prog {};
    SunTableBytes sun {};
    DstRules dst {};
    SceneTableBytes scenes {};
};

// One firing of the timer program: when, and which table entry.
struct AgendaFiring {
    WallTime at; // a random entry: the start of its hour
    std::optional<WallTime> until; // a random entry: the end of its hour
    int entry = 0;
    ProgEntry value;
};

// Every firing whose wall-clock date lies in [from, from + days), in time
// order and, within a minute, in table order (as the device goes through its
// table).
std::vector<AgendaFiring> agendaOf(const DeviceTables& tables, QDate from, int days);
