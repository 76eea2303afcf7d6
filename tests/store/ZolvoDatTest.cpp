// "zolvo.dat": reading a file built byte by byte, the writer's bytes, and
// damaged files.
#include "Clock.h"
#include "Cp1252.h"
#include "LittleEndian.h"
#include "LoadSave.h"
#include "StoreError.h"
#include "TestFolder.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

// Writes a length byte, then the name, then filler up to capacity, so the field always takes 1 +
// capacity bytes (31 for 30). The name must be no longer than capacity. The filler is 'x' rather
// than zero, so a reader that ignored the length would pick it up.
void appendName(QByteArray& bytes, const QByteArray& name, int capacity)
{
    bytes.append(static_cast<char>(name.size()));
    bytes.append(name);
    bytes.append(QByteArray(capacity - name.size(), 'x')); // junk beyond the length counts for nothing
}

// Builds one 48-byte appliance record: the name field at 0 to 30, a pad byte at 31, the picture at
// 32, the old-model and dimmer bytes at 36 and 37, two pad bytes, the code at 40 and the dim level
// at 44. The pad bytes are not zero, so a reader that used them would show it.
QByteArray apparaatImage(const QByteArray& name, qint32 picture, bool oud, bool dimmer, qint32 code, qint32 dimstand)
{
    QByteArray b;
    appendName(b, name, 30);
    b.append('\x7F'); // padding
    appendLe32(b, picture);
    b.append(static_cast<char>(oud));
    b.append(static_cast<char>(dimmer));
    b.append("\x55\x55", 2);
    appendLe32(b, code);
    appendLe32(b, dimstand);
    return b;
}

// Builds one 48-byte action record. Seven 32-bit fields (room, appliance, month, day, hour,
// minute, sun offset) sit at 0 to 24. The random flag is at 28, then three pad bytes, OnOffDim at
// 32, four pad bytes and the stamp as a little-endian double at 40.
QByteArray aktieRecordImage(qint32 ruimte, qint32 apparaat, qint32 maand, qint32 dag, qint32 uur, qint32 minuut,
    qint32 zon, bool random, qint32 onOffDim, double stamp)
{
    QByteArray b;
    for (const qint32 v : {ruimte, apparaat, maand, dag, uur, minuut, zon})
        appendLe32(b, v);
    b.append(static_cast<char>(random));
    b.append("\x11\x22\x33", 3);
    appendLe32(b, onOffDim);
    b.append("\x44\x44\x44\x44", 4);
    unsigned char d[8];
    LittleEndian::writeDouble(d, stamp);
    b.append(reinterpret_cast<const char*>(d), 8);
    return b;
}

// Each room takes a 36-byte header (name field, pad byte, picture) plus 16 x 48 bytes of
// appliances, so 804 bytes, and 16 rooms make the 12864-byte block. Room 1 gets only its header:
// its appliance bytes come from the zero fill.
QByteArray roomsSection()
{
    QByteArray rooms;
    appendName(rooms, "Keuken", 30);
    rooms.append('\0');
    appendLe32(rooms, 2);
    rooms.append(apparaatImage("Lamp", 0, false, true, 5, 12));
    rooms.append(apparaatImage("Oude schemerlamp", 1, true, false, 200, 1));
    // The empty slots carry code -1 and dim level 8, the same values a missing file gives.
    for (int i = 2; i < 16; ++i)
        rooms.append(apparaatImage("", -1, false, false, -1, 8));
    appendName(rooms, "Caf\xE9", 30); // Windows-1252 e acute
    rooms.append('\0');
    appendLe32(rooms, -1);
    // Rooms 2 to 15 stay all zero.
    while (rooms.size() < 12864)
        rooms.append('\0');
    return rooms;
}

// Each scene takes 32 bytes of name and pad plus 16 items of three 32-bit values (room, appliance,
// OnOffDim): 224 bytes, and 3584 for 16 scenes. Item 0 gets OnOffDim 17; item 1 gets appliance 1
// and OnOffDim 4.
QByteArray scenesSection()
{
    QByteArray scenes;
    appendName(scenes, "Avond", 30);
    scenes.append('\0');
    for (const qint32 v : {0, 0, 17, 0, 1, 4})
        appendLe32(scenes, v);
    for (int i = 2; i < 16; ++i)
        for (const qint32 v : {-1, -1, 0})
            appendLe32(scenes, v);
    while (scenes.size() < 3584)
        scenes.append('\0');
    return scenes;
}

