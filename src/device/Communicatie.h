#pragma once

#include "DeviceReport.h"

#include <array>
#include <cstdint>
#include <vector>

class GlobalProgAktieList;
class ProgAktie;
class TLoadSave;

// The tables the program keeps in the device, built from the configuration
// store, uploaded in chunks and compared with what the device holds. One
// instance per job; its caller keeps the store alive for the job (a shared
// pointer from TLoadSave::instance()), so a job finishes on the store it
// started on.
// A sun-relative action takes the sun code into Uur and the minute field
// into Minuut, as its program-table entry holds them; other actions stay as
// they are.
void carrySunTime(ProgAktie& aktie);

class TCommunicatie {
public:
    static constexpr int maxProgEntries = 300;
    static constexpr std::uint8_t endMarker = 0xF0;

    explicit TCommunicatie(TLoadSave& store);

    void ProgtoTable();
    void AktietoTable(ProgAktie& aktie, int index);
    int NrOfItemsInProgTable() const;
    void SendProg();

    void ScenestoTable();
    void ReadScenes();
    void SendScenes();
    void executeScenes(int anIndex);
    void SendSun();

    bool ZolvoIsSameAsPc();
    // The device's program table up to and with its end marker; the rest
    // of `into` is zero.
    void ReadProg(std::array<std::uint8_t, progTableSize>& into);

    std::array<std::uint8_t, progTableSize> ProgTable {};
    // For each entry of ProgTable, the position of its timer action in the
    // sorted main list (a wake-up's for every step of its ramp), as
    // ProgtoTable last built it.
    std::vector<int> EntryAktie;
    std::array<std::uint8_t, sceneTableSize> SceneTable {};
    std::array<std::uint8_t, sceneTableSize> ATSceneTable {};

private:
    void ProgtoTable(GlobalProgAktieList& global);
    void ScenestoTable(const TLoadSave& store);

    // Reads and changes go through the store's read and write.
    TLoadSave& _store;
};
