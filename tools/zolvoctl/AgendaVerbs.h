#pragma once

#include <QString>

// `zolvoctl agenda`: what the Zolvo will do on its own, firing by firing,
// from the configuration or (`device`) from the tables the connected Zolvo
// holds. `from` and `days` as typed (empty: today, 7).
struct AgendaRequest {
    QString dir;
    QString from;
    QString days;
    bool json = false;
    bool device = false;
};
int agendaVerb(const AgendaRequest& request);

// `zolvoctl program`: the timer program as the timer screen lists it, with
// the program-table entries in use.
int programVerb(const QString& dir, bool json);
