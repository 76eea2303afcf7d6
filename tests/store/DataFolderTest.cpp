// The rule for where the data files live, on real folders: next to a
// program that may write its own folder, in the user's data folder for an
// installed one; and making that folder, or saying why it cannot be made.
#include "DataFolder.h"

#include "SmallDisk.h"
#include "TestFolder.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <sys/mount.h>
#include <sys/stat.h>

namespace {

// Three shapes of folder around the executable that the rule tells apart: InstallTree alone has
// the program's own folder under usr/share beside usr/bin, which marks an installed copy, while
// BinWithoutShare has usr/share but not that folder, so it counts as an unpacked copy.
enum class Layout {
    PlainFolder, // an unpacked copy, the build folder
    InstallTree, // <prefix>/bin with <prefix>/share/zolvo
    BinWithoutShare, // a copy unpacked into some "bin" folder
};

// One row of the rule table: a layout, the answer the writability probe gives, the XDG_DATA_HOME
// value and the folder the rule must pick.
struct Case {
    const char* what;
    Layout layout;
    bool writable;
    // An "@" is replaced by the test folder's path, so "@xdg/" becomes "<test folder>/xdg/"; ""
    // stands for unset or empty, and "data" is a relative value.
    const char* xdgDataHome; // relative to the test folder when it starts with "@"
    const char* expected; // "exe", or a path relative to the test folder
};

// For a plain folder writability alone decides, an install tree goes to the XDG folder whatever
// the probe says, and an empty or relative XDG value falls back to home/.local/share.
const Case cases[] = {
    {"writable folder: next to the executable", Layout::PlainFolder, true, "@xdg", "exe"},
    {"folder not writable: the XDG folder", Layout::PlainFolder, false, "@xdg", "xdg/zolvo"},
    {"install tree, although writable (root)", Layout::InstallTree, true, "@xdg", "xdg/zolvo"},
    {"install tree, not writable", Layout::InstallTree, false, "@xdg", "xdg/zolvo"},
    {"a bin folder without share/zolvo is no install tree", Layout::BinWithoutShare, true, "@xdg", "exe"},
    {"XDG_DATA_HOME unset or empty: ~/.local/share", Layout::PlainFolder, false, "", "home/.local/share/zolvo"},
    {"XDG_DATA_HOME relative: ignored", Layout::InstallTree, true, "data", "home/.local/share/zolvo"},
    {"XDG_DATA_HOME with a trailing slash", Layout::PlainFolder, false, "@xdg/", "xdg/zolvo"},
};

TEST(DataFolder, FollowsTheRuleForEveryLayout)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each row, so folders made for one layout cannot change the answer for
        // the next.
        TestFolder folder;
        QString executableFolder = folder.file("portable");
        if (c.layout == Layout::InstallTree) {
            executableFolder = folder.file("usr/bin");
            // mkpath makes usr/share on the way, so the install tree has both levels.
            ASSERT_TRUE(QDir().mkpath(folder.file("usr/share/zolvo")));
        } else if (c.layout == Layout::BinWithoutShare) {
            executableFolder = folder.file("usr/bin");
            ASSERT_TRUE(QDir().mkpath(folder.file("usr/share")));
        }
        ASSERT_TRUE(QDir().mkpath(executableFolder));
        QString xdg = QString::fromUtf8(c.xdgDataHome);
        if (xdg.startsWith('@'))
            xdg = folder.file(xdg.mid(1));
        QStringList asked;
        // The probe never touches the disk: it records each folder it is asked about and answers
        // c.writable, which lets the writable install tree row stand for running as root.
        const DataFolderFacts facts {executableFolder, xdg, folder.file("home"), [&](const QString& f) {
                                         asked << f;
                                         return c.writable;
                                     }};
        const QString expected = QLatin1String(c.expected) == "exe" ? executableFolder : folder.file(c.expected);
        EXPECT_EQ(dataFolderFor(facts).toStdString(), expected.toStdString());
        // The probe is asked once, about the executable's folder only, even for an install tree
        // whose answer does not depend on it.
        EXPECT_EQ(asked, QStringList {executableFolder}) << "writability is asked of the executable's folder";
    }
}

