// Saving on a real full disk (a small tmpfs made for the test): the message
// says why and names the file, and the old files stay whole.
#include "Cp1252.h"
#include "LoadSave.h"
#include "SmallDisk.h"
#include "StoreError.h"
#include "StorePictureLists.h"
#include "TestFolder.h"
#include "TestPictures.h"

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

struct FullAt {
    long freeBytes; // left on the disk when the save starts
    const char* failingFile;
};

// The disk fills up before the first file's new copy is written, while it
// is, and after the small files when the picture list comes.
class FullDisk : public ::testing::TestWithParam<FullAt> { };

TEST_P(FullDisk, ASaveSaysTheDiskIsFullNamesTheFileAndKeepsEveryOldFile)
{
    TestFolder folder;
    const QString disk = folder.file("disk");
    ASSERT_TRUE(QDir().mkpath(disk));
    const auto [freeBytes, failingFile] = GetParam();
    const auto report = onSmallDisk(disk, 1024, [&] {
        TLoadSave store(disk);
        for (int k = 0; k < 8; ++k)
            store.pictures()->usedAppimages.append(halves(130, 80, rgb(k, 0, 0), rgb(0, 0, 255)));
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
    // The file the user knows, not the copy being written.
    EXPECT_NE(report->find(("\"" + disk + "/" + failingFile + "\"").toStdString()), std::string::npos) << *report;
    EXPECT_NE(report->find("\nold files"), std::string::npos) << "no file changed or was left: " << *report;
}

INSTANTIATE_TEST_SUITE_P(FreeBytes, FullDisk,
    ::testing::Values(FullAt {0, "zolvo.dat"}, FullAt {4096, "zolvo.dat"}, FullAt {20480, "zolvo.dat"},
        FullAt {64 * 1024, "CustomAppImageList.dat"}));

} // namespace
