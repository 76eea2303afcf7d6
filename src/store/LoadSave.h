#pragma once

#include "Environment.h"
#include "PictureLists.h"
#include "ProgAktieList.h"
#include "Records.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <utility>

class StorePictureLists;

// The configuration store: rooms, scenes, timer actions, environment,
// language and picture lists, loaded from the data files in the program
// folder on first use and written back only by SaveCfg.
//
// One rule guards it. The single instance is shared by the GUI thread, the
// web service's threads and uploads, so its contents are read inside
// read(fn), for the whole of one consistent view, and changed inside
// write(fn), for the whole of one user edit. What fn calls (house edits,
// item pictures, the timer-action lists, nrofactions, the codecs) works on
// the store it is handed and never locks; only read, write and SaveCfg do.
// The lock is not recursive: never call read, write or SaveCfg inside fn.
// A store made for one caller alone (tests, zolvoctl's resave) may be used
// directly.
//
// The single instance is handed out as a shared pointer: recreate() puts a
// new one in place while whoever holds the old one (a request being
// answered, an upload) finishes on it.
class TLoadSave {
public:
    // The single store, created (and loaded) on the first call. Throws
    // StoreIoError when a data file is damaged; the next call tries again.
    static std::shared_ptr<TLoadSave> instance();
    // Loads a new store from the data files and puts it in place of the
    // single one, then tells the listeners of replaced(). When a file is
    // damaged it throws StoreIoError naming it and the store in use stays.
    static std::shared_ptr<TLoadSave> recreate();
    // The store if it exists, without creating it.
    static std::shared_ptr<TLoadSave> existing();
    // Drops the store without saving (program end, tests).
    static void destroyInstance();

    // Runs `listener` on the thread that called recreate(), after the new
    // store is in place, until the returned subscription ends.
    class Subscription;
    [[nodiscard]] static Subscription onReplaced(std::function<void()> listener);

    // The folder of the data files for stores made from now on; by default
    // the one of the rule in DataFolder.h (next to the executable, or the
    // user's data folder for an installed program).
    static void setDataFolder(const QString& folder);
    static QString dataFolder();
    static void setPictureListsFactory(PictureListsFactory factory);

    // A store of its own on `folder`, apart from the single instance. A
    // replacement of the folder's files that a crash interrupted is finished
    // first (recoverInterruptedReplace, FileSet.h).
    explicit TLoadSave(const QString& folder);
    ~TLoadSave();
    TLoadSave(const TLoadSave&) = delete;
    TLoadSave& operator=(const TLoadSave&) = delete;

    // `fn(const TLoadSave&)` under the shared lock; returns what fn returns.
    template <class Fn> decltype(auto) read(Fn&& fn) const
    {
        const std::shared_lock lock(_mutex);
        return std::forward<Fn>(fn)(*this);
    }
    // `fn(TLoadSave&)` under the exclusive lock; returns what fn returns.
    template <class Fn> decltype(auto) write(Fn&& fn)
    {
        const std::unique_lock lock(_mutex);
        return std::forward<Fn>(fn)(*this);
    }

    // Reads the configuration files of `folder` (all but the language) as
    // LoadCfg does, into a store that is then dropped, and writes nothing: a
    // damaged file, a damaged picture list too, throws StoreIoError naming it.
    static void checkConfigurationFiles(const QString& folder);

    void LoadCfg();
    // Writes the data files from one consistent state; takes the read lock.
    // All or nothing (FileSet.h): every file is written beside its target
    // first, so a failure (a full disk) leaves the whole old set.
    void SaveCfg();

    bool ReadSwitchFile(const QString& fileName);
    QByteArray SwitchFileContents() const;
    bool ReadEnvironmentFile(const QString& fileName);
    QByteArray EnvironmentFileContents() const;
    bool ReadLanguageFile(const QString& fileName);
    QByteArray LanguageFileContents() const;

    void InitZolvo();
    void InitEnvironment();
    void InitLanguage();

    // Any thread may ask for the language (every text needs it), so it is
    // read and set atomically and asking never takes the lock.
    int GetLanguage() const;
    void SetLanguage(int language);

    int nrofactions(int scene) const;
    bool codeexists(int code) const;
    int getfirstfreecode() const;

    static QStringList getLanden();
    static QStringList getPlaatsen(const QString& land);
    static int getLocatieIndex(const QString& land, const QString& plaats);
    static Locat getLocatie(const QString& land, const QString& plaats);

    QString folder() const { return _folder; }
    QString filePath(const QString& name) const;
    PictureLists* pictureLists() { return _pictureLists.get(); }
    // The picture lists when they are the store's own (no other factory set).
    const StorePictureLists* pictures() const;
    StorePictureLists* pictures();

    Ruimte Ruimtes[nrofRuimtes] = {};
    Scene Scenes[nrofScenes] = {};
    EnvironmentRecord Environment;
    LanguageRecord LanguageRec;
    std::unique_ptr<GlobalProgAktieList> GlobalAktieListObject;

private:
    struct Unloaded { };
    TLoadSave(const QString& folder, Unloaded);

    mutable std::shared_mutex _mutex;
    // One save at a time: a FileSet holds the folder alone.
    std::mutex _saveMutex;
    QString _folder;
    std::unique_ptr<PictureLists> _pictureLists;
};

class TLoadSave::Subscription {
public:
    Subscription() = default;
    explicit Subscription(int id)
        : _id(id)
    {
    }
    Subscription(Subscription&& other) noexcept
        : _id(std::exchange(other._id, 0))
    {
    }
    Subscription& operator=(Subscription&& other) noexcept;
    ~Subscription();

private:
    int _id = 0;
};

// File names of the data files in the program folder.
inline constexpr const char* switchFileName = "zolvo.dat";
inline constexpr const char* environmentFileName = "environment.dat";
inline constexpr const char* languageFileName = "language.dat";
