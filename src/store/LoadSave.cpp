/*
 * Holds the single store and its listeners, and reads and writes the switch file of rooms, scenes
 * and timer actions. instance() loads the store lazily under instanceMutex, while recreate() loads
 * a fresh one outside that lock, swaps it in and then calls copies of the listeners with no lock
 * held. The public constructor builds an empty store, finishes an interrupted replace of the
 * folder's files and then runs LoadCfg. SaveCfg stages the three data files and the picture lists
 * in one FileSet and commits them together. ReadSwitchFile is strict about the rooms and scenes
 * sections but lenient about the timer actions.
 */
#include "LoadSave.h"

#include "Clock.h"
#include "DataFile.h"
#include "DataFolder.h"
#include "FileSet.h"
#include "HouseEdits.h"
#include "RecordCodec.h"
#include "StoreError.h"
#include "StorePictureLists.h"

#include <QDir>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <vector>

namespace {

// Guards LoadSaveInstance, configuredFolder and pictureListsFactory.
std::mutex instanceMutex;
std::shared_ptr<TLoadSave> LoadSaveInstance;
QString configuredFolder;
PictureListsFactory pictureListsFactory;

std::mutex listenersMutex;
// Keyed by subscription id; ids start at 1 because lastListenerId is pre-incremented, so 0 can
// mean "no subscription".
std::map<int, std::function<void()>> replacedListeners;
int lastListenerId = 0;

// The caller holds instanceMutex.
QString configuredOrDefaultFolder()
{
    return configuredFolder.isEmpty() ? defaultDataFolder() : configuredFolder;
}

// The non-const data() detaches a shared QByteArray, so writing through this pointer never reaches
// another copy of the block.
auto* bytes(QByteArray& block)
{
    return reinterpret_cast<unsigned char*>(block.data());
}

// Record i is encoded at byte i × sizeof(Record); for example, with count 3 the records go at
// offsets 0, s and 2s, where s is the record size. Padding stays zero.
template <typename Record> QByteArray encodeArray(const Record* records, int count)
{
    QByteArray block(static_cast<qsizetype>(sizeof(Record)) * count, '\0');
    for (int i = 0; i < count; ++i)
        RecordCodec::encode(records[i], bytes(block) + i * sizeof(Record));
    return block;
}

// There is no length check, so the block must hold count × sizeof(Record) bytes.
template <typename Record> void decodeArray(QByteArray block, Record* records, int count)
{
    for (int i = 0; i < count; ++i)
        RecordCodec::decode(bytes(block) + i * sizeof(Record), records[i]);
}

// Field-by-field copy; the lower-case randomNr of the action becomes the record's RandomNr.
ProgAktieRecord toRecord(const ProgAktie& aktie)
{
    ProgAktieRecord r;
    r.Ruimte = aktie.Ruimte;
    r.Apparaat = aktie.Apparaat;
    r.Maand = aktie.Maand;
    r.DagDatum = aktie.DagDatum;
    r.Uur = aktie.Uur;
    r.Minuut = aktie.Minuut;
    r.ZonOffset = aktie.ZonOffset;
    r.RandomB = aktie.RandomB;
    r.OnOffDim = aktie.OnOffDim;
    r.RandomNr = aktie.randomNr;
    return r;
}

ProgAktiePtr fromRecord(const ProgAktieRecord& r)
{
    // Its stamp is the stored one; reading the clock for each would slow a start.
    auto aktie = std::make_shared<ProgAktie>(r.RandomNr);
    aktie->Ruimte = r.Ruimte;
    aktie->Apparaat = r.Apparaat;
    aktie->Maand = r.Maand;
    aktie->DagDatum = r.DagDatum;
    aktie->Uur = r.Uur;
    aktie->Minuut = r.Minuut;
    aktie->ZonOffset = r.ZonOffset;
    aktie->RandomB = r.RandomB;
    // Only the low byte is kept, so a stored 0x1FF becomes 0xFF.
    aktie->OnOffDim = static_cast<std::uint8_t>(r.OnOffDim & 0xFF);
    return aktie;
}

} // namespace

// Creation happens under the lock, so two threads never load the files twice. When the constructor
// throws, LoadSaveInstance stays empty and the next call tries again.
std::shared_ptr<TLoadSave> TLoadSave::instance()
{
    std::lock_guard lock(instanceMutex);
    if (!LoadSaveInstance)
        LoadSaveInstance = std::make_shared<TLoadSave>(configuredOrDefaultFolder());
    return LoadSaveInstance;
}