// 14400 bytes are 300 records of 48. The reader leaves out records with room -1, so only the first
// and the third become actions. The third's OnOffDim of 0x0113 tests that only the low byte is
// kept.
QByteArray actionsSection()
{
    QByteArray actions;
    actions.append(aktieRecordImage(0, 1, 13, 255, 7, 5, 0, false, 17, 41746.5));
    actions.append(aktieRecordImage(-1, 0, 1, 1, 1, 1, 0, false, 0, 1.0)); // empty slot, skipped
    actions.append(aktieRecordImage(17, 0, 12, 24, 24, 0, 190, true, 0x0113, 41746.75));
    // This filler matches what the writer puts in unused slots: room -1, hour 24, OnOffDim 18.
    while (actions.size() < 14400)
        actions.append(aktieRecordImage(-1, -1, 0, 0, 24, 0, 0, false, 18, 0));
    return actions;
}

// Each section comes after a two-byte big-endian length, so 12864 is written as 0x32 0x40. The
// file totals 2 + 12864 + 2 + 3584 + 2 + 14400 = 30854 bytes; scenes start at 12868 and actions at
// 16454.
QByteArray wholeFile()
{
    QByteArray file;
    appendBeLength(file, 12864);
    file.append(roomsSection());
    appendBeLength(file, 3584);
    file.append(scenesSection());
    appendBeLength(file, 14400);
    file.append(actionsSection());
    return file;
}

class ZolvoDat : public ::testing::Test {
protected:
    // Unpins any fixed time, so the clock is free again for the next test.
    void TearDown() override { Clock::setFixed(std::nullopt); }
    TestFolder folder;
};

TEST_F(ZolvoDat, ReadsAFileBuiltByteByByte)
{
    folder.write("zolvo.dat", wholeFile());
    const TLoadSave store(folder.path());

    const Ruimte& keuken = store.Ruimtes[0];
    EXPECT_EQ(toQString(keuken.Omschrijving), "Keuken");
    EXPECT_EQ(keuken.Afbeelding, 2);
    EXPECT_EQ(toQString(keuken.Apparaten[0].Omschrijving), "Lamp");
    EXPECT_TRUE(keuken.Apparaten[0].Dimmer);
    EXPECT_FALSE(keuken.Apparaten[0].OudModel);
    EXPECT_EQ(keuken.Apparaten[0].Code, 5);
    EXPECT_EQ(keuken.Apparaten[0].Dimstand, 12);
    EXPECT_TRUE(keuken.Apparaten[1].OudModel);
    EXPECT_EQ(keuken.Apparaten[1].Code, 200);
    EXPECT_EQ(keuken.Apparaten[15].Code, -1);
    // The 0xE9 byte of the name is read through Windows-1252 as é.
    EXPECT_EQ(toQString(store.Ruimtes[1].Omschrijving), QString::fromUtf8("Café"));
    EXPECT_EQ(store.Ruimtes[1].Afbeelding, -1);

    EXPECT_EQ(toQString(store.Scenes[0].Omschrijving), "Avond");
    EXPECT_EQ(store.Scenes[0].Akties[0].OnOffDim, 17);
    EXPECT_EQ(store.Scenes[0].Akties[1].Apparaat, 1);
    EXPECT_EQ(store.Scenes[0].Akties[1].OnOffDim, 4);
    // Items 2 to 15 hold appliance -1 and are not counted.
    EXPECT_EQ(store.nrofactions(0), 2);

    const auto& actions = store.GlobalAktieListObject->mainList();
    ASSERT_EQ(actions.size(), 2u);
    const ProgAktie& first = *actions[0].second;
    EXPECT_EQ(first.Ruimte, 0);
    EXPECT_EQ(first.Apparaat, 1);
    EXPECT_EQ(first.Maand, 13);
    EXPECT_EQ(first.DagDatum, 255);
    EXPECT_EQ(first.Uur, 7);
    EXPECT_EQ(first.Minuut, 5);
    EXPECT_EQ(first.OnOffDim, 17);
    EXPECT_DOUBLE_EQ(first.randomNr, 41746.5);
    const ProgAktie& scene = *actions[1].second;
    EXPECT_EQ(scene.Ruimte, 17);
    EXPECT_EQ(scene.ZonOffset, 190);
    EXPECT_TRUE(scene.RandomB);
    EXPECT_EQ(scene.OnOffDim, 0x13) << "only the low byte of OnOffDim counts";
    EXPECT_DOUBLE_EQ(scene.randomNr, 41746.75);
}

