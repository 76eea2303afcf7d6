// What a save killed while writing leaves behind: gone at the next start or
// save, while a file that a running write holds stays.
#include "DataFile.h"
#include "FileSet.h"
#include "LoadSave.h"
#include "StorePictureLists.h"
#include "TestFolder.h"

#include <QDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Plain and hidden files of the test folder, without subfolders.
QStringList filesIn(const TestFolder& folder)
{
    return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
}

// Sorted before joining, so two listings compare by content and print readably when they differ.
std::string joined(QStringList names)
{
    names.sort();
    return names.join(QLatin1Char(' ')).toStdString();
}

// A temporary file that a write in progress (this object) holds locked.
class HeldTemporary {
public:
    // Writes the file, opens it and takes an exclusive flock that lasts until the destructor
    // closes the descriptor, as a save still writing would hold it.
    HeldTemporary(const TestFolder& folder, const QString& name)
    {
        folder.write(name, "being written");
        _fd = ::open(QFile::encodeName(folder.file(name)).constData(), O_RDONLY | O_CLOEXEC);
        EXPECT_EQ(::flock(_fd, LOCK_EX), 0);
    }
    ~HeldTemporary() { ::close(_fd); }
    HeldTemporary(const HeldTemporary&) = delete;
    HeldTemporary& operator=(const HeldTemporary&) = delete;

private:
    int _fd = -1;
};

TEST(LeftFiles, TemporariesOfAKilledSaveGoAtTheNextStartOrSave)
{
    for (const bool atSave : {false, true}) {
        SCOPED_TRACE(atSave ? "save" : "start");
        TestFolder folder;
        TLoadSave(folder.path()).SaveCfg();
        const QStringList saved = filesIn(folder);
        auto store = atSave ? std::make_unique<TLoadSave>(folder.path()) : nullptr;

        // Named like a data file's temporary, with the temporary infix and a numeric tail, and
        // large, as a killed save would leave it.
        const QString left = QString(customAppImageListFileName) + DataFile::temporaryFileInfix + "4242.0";
        const QString staged = QString(switchFileName) + stagedFileSuffix;
        const QString held = QString(switchFileName) + DataFile::temporaryFileInfix + "4243.7";
        folder.write(left, QByteArray(100000, 'p'));
        folder.write(staged, "killed before its commit record");
        // A file of the user's that matches no temporary or staged name, so it must stay.
        folder.write("zolvo.dat.backup", "the user's own copy");
        const HeldTemporary writing(folder, held);

        // With atSave the store already exists, so only its save can clear the leftovers;
        // otherwise constructing it must.
        if (store)
            store->SaveCfg();
        else
            store = std::make_unique<TLoadSave>(folder.path());
        // What the first save wrote plus the held temporary and the backup copy: the unheld
        // temporary and the staged file are gone.
        EXPECT_EQ(joined(filesIn(folder)), joined(saved + QStringList {held, "zolvo.dat.backup"}));
    }
}

} // namespace
