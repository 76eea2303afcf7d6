#pragma once

#include "Cp1252.h"
#include "LoadSave.h"

#include <memory>

// A house whose timer program fills the Zolvo's table: 300 entries, a third
// of them tied to the sun, with wake-ups (one late in the evening that stops
// at midnight), random hours (one at 23:30), scenes, dates, weekday sets and
// times in the hour that summer time skips or repeats.
//
// Four rooms of four appliances (codes 1..16; the first of each room a
// dimmer, the last a code-wheel receiver) and three scenes of two items.
inline void fillFullProgram(TLoadSave& store)
{
    for (int r = 0; r < 4; ++r) {
        setShortString(store.Ruimtes[r].Omschrijving, QStringLiteral("Room %1").arg(r + 1));
        for (int a = 0; a < 4; ++a) {
            Apparaat& apparaat = store.Ruimtes[r].Apparaten[a];
            setShortString(apparaat.Omschrijving, QStringLiteral("Lamp %1").arg(a + 1));
            apparaat.Code = 1 + 4 * r + a;
            apparaat.Dimmer = a == 0;
            apparaat.OudModel = a == 3;
        }
    }
    for (int s = 0; s < 3; ++s) {
        setShortString(store.Scenes[s].Omschrijving, QStringLiteral("Scene %1").arg(s + 1));
        store.Scenes[s].Akties[0] = {s, 0, 8 + s};
        store.Scenes[s].Akties[1] = {s, 3, s == 1 ? 0 : 17};
    }

    int stamp = 0;
    auto add = [&](int ruimte, int apparaat, int i, int uur, int minuut, int zon, bool random, int onOffDim) {
        auto aktie = std::make_shared<ProgAktie>(40000.0 + stamp++);
        aktie->Ruimte = ruimte;
        aktie->Apparaat = apparaat;
        aktie->Maand = i % 6 == 0 ? 1 + i % 12 : ProgAktie::everyMonth;
        switch (i % 4) {
        case 0: aktie->DagDatum = 255; break;
        case 1: aktie->DagDatum = 128 | 1 << (i % 7) | 1 << ((i + 3) % 7); break;
        case 2: aktie->DagDatum = 1 + i % 31; break;
        default: aktie->DagDatum = 128 | 0x3E; // Monday to Friday
        }
        aktie->Uur = uur;
        aktie->Minuut = minuut;
        aktie->ZonOffset = zon;
        aktie->RandomB = random;
        aktie->OnOffDim = static_cast<std::uint8_t>(onOffDim);
        store.GlobalAktieListObject->addToMain(aktie);
    };
    // Commands a receiver takes: dimmers dim as well.
    auto command = [](int apparaat, int i) { return apparaat == 0 && i % 3 == 0 ? 1 + i % 16 : (i % 2 ? 17 : 0); };

    // 100 sun-relative entries: before and after sunrise and sunset, and at them.
    for (int i = 0; i < 100; ++i) {
        const int m = 1 + i % 59;
        const int base = i % 2 ? ProgAktie::zonOnder : ProgAktie::zonOp;
        const int zon = i % 6 == 4 ? base : (i % 6 < 2 ? base - m : base + m);
        add(i % 4, i % 4, i, ProgAktie::noClockTime, 0, zon, false, command(i % 4, i));
    }
    // 45 entries of five wake-ups on the dimmers: four whole ramps, one that
    // stops at midnight after five steps.
    const int wakeUps[][3] = {{6, 0, 1}, {6, 30, 2}, {7, 0, 3}, {21, 0, 1}, {23, 50, 2}};
    for (int w = 0; w < 5; ++w)
        add(w % 4, 0, 4 * w, wakeUps[w][0], wakeUps[w][1], 0, false, ProgAktie::notChosen + wakeUps[w][2]);
    // 15 scene entries, five of them random.
    for (int i = 0; i < 15; ++i)
        add(ProgAktie::firstSceneRuimte + i % 3, 0, i, (i * 5 + 2) % 24, (i * 11) % 60, 0, i % 3 == 0,
            ProgAktie::notChosen);
    // 20 random hours, the first at 23:30.
    for (int i = 0; i < 20; ++i)
        add(i % 4, 1 + i % 3, i, i == 0 ? 23 : (i * 5) % 24, i == 0 ? 30 : (i * 13) % 60, 0, true, command(1, i));
    // 120 fixed times round the clock, the hour of the summer-time changes included.
    for (int i = 0; i < 120; ++i)
        add(i % 4, i % 4, i, i % 24, (i * 7) % 60, 0, false, command(i % 4, i));
}