TEST_F(ZolvoDat, MissingFileGivesDefaultsAndSavesTheFullLayout)
{
    // The fixed clock makes the stamp in unused action records predictable: noon gives the .5 of
    // 41746.5.
    Clock::setFixed(QDateTime(QDate(2014, 4, 17), QTime(12, 0)));
    TLoadSave store(folder.path());
    for (const Ruimte& ruimte : store.Ruimtes) {
        EXPECT_TRUE(ruimte.Omschrijving.empty());
        EXPECT_EQ(ruimte.Afbeelding, -1);
        for (const Apparaat& apparaat : ruimte.Apparaten) {
            EXPECT_EQ(apparaat.Code, -1);
            EXPECT_EQ(apparaat.Afbeelding, -1);
            EXPECT_EQ(apparaat.Dimstand, 8);
        }
    }
    for (const Scene& scene : store.Scenes)
        for (const Aktie& aktie : scene.Akties)
            EXPECT_EQ(aktie.Ruimte, -1);
    EXPECT_TRUE(store.GlobalAktieListObject->mainList().empty());
    EXPECT_FALSE(folder.exists("zolvo.dat")) << "loading never writes";

    store.SaveCfg();
    const QByteArray file = folder.read("zolvo.dat");
    ASSERT_EQ(file.size(), 30854);
    // The three length prefixes sit at 0, 12866 and 16452.
    EXPECT_EQ(file.mid(0, 2), QByteArray("\x32\x40", 2));
    EXPECT_EQ(file.mid(12866, 2), QByteArray("\x0E\x00", 2));
    EXPECT_EQ(file.mid(16452, 2), QByteArray("\x38\x40", 2));
    // Room 3, appliance 2: picture -1, code -1, dim level 8.
    const qsizetype apparaat = 2 + 3 * 804 + 36 + 2 * 48;
    // The 2 skips the rooms prefix, 804 is one room and 36 the room header; picture, code and dim
    // level sit at +32, +40 and +44.
    EXPECT_EQ(le32At(file, apparaat + 32), -1);
    EXPECT_EQ(le32At(file, apparaat + 40), -1);
    EXPECT_EQ(le32At(file, apparaat + 44), 8);
    // Scene 15, item 15: room -1, appliance -1, off.
    const qsizetype item = 12868 + 15 * 224 + 32 + 15 * 12;
    // 12868 is where scenes start, 224 is one scene, 32 the name field and 12 one item.
    EXPECT_EQ(le32At(file, item), -1);
    EXPECT_EQ(le32At(file, item + 4), -1);
    EXPECT_EQ(le32At(file, item + 8), 0);
    // The last action record is an empty action stamped with the time of writing.
    const qsizetype last = 16454 + 299 * 48;
    // 299 x 48 past 16454 is the last of the 300 records; offsets 12, 16, 32 and 40 are the day,
    // hour, OnOffDim and stamp.
    EXPECT_EQ(le32At(file, last), -1);
    EXPECT_EQ(le32At(file, last + 12), 0);
    EXPECT_EQ(le32At(file, last + 16), 24);
    EXPECT_EQ(le32At(file, last + 32), 18);
    EXPECT_DOUBLE_EQ(
        LittleEndian::readDouble(reinterpret_cast<const unsigned char*>(file.constData()) + last + 40), 41746.5);
}

