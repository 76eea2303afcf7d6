// The program and scene tables built from the configuration.
#include "Communicatie.h"
#include "LoadSave.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each test gets its own temporary folder and a TLoadSave rooted there, so actions added through
// addAction never carry over from one test to the next.
class TableBuild : public ::testing::Test {
protected:
    // Builds an action from the given fields and appends it to the store's main list, which
    // ProgtoTable reads. zon defaults to 0 and random to false. The shared pointer is returned so
    // a test can look at the stored action after a build.
    ProgAktiePtr addAction(int ruimte, int apparaat, int maand, int dag, int uur, int minuut, int onOffDim, int zon = 0,
        bool random = false)
    {
        auto a = std::make_shared<ProgAktie>();
        a->Ruimte = ruimte;
        a->Apparaat = apparaat;
        a->Maand = maand;
        a->DagDatum = dag;
        a->Uur = uur;
        a->Minuut = minuut;
        a->ZonOffset = zon;
        a->RandomB = random;
        // OnOffDim is one byte, so a value above 255 keeps only its low 8 bits.
        a->OnOffDim = static_cast<std::uint8_t>(onOffDim);
        store.GlobalAktieListObject->addToMain(a);
        return a;
    }

    // Program entries are 5 bytes each, so index 4 is bytes 20 to 24. There is no bounds check, so
    // index must lie inside ProgTable.
    std::vector<std::uint8_t> entry(const TCommunicatie& c, int index) const
    {
        return {c.ProgTable.begin() + 5 * index, c.ProgTable.begin() + 5 * index + 5};
    }

    TestFolder folder;
    // Members initialise in declaration order, so folder and its path exist before the store is
    // built from it.
    TLoadSave store {folder.path()};
};

// With no actions, the table holds only the 0xF0 marker at byte 0, and the item count reads 0.
TEST_F(TableBuild, EmptyProgramTableIsTheMarkerAlone)
{
    TCommunicatie c(store);
    c.ProgtoTable();
    EXPECT_EQ(c.ProgTable[0], 0xF0);
    EXPECT_EQ(c.NrOfItemsInProgTable(), 0);
}

TEST_F(TableBuild, EntryBytes)
{
    // Receiver codes for room 1, devices 2 and 3, which the cases below target. Device 3 also has
    // OudModel set.
    store.Ruimtes[1].Apparaten[2].Code = 0x2A;
    store.Ruimtes[1].Apparaten[3].Code = 0x07;
    store.Ruimtes[1].Apparaten[3].OudModel = true;
    const struct {
        int ruimte, apparaat, maand, dag, uur, minuut, onOffDim, zon;
        bool random;
        std::vector<std::uint8_t> bytes;
        int storedUur, storedMinuut;
    } cases[] = {
        // Every month, Monday and Friday, 07:30, on, current receiver.
        {1, 2, 13, 162, 7, 30, 17, 0, false, {0x78, 0x07, 0x44, 0x8D, 0x2A}, 7, 30},
        // The same at 10 minutes before sunset: the sun code and offset go into the action.
        {1, 2, 13, 162, 24, 0, 17, 170, false, {0x29, 0x03, 0x44, 0x8D, 0x2A}, 3, 10},
        // 15 minutes before sunrise, 20 after sunrise, at sunset, 59 after sunset.
        {1, 2, 1, 1, 24, 0, 0, 45, false, {0x3D, 0x22, 0x02, 0x04, 0x2A}, 2, 15},
        {1, 2, 1, 1, 24, 0, 0, 80, false, {0x51, 0x20, 0x02, 0x04, 0x2A}, 0, 20},
        {1, 2, 1, 1, 24, 0, 0, 180, false, {0x01, 0x21, 0x02, 0x04, 0x2A}, 1, 0},
        {1, 2, 1, 1, 24, 0, 0, 239, false, {0xED, 0x21, 0x02, 0x04, 0x2A}, 1, 59},
        // December 31st 23:59, random, dim 16, code-wheel receiver.
        {1, 3, 12, 31, 23, 59, 16, 0, true, {0xEC, 0x97, 0x3F, 0x82, 0x07}, 23, 59},
        // A scene action: combination flag, scene index as code, no model bit.
        {20, 0, 8, 255, 6, 0, 0, 0, false, {0x02, 0x06, 0xFF, 0x01, 0x03}, 6, 0},
    };
    // A fresh TCommunicatie for each case means nothing from an earlier case can remain in slot 4.
    // AktietoTable also writes back into the action it gets: the sun-relative cases start with Uur
    // 24 and must end with storedUur and storedMinuut.
    for (const auto& k : cases) {
        TCommunicatie c(store);
        ProgAktie a;
        a.Ruimte = k.ruimte;
        a.Apparaat = k.apparaat;
        a.Maand = k.maand;
        a.DagDatum = k.dag;
        a.Uur = k.uur;
        a.Minuut = k.minuut;
        a.OnOffDim = static_cast<std::uint8_t>(k.onOffDim);
        a.ZonOffset = k.zon;
        a.RandomB = k.random;
        // Writing slot 4 rather than 0 also checks that entries sit at 5 times their index.
        c.AktietoTable(a, 4);
        // The zon and month values printed on failure identify which case broke.
        EXPECT_EQ(entry(c, 4), k.bytes) << k.zon << " " << k.maand;
        EXPECT_EQ(a.Uur, k.storedUur);
        EXPECT_EQ(a.Minuut, k.storedMinuut);
    }
}

