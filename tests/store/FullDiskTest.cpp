// Saving on a real full disk (a small tmpfs made for the test): the message
// says why and names the file, and the old files stay whole.
#include "Cp1252.h"
#include "LoadSave.h"
#include "SmallDisk.h"
#include "StoreError.h"
#include "TestFolder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file of the folder with its bytes, the filler left out.
std::map<QString, QByteArray> filesOf(const QString& folder)
{
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (name != QLatin1String("filler"))
            files[name] = contentsOf(folder + QLatin1Char('/') + name);
    return files;
}

// The disk fills up before the first file's new copy is written, or while it is.
class FullDisk : public ::testing::TestWithParam<long> { };

TEST_P(FullDisk, ASaveSaysTheDiskIsFullNamesTheFileAndKeepsEveryOldFile)
{
    TestFolder folder;
    const QString disk = folder.file("disk");
    ASSERT_TRUE(QDir().mkpath(disk));
    const long freeBytes = GetParam();
    const auto report = onSmallDisk(disk, 512, [&] {
        TLoadSave store(disk);
        store.SaveCfg();
        const auto old = filesOf(disk);
        fillDisk(disk, freeBytes);
        setShortString(store.Ruimtes[0].Omschrijving, "Zolder");
        try {
            store.SaveCfg();
            return std::string("saved on a full disk");
        } catch (const StoreIoError& error) {
            return std::string(error.what()) + (filesOf(disk) == old ? "\nold files" : "\nfiles changed");
        }
    });
    if (!report)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_NE(report->find("No space left on device"), std::string::npos) << *report;
    EXPECT_NE(report->find((disk + "/zolvo.dat\"").toStdString()), std::string::npos) << *report;
    EXPECT_NE(report->find("\nold files"), std::string::npos) << "no file changed or was left: " << *report;
}

INSTANTIATE_TEST_SUITE_P(FreeBytes, FullDisk, ::testing::Values(0L, 4096L, 12288L, 20480L));

} // namespace