std::shared_ptr<TLoadSave> TLoadSave::recreate()
{
    // Loaded beside the one in use: a damaged file leaves that one in place,
    // and readers of the old one never see it destroyed under them.
    auto fresh = std::make_shared<TLoadSave>(dataFolder());
    std::shared_ptr<TLoadSave> old;
    {
        std::lock_guard lock(instanceMutex);
        // The old store is released only when `old` goes out of scope at the end, after the
        // listeners have run and outside instanceMutex.
        old = std::exchange(LoadSaveInstance, fresh);
    }
    // Copied, so that a listener may subscribe or end its subscription.
    std::vector<std::function<void()>> listeners;
    {
        std::lock_guard lock(listenersMutex);
        for (const auto& entry : replacedListeners)
            listeners.push_back(entry.second);
    }
    // No lock is held here, so a listener may call instance(), existing() or onReplaced() without
    // deadlock.
    for (const auto& listener : listeners)
        listener();
    return fresh;
}

std::shared_ptr<TLoadSave> TLoadSave::existing()
{
    std::lock_guard lock(instanceMutex);
    return LoadSaveInstance;
}

void TLoadSave::destroyInstance()
{
    // `old` is declared before the lock, so it is destroyed after the lock is released, and the
    // store's destructor never runs inside instanceMutex.
    std::shared_ptr<TLoadSave> old;
    std::lock_guard lock(instanceMutex);
    old = std::exchange(LoadSaveInstance, nullptr);
}

TLoadSave::Subscription TLoadSave::onReplaced(std::function<void()> listener)
{
    std::lock_guard lock(listenersMutex);
    const int id = ++lastListenerId;
    replacedListeners.emplace(id, std::move(listener));
    return Subscription(id);
}

// Takes the other's id and zeroes it. This subscription's previous id goes into the temporary
// `ended`, whose destructor removes that listener at the end of the block.
TLoadSave::Subscription& TLoadSave::Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other) {
        Subscription ended(std::exchange(_id, std::exchange(other._id, 0)));
    }
    return *this;
}

TLoadSave::Subscription::~Subscription()
{
    // A default or moved-from subscription has id 0 and owns no entry.
    if (_id == 0)
        return;
    std::lock_guard lock(listenersMutex);
    replacedListeners.erase(_id);
}

void TLoadSave::setDataFolder(const QString& folder)
{
    std::lock_guard lock(instanceMutex);
    configuredFolder = folder;
}

QString TLoadSave::dataFolder()
{
    std::lock_guard lock(instanceMutex);
    return configuredOrDefaultFolder();
}

void TLoadSave::setPictureListsFactory(PictureListsFactory factory)
{
    std::lock_guard lock(instanceMutex);
    pictureListsFactory = std::move(factory);
}

TLoadSave::TLoadSave(const QString& folder)
    : TLoadSave(folder, Unloaded {})
{
    // Runs before LoadCfg so that the files read are a complete set; a throw from either step
    // leaves no store behind.
    recoverInterruptedReplace(_folder);
    LoadCfg();
}

// Builds an empty store: no recovery and no reading. The picture lists come from the factory when
// one is set, otherwise they are StorePictureLists.
TLoadSave::TLoadSave(const QString& folder, Unloaded)
    : GlobalAktieListObject(std::make_unique<GlobalProgAktieList>())
    , _folder(folder)
    , _pictureLists(pictureListsFactory ? pictureListsFactory() : std::make_unique<StorePictureLists>())
{
}

void TLoadSave::checkConfigurationFiles(const QString& folder)
{
    StorePictureLists::check(folder);
    // Unloaded keeps this check from recovering or loading anything in `folder`. A missing file
    // just makes the Read call return false, so only a damaged one throws.
    TLoadSave scratch(folder, Unloaded {});
    scratch.ReadSwitchFile(scratch.filePath(switchFileName));
    scratch.ReadEnvironmentFile(scratch.filePath(environmentFileName));
}

TLoadSave::~TLoadSave() = default;

const StorePictureLists* TLoadSave::pictures() const
{
    // Null when a factory supplied some other PictureLists type.
    return dynamic_cast<const StorePictureLists*>(_pictureLists.get());
}

StorePictureLists* TLoadSave::pictures()
{
    return dynamic_cast<StorePictureLists*>(_pictureLists.get());
}

int TLoadSave::GetLanguage() const
{
    // atomic_ref needs a non-const object, hence the const_cast; relaxed order suffices because no
    // other data is published with the language.
    return std::atomic_ref(const_cast<std::int32_t&>(LanguageRec.Language)).load(std::memory_order_relaxed);
}

void TLoadSave::SetLanguage(int language)
{
    std::atomic_ref(LanguageRec.Language).store(language, std::memory_order_relaxed);
}

QString TLoadSave::filePath(const QString& name) const
{
    return QDir(_folder).filePath(name);
}

void TLoadSave::LoadCfg()
{
    // Picture lists first; then each data file that is absent falls back to its defaults, while a
    // damaged one throws out of LoadCfg.
    _pictureLists->load(_folder);
    if (!ReadSwitchFile(filePath(switchFileName)))
        InitZolvo();
    if (!ReadEnvironmentFile(filePath(environmentFileName)))
        InitEnvironment();
    if (!ReadLanguageFile(filePath(languageFileName)))
        InitLanguage();
}