TEST_F(ZolvoDat, WritesActionsInListOrderAndReadsThemBack)
{
    {
        // The inner block ends this store before the file is checked and loaded again.
        TLoadSave store(folder.path());
        // The name has 36 characters, so saving must cut it to fit the 30-character field.
        setShortString(store.Ruimtes[0].Omschrijving, QString::fromUtf8("Woonkamer beneden met een lange naam"));
        store.Ruimtes[0].Apparaten[0].Dimmer = true;
        // The rooms are given in the order 5, 0, 17, so the file shows that list order is kept
        // rather than sorted.
        for (const int ruimte : {5, 0, 17}) {
            auto aktie = std::make_shared<ProgAktie>();
            aktie->Ruimte = ruimte;
            aktie->Apparaat = 0;
            aktie->Maand = 3;
            aktie->Uur = 6;
            store.GlobalAktieListObject->addToMain(aktie);
        }
        store.SaveCfg();
    }
    const QByteArray file = folder.read("zolvo.dat");
    ASSERT_EQ(file.size(), 30854);
    EXPECT_EQ(static_cast<unsigned char>(file[2]), 30) << "name cut to 30 characters";
    EXPECT_EQ(file.mid(3, 30), QByteArray("Woonkamer beneden met een lang"));
    // The 2 is the length prefix, 36 the room header and 37 the dimmer byte of appliance 0.
    EXPECT_EQ(file[2 + 36 + 37], '\x01') << "Dimmer byte of room 0, appliance 0";
    const qsizetype actions = 16454;
    EXPECT_EQ(le32At(file, actions), 5);
    EXPECT_EQ(le32At(file, actions + 48), 0);
    EXPECT_EQ(le32At(file, actions + 96), 17);
    // The other 297 slots are written as empty records.
    for (int k = 3; k < 300; ++k) {
        EXPECT_EQ(le32At(file, actions + k * 48), -1);
        EXPECT_EQ(le32At(file, actions + k * 48 + 16), 24);
        EXPECT_EQ(le32At(file, actions + k * 48 + 32), 18);
    }

    const TLoadSave reloaded(folder.path());
    const auto& list = reloaded.GlobalAktieListObject->mainList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].second->Ruimte, 5);
    EXPECT_EQ(list[2].second->Ruimte, 17);
    EXPECT_EQ(toQString(reloaded.Ruimtes[0].Omschrijving), "Woonkamer beneden met een lang");
}

TEST_F(ZolvoDat, EveryEarlyEndOfTheFile)
{
    const QByteArray whole = wholeFile();
    // 16452 is where the actions length prefix begins.
    const int endOfScenes = 2 + 12864 + 2 + 3584;
    // Every cut inside the rooms or scenes sections is an input/output
    // error; every later cut loads rooms and scenes without actions.
    for (int length = 0; length < whole.size(); length += (length < endOfScenes + 8 ? 1 : 97)) {
        // One-byte steps cover every cut up to 8 bytes into the actions section; after that, steps
        // of 97 sample the rest.
        folder.write("zolvo.dat", whole.left(length));
        if (length < endOfScenes) {
            EXPECT_THROW(TLoadSave store(folder.path()), StoreIoError) << length;
        } else {
            // A cut inside the actions section drops every action, even records before the cut
            // that are whole.
            const TLoadSave store(folder.path());
            EXPECT_EQ(toQString(store.Scenes[0].Omschrijving), "Avond") << length;
            EXPECT_TRUE(store.GlobalAktieListObject->mainList().empty()) << length;
        }
    }
}

TEST_F(ZolvoDat, ShortAndOversizeSections)
{
    // A short rooms section fills the start of the block; the rest stays zero.
    QByteArray shortRooms;
    // 40 bytes cover room 0's 36-byte header and the first 4 bytes of appliance 0.
    appendBeLength(shortRooms, 40);
    shortRooms.append(roomsSection().left(40));
    appendBeLength(shortRooms, 3584);
    shortRooms.append(scenesSection());
    folder.write("zolvo.dat", shortRooms);
    {
        const TLoadSave store(folder.path());
        EXPECT_EQ(toQString(store.Ruimtes[0].Omschrijving), "Keuken");
        // Bytes past the 40 read as zero, not as the -1 defaults of a missing file.
        EXPECT_EQ(store.Ruimtes[0].Apparaten[0].Code, 0);
        EXPECT_EQ(store.Ruimtes[1].Afbeelding, 0);
    }

    // A rooms section longer than its block is refused.
    QByteArray oversize;
    // 12865 is one byte over the 12864-byte block, so the load is refused with an error that names
    // the file.
    appendBeLength(oversize, 12865);
    oversize.append(roomsSection());
    oversize.append('\0');
    appendBeLength(oversize, 3584);
    oversize.append(scenesSection());
    folder.write("zolvo.dat", oversize);
    try {
        const TLoadSave store(folder.path());
        FAIL() << "an oversize rooms section was accepted";
    } catch (const StoreIoError& error) {
        EXPECT_NE(std::string(error.what()).find("zolvo.dat"), std::string::npos) << error.what();
    }

    // A short actions section keeps the records it holds whole.
    QByteArray shortActions = wholeFile().left(16452);
    // 100 bytes hold two whole 48-byte records and 4 bytes of a third. The partial record is
    // dropped and the second is empty, which leaves one action.
    appendBeLength(shortActions, 100);
    shortActions.append(actionsSection().left(100));
    folder.write("zolvo.dat", shortActions);
    {
        const TLoadSave store(folder.path());
        EXPECT_EQ(store.GlobalAktieListObject->mainList().size(), 1u) << "two whole records, one of them empty";
    }

    // An actions section longer than 300 records keeps the first 300.
    QByteArray longActions = wholeFile().left(16452);
    // This makes 301 records; the extra one, with room 3, is dropped, so only the two real records
    // among the first 300 remain.
    appendBeLength(longActions, 14400 + 48);
    longActions.append(actionsSection());
    longActions.append(aktieRecordImage(3, 3, 3, 3, 3, 3, 0, false, 0, 2.0));
    folder.write("zolvo.dat", longActions);
    {
        const TLoadSave store(folder.path());
        EXPECT_EQ(store.GlobalAktieListObject->mainList().size(), 2u);
    }
}