TEST(DataFolder, WithoutAnAbsoluteHomeThereIsNone)
{
    // An empty or relative home gives an empty folder, and preparing an empty path fails with a
    // problem that mentions HOME.
    EXPECT_EQ(userDataFolder(QString(), QString()), QString());
    EXPECT_EQ(userDataFolder(QStringLiteral("data"), QStringLiteral("home")), QString());
    QString problem;
    EXPECT_FALSE(prepareDataFolder(QString(), problem));
    EXPECT_TRUE(problem.contains("HOME")) << problem.toStdString();
}

TEST(DataFolder, IsMadeWhenMissingForTheUserAlone)
{
    TestFolder folder;
    const QString data = folder.file("home/.local/share/zolvo");
    QString problem;
    // One call makes all three missing levels, .local, share and the data folder.
    ASSERT_TRUE(prepareDataFolder(data, problem)) << problem.toStdString();
    EXPECT_TRUE(QFileInfo(data).isDir());
    struct stat status { };
    ASSERT_EQ(::stat(QFile::encodeName(data).constData(), &status), 0);
    // st_mode & 077 keeps the group and other permission bits; they must all be zero.
    EXPECT_EQ(status.st_mode & 077, 0u) << "no one else may look into a new data folder";
    EXPECT_TRUE(prepareDataFolder(data, problem)) << "an existing folder is fine";
}

TEST(DataFolder, ThatCannotBeMadeIsNamedWithTheReason)
{
    TestFolder folder;
    // A file where the folder "home" should be, so the path to make runs through a file.
    folder.write("home", "a file where the home folder should be");
    const QString blocked = folder.file("home/.local/share/zolvo");
    folder.write("taken", "a file named like the data folder");
    const QString taken = folder.file("taken");
    // A path blocked higher up and a path that is itself a file both fail, and the problem quotes
    // the full path and says "not a folder".
    for (const QString& data : {blocked, taken}) {
        QString problem;
        EXPECT_FALSE(prepareDataFolder(data, problem));
        EXPECT_TRUE(problem.contains('"' + data + '"')) << problem.toStdString();
        EXPECT_TRUE(problem.contains("not a folder")) << problem.toStdString();
    }
}

// A read-only disk stops root too, so this runs in CI as well.
TEST(DataFolder, OnAReadOnlyDiskIsNamedWithTheReason)
{
    TestFolder folder;
    const QString disk = folder.file("disk");
    ASSERT_TRUE(QDir().mkpath(disk));
    // onSmallDisk runs the lambda with a file system mounted at disk and returns its string; an
    // empty optional means nothing could be mounted, which the skip below handles.
    const std::optional<std::string> report = onSmallDisk(disk, 64, [&] {
        // A failed remount returns a string that cannot match the expected report, so the check
        // fails instead of skipping.
        if (::mount(nullptr, QFile::encodeName(disk).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return std::string("the disk could not be made read-only");
        std::string problems;
        // The disk folder exists but cannot be written; the folder below it does not exist and
        // cannot be made, so each gives its own message.
        for (const QString& data : {disk, disk + "/zolvo"}) {
            QString problem;
            // One line per folder: "ready" when preparing succeeds, the problem otherwise.
            problems += (prepareDataFolder(data, problem) ? QStringLiteral("ready") : problem).toStdString() + "\n";
        }
        return problems;
    });
    if (!report)
        GTEST_SKIP() << "this machine cannot mount a file system of its own";
    const std::string name = disk.toStdString();
    EXPECT_EQ(*report,
        "the data folder \"" + name + "\" cannot be written: Read-only file system\n" + "the data folder \"" + name +
            "/zolvo\" cannot be created: Read-only file system\n");
}

} // namespace