TEST_F(TableBuild, WakeUpRamps)
{
    // One action with OnOffDim 20 becomes a ramp of 50 items rather than a single entry.
    store.Ruimtes[0].Apparaten[0].Code = 9;
    addAction(0, 0, 13, 255, 6, 0, 20); // interval 2
    TCommunicatie c(store);
    c.ProgtoTable();
    ASSERT_EQ(c.NrOfItemsInProgTable(), 50);
    const int levels[] = {1, 2, 3, 4, 5, 7, 9, 11, 13, 16};
    for (int i = 0; i < 10; ++i) {
        const auto e = entry(c, i);
        // Minute is in the top six bits of byte 0, hour in the low five bits of byte 1, and the
        // level in the top five bits of byte 3. For example, step 5 should read minute 10 and
        // level 7.
        EXPECT_EQ(e[0] >> 2, 2 * i) << "minute";
        EXPECT_EQ(e[1] & 0x1F, 6) << "hour";
        EXPECT_EQ(e[3] >> 3, levels[i]);
    }

    // Near midnight the ramp stops rather than pass it.
    TestFolder other;
    TLoadSave late(other.path());
    // The first action is copied into a new object so late does not share it with store, and the
    // copy is then moved to 23:50.
    auto a = std::make_shared<ProgAktie>(*store.GlobalAktieListObject->mainList()[0].second);
    a->Uur = 23;
    a->Minuut = 50;
    late.GlobalAktieListObject->addToMain(a);
    TCommunicatie d(late);
    d.ProgtoTable();
    // From 23:50 in steps of 2 minutes, entry 4 lands on minute 58 (50 + 4·2). The next step would
    // reach 60, so the ramp is cut to 25 items, half of the full 50.
    ASSERT_EQ(d.NrOfItemsInProgTable(), 25);
    EXPECT_EQ(entry(d, 4)[0] >> 2, 58);
    // The action held in the list keeps its OnOffDim of 20 after the build.
    EXPECT_EQ(a->OnOffDim, 20) << "the ramp works on a copy";
}

