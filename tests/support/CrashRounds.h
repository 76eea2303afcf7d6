#pragma once

// The crash tests: an old set of data files on disk that a save replaces by
// a new one, a process killed at a random moment of it, and what the folder
// holds afterwards.
#include "FileSet.h"
#include "FullProgram.h"
#include "ItemPictures.h"
#include "LoadSave.h"
#include "Picture.h"
#include "StorePictureLists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

#include <sys/inotify.h>
#include <unistd.h>

using FileBytes = std::map<QString, QByteArray>;

inline const QStringList crashDataFileNames = {QLatin1String(switchFileName), QLatin1String(environmentFileName),
    QLatin1String(languageFileName), QLatin1String(ruimteImageListFileName), QLatin1String(appImageListFileName),
    QLatin1String(customRuimteImageListFileName), QLatin1String(customAppImageListFileName)};

// The number of rounds: `fallback`, or the environment's `variable` (the
// longer runs of tools/crash-test.sh).
inline int crashRounds(const char* variable, int fallback)
{
    const char* value = std::getenv(variable);
    return value && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

// A full house whose 300 timer actions fill the file's section, so that a
// save writes no fresh time stamps and its bytes are known in advance, with
// a picture for every appliance and room. It is saved in `folder` as an
// older program left it: the bytes beyond the room names' lengths not
// zeroed, and without environment.dat and language.dat. A save therefore
// rewrites zolvo.dat, creates two files and writes the picture lists again.
inline void writeOldConfiguration(const QString& folder)
{
    {
        TLoadSave store(folder);
        fillFullProgram(store);
        for (int i = 0; store.GlobalAktieListObject->mainList().size() < static_cast<std::size_t>(maxProgAkties); ++i) {
            auto aktie = std::make_shared<ProgAktie>(41000.0 + i);
            aktie->Ruimte = i % 4;
            aktie->Apparaat = 1 + i % 3;
            aktie->DagDatum = 1 + i % 28;
            aktie->Uur = i % 24;
            aktie->Minuut = (i * 17) % 60;
            aktie->OnOffDim = 17;
            store.GlobalAktieListObject->addToMain(aktie);
        }
        auto patterned = [](int seed) {
            Picture picture(130, 80);
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 130; ++x)
                    picture.setPixel(x, y, rgb(x * 2 + seed, y * 3 + seed * 7, (x ^ y) + seed * 13));
            return picture;
        };
        for (int room = 0; room < 4; ++room) {
            giveRuimtePicture(store, room, patterned(100 + room));
            for (int app = 0; app < 4; ++app)
                giveApparaatPicture(store, room, app, patterned(room * 4 + app));
        }
        store.SaveCfg();
    }
    QFile::remove(QDir(folder).filePath(QLatin1String(environmentFileName)));
    QFile::remove(QDir(folder).filePath(QLatin1String(languageFileName)));
    QFile file(QDir(folder).filePath(QLatin1String(switchFileName)));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // Each room record: a length byte and 30 characters first, after the
    // section's two-byte length.
    for (int room = 0; room < nrofRuimtes; ++room) {
        const qsizetype name = 2 + room * static_cast<qsizetype>(sizeof(Ruimte));
        for (qsizetype i = name + 1 + static_cast<std::uint8_t>(bytes[name]); i < name + 31; ++i)
            bytes[i] = 'x';
    }
    file.seek(0);
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The data files of `folder` that exist, with their bytes.
inline FileBytes dataFiles(const QString& folder)
{
    FileBytes files;
    for (const QString& name : crashDataFileNames) {
        QFile file(QDir(folder).filePath(name));
        if (file.open(QIODevice::ReadOnly))
            files[name] = file.readAll();
    }
    return files;
}

// What only a save in progress leaves: staged files, the commit record and
// temporary files.
inline QStringList saveLeftovers(const QString& folder)
{
    QStringList left;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (name.endsWith(QLatin1String(stagedFileSuffix)) || name == QLatin1String(replaceRecordName) ||
            name.contains(QLatin1String(".zolvo-tmp.")))
            left.append(name);
    return left;
}

// Puts `files` in place of the data files of `folder` and removes what a
// save left there.
inline void resetDataFiles(const QString& folder, const FileBytes& files)
{
    for (const QString& name : crashDataFileNames + saveLeftovers(folder))
        QFile::remove(QDir(folder).filePath(name));
    for (const auto& [name, bytes] : files) {
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
}

// When a save in a folder stages its first file and when it removes its
// commit record (the new files are in place), from the watch's making.
class SaveWatch {
public:
    using Clock = std::chrono::steady_clock;

    explicit SaveWatch(const QString& folder)
        : _fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(::inotify_add_watch(_fd, QFile::encodeName(folder).constData(), IN_CREATE | IN_DELETE), 0);
    }
    ~SaveWatch() { ::close(_fd); }
    SaveWatch(const SaveWatch&) = delete;
    SaveWatch& operator=(const SaveWatch&) = delete;

    // Takes the events that arrived since the last call.
    void poll()
    {
        alignas(inotify_event) char events[4096];
        for (ssize_t n; (n = ::read(_fd, events, sizeof events)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                const QByteArray name = event->len > 0 ? QByteArray(event->name) : QByteArray();
                if ((event->mask & IN_CREATE) && name.endsWith(stagedFileSuffix) && !begins)
                    begins = Clock::now() - _start;
                if ((event->mask & IN_DELETE) && name == replaceRecordName)
                    ends = Clock::now() - _start;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

    std::optional<Clock::duration> begins;
    std::optional<Clock::duration> ends;

private:
    int _fd;
    Clock::time_point _start = Clock::now();
};

// Where the kills landed, told apart by what the folder held before recovery.
struct KillTally {
    int beforeSave = 0; // the old set, nothing written yet
    int staging = 0; // staged files without a commit record
    int committing = 0; // the commit record: files being renamed
    int afterSave = 0; // the new set in place (or the process had ended)
    int recoveredOld = 0;
    int recoveredNew = 0;

    void print(const char* what, int rounds) const
    {
        std::printf("%s: %d kills: %d before the save, %d while staging, %d in the commit, %d after it; "
                    "recovered to the old set %d times, to the new set %d times\n",
            what, rounds, beforeSave, staging, committing, afterSave, recoveredOld, recoveredNew);
        std::fflush(stdout);
    }
};

// After a kill: each data file is whole, the old one or the new one; then a
// store made on the folder (as every start of the program and zolvoctl
// makes one) recovers the whole old set or the whole new one, with nothing
// of the save left.
inline void checkAfterKill(const QString& folder, const FileBytes& oldSet, const FileBytes& newSet, KillTally& tally)
{
    const FileBytes found = dataFiles(folder);
    const QStringList left = saveLeftovers(folder);
    for (const QString& name : crashDataFileNames) {
        SCOPED_TRACE(name.toStdString());
        const auto now = found.find(name);
        const auto was = oldSet.find(name);
        const auto will = newSet.find(name);
        if (now == found.end())
            EXPECT_TRUE(was == oldSet.end() || will == newSet.end()) << "a file of both sets is gone";
        else
            EXPECT_TRUE((was != oldSet.end() && now->second == was->second) ||
                (will != newSet.end() && now->second == will->second))
                << "neither the old file nor the new one (" << now->second.size() << " bytes)";
    }
    if (left.contains(QLatin1String(replaceRecordName)))
        ++tally.committing;
    else if (!left.isEmpty())
        ++tally.staging;
    else if (found == oldSet)
        ++tally.beforeSave;
    else if (found == newSet)
        ++tally.afterSave;
    else
        ADD_FAILURE() << "a mix of the old set and the new one without a commit record";

    {
        TLoadSave store(folder);
    }
    const FileBytes recovered = dataFiles(folder);
    EXPECT_TRUE(recovered == oldSet || recovered == newSet) << "a mix of the old set and the new one";
    EXPECT_EQ(saveLeftovers(folder), QStringList()) << "left by the save after recovery";
    tally.recoveredOld += recovered == oldSet;
    tally.recoveredNew += recovered == newSet;
}
