// zolvoctl config: the named configurations through the real program on
// temporary folders.
#include "Cp1252.h"
#include "FolderLock.h"
#include "LoadSave.h"
#include "TestFolder.h"
#include "ZolvoctlProcess.h"

#include <gtest/gtest.h>

namespace {

// zolvoctl config ARGS --dir DIR, which must succeed; its output.
QByteArray config(const TestFolder& dir, QStringList args)
{
    // The verb goes first and --dir last, after every argument the caller gives, so a name that
    // follows "--" can't be passed through this helper; see the direct call in the first test.
    args.prepend("config");
    args << "--dir" << dir.path();
    const ProcessResult run = zolvoctl(args);
    // EXPECT rather than ASSERT lets the test go on and still use the output, and the message
    // names the full command line and what zolvoctl wrote to stderr.
    EXPECT_EQ(run.exitCode, 0) << args.join(' ').toStdString() << ": " << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    return run.out;
}

// Stores a marker name in room 0 and writes it to the folder's files, so a later read can tell
// which configuration is in use.
void setRoom(const TestFolder& dir, const QString& name)
{
    TLoadSave store(dir.path());
    setShortString(store.Ruimtes[0].Omschrijving, name);
    store.SaveCfg();
}

QString room(const TestFolder& dir)
{
    // A fresh store reads the folder again, so the name comes from disk and not from any earlier
    // store.
    const TLoadSave store(dir.path());
    return toQString(store.Ruimtes[0].Omschrijving);
}

TEST(ZolvoctlConfig, SaveListLoadExportImportDelete)
{
    TestFolder data;
    setRoom(data, "Thuis");
    // With the picture list removed, finding it inside the saved configuration below shows that
    // save writes the store to the folder before copying it.
    QFile::remove(data.file("AppImageList.dat"));
    // A space and a non-ASCII letter in the name must survive as a folder name and be listed back
    // as UTF-8.
    const QString name = QString::fromUtf8("Zolvo 2026-12-13 0905 café");
    EXPECT_TRUE(config(data, {"save", name}).isEmpty()) << "success is quiet";
    EXPECT_EQ(config(data, {"list"}), name.toUtf8() + "\n");
    EXPECT_TRUE(data.exists("config/" + name + "/AppImageList.dat")) << "the store was saved first";

    setRoom(data, "Elders");
    EXPECT_TRUE(config(data, {"load", name}).isEmpty());
    EXPECT_EQ(room(data), "Thuis");

    TestFolder stick;
    config(data, {"export", stick.path()});
    TestFolder other;
    // Export evidently places its copy in a folder named "Zolvo back up" under the target, which a
    // second, empty data folder imports from here.
    config(other, {"import", stick.file("Zolvo back up")});
    EXPECT_EQ(config(other, {"list"}), name.toUtf8() + "\n");
    EXPECT_EQ(other.read("config/" + name + "/zolvo.dat"), data.read("config/" + name + "/zolvo.dat"));

    config(data, {"delete", name});
    EXPECT_TRUE(config(data, {"list"}).isEmpty());
    // Called directly because --dir must come before the verb here: the helper would append it
    // behind "--".
    EXPECT_EQ(zolvoctl({"config", "--dir", data.path(), "save", "--", "--oud"}).exitCode, 0);
    EXPECT_EQ(config(data, {"list"}), "--oud\n") << "after \"--\" a name may start with \"--\"";
    EXPECT_EQ(room(data), "Thuis") << "delete leaves the files in use";
}

TEST(ZolvoctlConfig, ChangesAreRefusedWhileAnotherProgramHoldsTheFolder)
{
    TestFolder data;
    setRoom(data, "Thuis");
    config(data, {"save", "Bewaard"});
    FolderLock lock;
    QString problem;
    // The lock is held by this test process, so zolvoctl meets the folder as one already in use by
    // another program.
    ASSERT_TRUE(lock.acquire(data.path(), problem)) << problem.toStdString();

    for (const char* action : {"save", "load", "delete"}) {
        const ProcessResult run = zolvoctl({"config", action, "Bewaard", "--dir", data.path()});
        EXPECT_NE(run.exitCode, 0) << action;
        EXPECT_TRUE(run.err.startsWith("zolvoctl: ") && run.err.contains("in use by another Zolvo program"))
            << action << ": " << run.err.toStdString();
    }
    EXPECT_EQ(config(data, {"list"}), "Bewaard\n") << "reading needs no lock";
    // The refused delete left the saved configuration in place.
    EXPECT_TRUE(data.exists("config/Bewaard/zolvo.dat"));
}

TEST(ZolvoctlConfig, ErrorsArePrintedWithANonZeroExit)
{
    TestFolder data;
    setRoom(data, "Thuis");
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"load", "Nergens"}, "zolvoctl: There is no configuration named \"Nergens\""},
        {{"save", ".."}, "zolvoctl: The names \".\" and \"..\" stand for folders"},
        {{"delete", ".."}, "zolvoctl: The names \".\" and \"..\" stand for folders"},
        {{"export", data.path()}, "zolvoctl: Nothing was exported"},
        {{"import", data.file("nothing here")}, "zolvoctl: Nothing was imported"},
        {{"save"}, "zolvoctl: config takes"},
        {{"rename", "a"}, "zolvoctl: config takes"},
    };
    for (const auto& c : cases) {
        const ProcessResult run = zolvoctl(QStringList {"config"} + c.args + QStringList {"--dir", data.path()});
        EXPECT_NE(run.exitCode, 0) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.startsWith(c.message)) << c.args.join(' ').toStdString() << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    EXPECT_EQ(room(data), "Thuis");
    // Even the refused save of ".." and the failed export leave no config folder behind.
    EXPECT_FALSE(data.exists("config")) << "nothing was made";
}

} // namespace