TEST_F(TableBuild, SortedByKeyAndNeverPastThe300Entries)
{
    // The two actions are added with the higher room first. Afterwards the first entry and the
    // store's own main list both start with room 0, so ProgtoTable reorders the store's list as
    // well as the table.
    addAction(2, 0, 1, 1, 8, 0, 17);
    addAction(0, 0, 1, 1, 8, 0, 0);
    TCommunicatie sorted(store);
    sorted.ProgtoTable();
    EXPECT_EQ(sorted.ProgTable[3] >> 3, 0) << "room 0 first";
    EXPECT_EQ(store.GlobalAktieListObject->mainList()[0].second->Ruimte, 0) << "the main list is re-sorted";

    // Together with the two earlier actions these need more than 300 entries. The build stops at
    // 300 entries, which is 1500 bytes, and still writes the marker right after them.
    for (int i = 0; i < 31; ++i)
        addAction(1, 0, 1, 1 + i, 6, 0, 19); // 31 ramps of 10 entries
    TCommunicatie full(store);
    // Filling with 0xAB first shows that the marker at byte 1500 comes from the build, not from
    // the table's initial contents.
    full.ProgTable.fill(0xAB);
    full.ProgtoTable();
    EXPECT_EQ(full.NrOfItemsInProgTable(), 1500);
    EXPECT_EQ(full.ProgTable[1500], 0xF0);
}

TEST_F(TableBuild, AnUnchangedProgramBuildsTheSameTableEveryTime)
{
    // Sun-relative actions beside clock times of the same target and date:
    // sorted by their sun code from the first build on.
    store.Ruimtes[0].Apparaten[0].Code = 7;
    // Two sun-relative actions (Uur 24) and two clock-time actions share one target and date.
    addAction(0, 0, 1, 1, 24, 0, 17, 170); // 10 minutes before sunset
    addAction(0, 0, 1, 1, 2, 0, 0);
    addAction(0, 0, 1, 1, 24, 0, 0, 45); // 15 minutes before sunrise
    addAction(0, 0, 1, 1, 4, 0, 17);
    TCommunicatie first(store);
    first.ProgtoTable();
    // The second build reads the main list as the first build re-sorted it. Equal tables show that
    // sorting an already sorted list changes nothing.
    TCommunicatie second(store);
    second.ProgtoTable();
    EXPECT_EQ(first.ProgTable, second.ProgTable);
    EXPECT_EQ(first.NrOfItemsInProgTable(), 20);
}

TEST_F(TableBuild, SceneTable)
{
    // Scenes take 32 bytes each, so scene 2 starts at byte 64 and scene 15 at byte 480. Each item
    // takes two bytes, which puts item 15 of scene 15 at byte 510.
    store.Ruimtes[0].Apparaten[0].Code = 5;
    store.Ruimtes[0].Apparaten[1].Code = 9;
    store.Ruimtes[0].Apparaten[1].OudModel = true;
    store.Ruimtes[3].Apparaten[0].Code = 0x1FF; // only the low 8 bits travel
    store.Scenes[2].Akties[0] = {0, 0, 17};
    store.Scenes[2].Akties[1] = {0, 1, 0};
    store.Scenes[2].Akties[3] = {0, 0, 5}; // after the empty item: not taken
    // Items 1 to 14 of scene 15 stay empty, so the scan stops before item 15 and byte 510 stays 0.
    store.Scenes[15].Akties[15] = {3, 0, 8};
    store.Scenes[15].Akties[0] = {3, 0, 8};
    TCommunicatie c(store);
    c.ScenestoTable();
    // Bytes 64 to 95 are scene 2. Only its first two items, four bytes, are expected to be
    // non-zero.
    const std::vector<std::uint8_t> scene2(c.SceneTable.begin() + 64, c.SceneTable.begin() + 96);
    std::vector<std::uint8_t> expected(32, 0);
    expected[0] = 0x05;
    expected[1] = 0xA3;
    expected[2] = 0x09;
    expected[3] = 0x80;
    EXPECT_EQ(scene2, expected);
    // Code 0x1FF keeps only its low 8 bits, 0xFF, in item 0 of scene 15.
    EXPECT_EQ(c.SceneTable[480], 0xFF);
    EXPECT_EQ(c.SceneTable[481], 0x91) << "dim 8, current receiver";
    EXPECT_EQ(c.SceneTable[510], 0) << "items after the first empty one stay empty";
}

} // namespace