TEST_F(ZolvoDat, AFailedSaveIsReportedAndKeepsTheOldFile)
{
    folder.write("zolvo.dat", wholeFile());
    TLoadSave store(folder.path());
    setShortString(store.Ruimtes[0].Omschrijving, "Zolder");
    // A folder in the place of "environment.dat" makes the second file fail.
    ASSERT_TRUE(QDir(folder.path()).mkdir("environment.dat"));
    // The save throws, and zolvo.dat must still hold the bytes the test wrote, not the new room
    // name.
    EXPECT_THROW(store.SaveCfg(), StoreIoError);
    EXPECT_EQ(folder.read("zolvo.dat"), wholeFile()) << "a save is all or nothing";
    // entryList counts files only, not the directory, so the single entry is zolvo.dat.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no temporary file is left behind";

    // A save into a folder that is gone fails as well and writes nothing.
    TLoadSave elsewhere(folder.file("missing"));
    EXPECT_THROW(elsewhere.SaveCfg(), StoreIoError);
}

TEST_F(ZolvoDat, CodesAndSceneCounts)
{
    TLoadSave store(folder.path());
    // With every code at -1, the first free code is 0.
    EXPECT_EQ(store.getfirstfreecode(), 0);
    store.Ruimtes[0].Apparaten[0].Code = 0;
    store.Ruimtes[4].Apparaten[15].Code = 1; // unused slots count too
    store.Ruimtes[15].Apparaten[3].Code = 3;
    EXPECT_TRUE(store.codeexists(3));
    EXPECT_FALSE(store.codeexists(2));
    // Codes 0, 1 and 3 are taken, so 2 is the lowest free one.
    EXPECT_EQ(store.getfirstfreecode(), 2);
    // Codes 0 to 255 fill all 256 slots, with room code / 16 and slot code % 16; with no code
    // free, the test expects 0.
    for (int code = 0; code < 256; ++code)
        store.Ruimtes[code / 16].Apparaten[code % 16].Code = code;
    EXPECT_EQ(store.getfirstfreecode(), 0);

    // Two items of scene 2 get appliances and count as two; scene 3 keeps its defaults and counts
    // none.
    store.Scenes[2].Akties[0].Apparaat = 4;
    store.Scenes[2].Akties[2].Apparaat = 7;
    EXPECT_EQ(store.nrofactions(2), 2);
    EXPECT_EQ(store.nrofactions(3), 0);
}

TEST_F(ZolvoDat, SingletonRecreatesAfterAFailedLoad)
{
    TLoadSave::setDataFolder(folder.path());
    // The file is only a rooms length prefix with nothing after it, so the load fails inside the
    // rooms section.
    folder.write("zolvo.dat", QByteArray("\x32\x40", 2));
    EXPECT_THROW(TLoadSave::instance(), StoreIoError);
    // A failed first load leaves no instance, so the next call to instance() tries again.
    EXPECT_EQ(TLoadSave::existing(), nullptr);

    folder.write("zolvo.dat", wholeFile());
    const auto store = TLoadSave::instance();
    EXPECT_EQ(toQString(store->Ruimtes[0].Omschrijving), "Keuken");
    EXPECT_EQ(TLoadSave::instance(), store);

    folder.write("zolvo.dat", QByteArray("\x32\x40", 2));
    // recreate loads afresh; when it fails, the store in use stays with its earlier contents.
    EXPECT_THROW(TLoadSave::recreate(), StoreIoError);
    EXPECT_EQ(TLoadSave::existing(), store) << "a damaged file leaves the store in use in place";
    EXPECT_EQ(toQString(TLoadSave::existing()->Ruimtes[0].Omschrijving), "Keuken");
    // Resetting the singleton and the data folder keeps later tests independent.
    TLoadSave::destroyInstance();
    TLoadSave::setDataFolder(QString());
}

} // namespace
