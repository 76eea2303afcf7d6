// Replacing several files all or nothing: a crash at every point of a
// commit, simulated by ending a child process there, and what recovery makes
// of it.
#include "FileSet.h"

#include "Cp1252.h"
#include "DataFile.h"
#include "LoadSave.h"
#include "StoreError.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The three files replaced as one set; the expected listing in expectSet holds them in name order.
const QStringList names = {"one.dat", "two.dat", "three.dat"};

// Each file holds the version followed by its own name, such as "oldone.dat", so a file of the
// wrong version or one written under the wrong name both show.
void writeSet(const TestFolder& folder, const QByteArray& version)
{
    for (const QString& name : names)
        folder.write(name, version + name.toLatin1());
}

void expectSet(const TestFolder& folder, const QByteArray& version)
{
    for (const QString& name : names)
        EXPECT_EQ(folder.read(name), version + name.toLatin1()) << name.toStdString();
    // Hidden files are listed too, so any staged copy or commit record still in the folder makes
    // the listing differ.
    const QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, QStringList({"one.dat", "three.dat", "two.dat"})) << "no staged files or record remain";
}

// The four points where the child ends: before the commit starts, once the commit record is
// written, and after the first and after the third, the last, rename.
enum class CrashAt { AfterStaging, AfterRecord, AfterFirstRename, AfterLastRename };

// Replaces the set with "new" in a child process that ends at `crash`
// without cleaning up, as a power cut would.
void replaceUntilCrash(const QString& folder, CrashAt crash)
{
    // The child does the replace and ends with _exit, so no destructor or test teardown runs there
    // and whatever FileSet left on disk stays as it is.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int renames = 0;
        // renames counts the Renamed steps; the increment sits in the second clause, so it runs
        // for every Renamed step before the third clause tests for 3.
        FileSet::setStepHookForTesting([&](FileSet::Step step) {
            if ((step == FileSet::Step::Recorded && crash == CrashAt::AfterRecord) ||
                (step == FileSet::Step::Renamed && ++renames == 1 && crash == CrashAt::AfterFirstRename) ||
                (step == FileSet::Step::Renamed && renames == 3 && crash == CrashAt::AfterLastRename))
                ::_exit(0);
        });
        try {
            FileSet set(folder);
            for (const QString& name : names)
                set.stage(name, "new" + name.toLatin1());
            if (crash == CrashAt::AfterStaging)
                ::_exit(0);
            // A commit that completes or throws falls through to _exit(1); only a crash point
            // exits with 0, which the parent requires.
            set.commit();
        } catch (...) {
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child reached its crash point";
}

TEST(FileSet, CommitReplacesEveryFileAndLeavesNothingBehind)
{
    TestFolder folder;
    writeSet(folder, "old");
    {
        FileSet set(folder.path());
        for (const QString& name : names)
            set.stage(name, "new" + name.toLatin1());
        // Staging writes beside the real files, not over them.
        EXPECT_EQ(folder.read("one.dat"), "oldone.dat") << "nothing changes before the commit";
        set.commit();
    }
    expectSet(folder, "new");
}

TEST(FileSet, DroppedBeforeCommitLeavesTheOldFiles)
{
    TestFolder folder;
    writeSet(folder, "old");
    {
        FileSet set(folder.path());
        // Only one file is staged and the set is dropped uncommitted; expectSet also checks that
        // its staged copy went.
        set.stage("one.dat", "newone.dat");
    }
    expectSet(folder, "old");
}

TEST(FileSet, RecoveryAfterACrashGivesTheWholeOldOrTheWholeNewSet)
{
    // Before the commit record exists recovery drops the staged files; once it exists recovery
    // finishes the renames, so every later crash gives the new set.
    const struct {
        CrashAt crash;
        const char* expected;
    } cases[] = {
        {CrashAt::AfterStaging, "old"},
        {CrashAt::AfterRecord, "new"},
        {CrashAt::AfterFirstRename, "new"},
        {CrashAt::AfterLastRename, "new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.crash));
        TestFolder folder;
        writeSet(folder, "old");
        replaceUntilCrash(folder.path(), c.crash);
        recoverInterruptedReplace(folder.path());
        expectSet(folder, c.expected);
        // A second recovery on a folder that is already whole must change nothing.
        recoverInterruptedReplace(folder.path());
        expectSet(folder, c.expected);
    }
}

TEST(FileSet, ANewSetRecoversTheFolderBeforeStaging)
{
    TestFolder folder;
    writeSet(folder, "old");
    replaceUntilCrash(folder.path(), CrashAt::AfterFirstRename);
    {
        // Its staged file must not be taken for the crashed one's.
        FileSet set(folder.path());
        set.stage("two.dat", "latertwo.dat");
    }
    expectSet(folder, "new");
}

TEST(FileSet, RecoveryLeavesAReplacementInProgressAlone)
{
    TestFolder folder;
    writeSet(folder, "old");
    FileSet set(folder.path());
    for (const QString& name : names)
        set.stage(name, "new" + name.toLatin1());
    // The set has staged but not committed, so there is no record yet and recovery must keep its
    // staged files.
    recoverInterruptedReplace(folder.path());
    EXPECT_TRUE(folder.exists(QString("one.dat") + stagedFileSuffix));
    set.commit();
    expectSet(folder, "new");
}

TEST(FileSet, AStoreOnTheFolderFinishesAnInterruptedReplacementBeforeReading)
{
    TestFolder folder;
    {
        TLoadSave store(folder.path());
        setShortString(store.Ruimtes[0].Omschrijving, "Oud");
        store.SaveCfg();
    }
    // The bytes an earlier save wrote, used below as the old file.
    const QByteArray oldFile = folder.read(switchFileName);
    {
        TLoadSave store(folder.path());
        setShortString(store.Ruimtes[0].Omschrijving, "Nieuw");
        store.SaveCfg();
    }
    const QByteArray newFile = folder.read(switchFileName);
    // Rebuilds by hand what a crash after the record leaves: the old file in place, the new one as
    // its staged copy and a record naming it.
    folder.write(switchFileName, oldFile);
    folder.write(QString(switchFileName) + stagedFileSuffix, newFile);
    folder.write(replaceRecordName, switchFileName);

    // Constructing the store finishes the replacement before reading, so it reads the new room
    // name and the record is gone.
    const TLoadSave store(folder.path());
    EXPECT_EQ(toQString(store.Ruimtes[0].Omschrijving), "Nieuw");
    EXPECT_FALSE(folder.exists(replaceRecordName));
}

TEST(FileSet, AFullDiskWhileStagingOrRecordingKeepsTheOldSet)
{
    // Three staged files, then the record: a failure at each of the four writes.
    for (int nth = 1; nth <= 4; ++nth) {
        SCOPED_TRACE(nth);
        TestFolder folder;
        writeSet(folder, "old");
        // The nth data-file write fails as on a full disk; resetting to 0 afterwards keeps the
        // failure from reaching the next round.
        DataFile::failNthWriteForTesting(nth);
        try {
            FileSet set(folder.path());
            for (const QString& name : names)
                set.stage(name, "new" + name.toLatin1());
            set.commit();
            // Reached only if the injected failure let the commit complete.
            ADD_FAILURE() << "the write did not fail";
        } catch (const StoreIoError& error) {
            EXPECT_NE(std::string(error.what()).find("No space left on device"), std::string::npos) << error.what();
        }
        DataFile::failNthWriteForTesting(0);
        expectSet(folder, "old");
    }
}

} // namespace