void TLoadSave::SaveCfg()
{
    // The web service may change a picture meanwhile; what is written is
    // one consistent state.
    const std::lock_guard saving(_saveMutex);
    // Taking _saveMutex first means a save that waits for another does not hold the read lock
    // meanwhile. The shared lock then holds off writers, but not readers, until everything is
    // staged and committed.
    const std::shared_lock lock(_mutex);
    FileSet files(_folder);
    files.stage(QString::fromLatin1(switchFileName), SwitchFileContents());
    files.stage(QString::fromLatin1(environmentFileName), EnvironmentFileContents());
    files.stage(QString::fromLatin1(languageFileName), LanguageFileContents());
    _pictureLists->save(files);
    files.commit();
}

bool TLoadSave::ReadSwitchFile(const QString& fileName)
{
    const auto contents = DataFile::readIfExists(fileName);
    // False only when the file is absent. reader.next throws StoreIoError for a damaged section
    // before anything is decoded.
    if (!contents)
        return false;
    DataFile::SectionReader reader(fileName, *contents);
    // Rooms and scenes are decoded only when both sections are sound, so a
    // damaged file changes nothing.
    const QByteArray ruimtes = reader.next(ruimtesSectionSize, "rooms");
    const QByteArray scenes = reader.next(scenesSectionSize, "scenes");
    decodeArray(ruimtes, Ruimtes, nrofRuimtes);
    decodeArray(scenes, Scenes, nrofScenes);
    // The list is replaced before the actions are read, so a damaged action section leaves an
    // empty list, not the previous actions.
    GlobalAktieListObject = std::make_unique<GlobalProgAktieList>();

    // A damaged timer-action section costs the actions, not the rooms and
    // scenes. Records the section does not hold in full are left out; a
    // section longer than 300 records keeps the first 300.
    try {
        const QByteArray akties =
            reader.next(aktiesSectionSize, "timer-action", DataFile::SectionReader::Oversize::KeepBlock);
        // The length is capped at the section size, and the integer division drops a trailing
        // partial record; a stated length of 2.5 records keeps 2.
        const std::size_t heldRecords = std::min(reader.lastLength(), aktiesSectionSize) / sizeof(ProgAktieRecord);
        for (std::size_t k = 0; k < heldRecords; ++k) {
            ProgAktieRecord record;
            RecordCodec::decode(
                reinterpret_cast<const unsigned char*>(akties.constData()) + k * sizeof(ProgAktieRecord), record);
            // Records whose Ruimte is negative are skipped.
            if (record.Ruimte >= 0)
                GlobalAktieListObject->addToMain(fromRecord(record));
        }
    } catch (const StoreIoError&) {
    }
    return true;
}

QByteArray TLoadSave::SwitchFileContents() const
{
    QByteArray akties(static_cast<qsizetype>(aktiesSectionSize), '\0');
    const auto& mainList = GlobalAktieListObject->mainList();
    const ProgAktie empty; // the fields of a fresh action, stamped now
    // Always writes maxProgAkties slots. Unused slots take the fields of a fresh action, and
    // actions past maxProgAkties are not written.
    for (int k = 0; k < maxProgAkties; ++k) {
        const ProgAktie& aktie =
            k < static_cast<int>(mainList.size()) ? *mainList[static_cast<std::size_t>(k)].second : empty;
        RecordCodec::encode(toRecord(aktie), bytes(akties) + k * sizeof(ProgAktieRecord));
    }
    QByteArray file;
    // Only a capacity hint; the appended sections set the file's length.
    file.reserve(30854);
    DataFile::appendSection(file, encodeArray(Ruimtes, nrofRuimtes));
    DataFile::appendSection(file, encodeArray(Scenes, nrofScenes));
    DataFile::appendSection(file, akties);
    return file;
}

void TLoadSave::InitZolvo()
{
    for (auto& ruimte : Ruimtes)
        resetRuimte(ruimte);
    for (auto& scene : Scenes) {
        scene.Omschrijving = {};
        for (auto& aktie : scene.Akties)
            aktie = Aktie {-1, -1, 0};
    }
}

int TLoadSave::nrofactions(int scene) const
{
    // An out-of-range scene counts as having no actions.
    if (scene < 0 || scene >= nrofScenes)
        return 0;
    int count = 0;
    for (const auto& aktie : Scenes[scene].Akties)
        if (aktie.Apparaat != -1)
            ++count;
    return count;
}

bool TLoadSave::codeexists(int code) const
{
    for (const auto& ruimte : Ruimtes)
        for (const auto& apparaat : ruimte.Apparaten)
            if (apparaat.Code == code)
                return true;
    return false;
}

int TLoadSave::getfirstfreecode() const
{
    // Scans from 0 upward, so with codes 0, 1 and 3 in use the result is 2. With all 256 codes
    // taken, the result is 0 as well.
    for (int code = 0; code <= 255; ++code)
        if (!codeexists(code))
            return code;
    return 0;
}
