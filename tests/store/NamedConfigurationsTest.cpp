// Named configurations on real folders: names, save, load, delete, export
// and import, damaged files and full disks.
#include "NamedConfigurations.h"

#include "Cp1252.h"
#include "DataFile.h"
#include "LoadSave.h"
#include "StorePictureLists.h"
#include "TestFolder.h"

#include <QDirIterator>

#include <gtest/gtest.h>

#include <map>

#include <unistd.h>

// Readable failure messages.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using Snapshot = std::map<QString, QByteArray>;

// Every file under `folder` with its bytes, and every folder (as "name/").
Snapshot snapshot(const QString& folder)
{
    // Keys are paths relative to folder; each folder gets "name/" with no bytes, so an empty
    // folder left behind still changes the snapshot.
    Snapshot files;
    // Hidden and system entries and all subfolders count, so nothing written anywhere under folder
    // escapes the comparison.
    QDirIterator it(
        folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            files[relative + "/"] = {};
        } else {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            files[relative] = file.readAll();
        }
    }
    return files;
}

// The six configuration files of `folder`, by name.
Snapshot configurationFiles(const QString& folder)
{
    // Exactly these six names are read; a missing one fails the check and is kept as empty bytes,
    // so the maps still compare.
    Snapshot files;
    for (const char* name : {"AppImageList.dat", "RuimteImageList.dat", "CustomAppImageList.dat",
             "CustomRuimteImageList.dat", "zolvo.dat", "environment.dat"}) {
        const auto contents = DataFile::readIfExists(QDir(folder).filePath(name));
        EXPECT_TRUE(contents.has_value()) << folder.toStdString() << "/" << name;
        files[name] = contents.value_or(QByteArray());
    }
    return files;
}

// A configuration whose every file tells it apart from others: a room
// name, a picture in each list, the code-wheel setting; and its language.
void writeConfiguration(const QString& folder, const QString& room, bool codeWheels, int language = 0)
{
    // Made first, so a named folder or a backup folder can be written as a data folder directly.
    ASSERT_TRUE(QDir().mkpath(folder));
    TLoadSave store(folder);
    setShortString(store.Ruimtes[0].Omschrijving, room);
    // The colour comes from the room name's hash cut to 24 bits, so the picture lists also follow
    // the room.
    const Colour colour = qHash(room) & 0xFFFFFF;
    StorePictureLists& lists = *store.pictures();
    for (PictureList* list : {&lists.appimages, &lists.ruimteimages, &lists.usedAppimages, &lists.usedRuimteimages})
        list->append(Picture(130, 80, 24, colour));
    store.Environment.hasCodeWheels = codeWheels;
    // The language is set through the store and saved with the rest.
    store.SetLanguage(language);
    store.SaveCfg();
}

QString roomIn(const QString& folder)
{
    // A fresh store reads the room name from the files in folder.
    const TLoadSave store(folder);
    return toQString(store.Ruimtes[0].Omschrijving);
}

// Runs `operation`, which must throw BackupError; its message.
template <typename Operation> QString backupError(Operation&& operation)
{
    try {
        operation();
    } catch (const BackupError& error) {
        return QString::fromUtf8(error.what());
    }
    // When nothing was thrown the failure is recorded and an empty string returned, which no
    // caller's expected message matches.
    ADD_FAILURE() << "no BackupError";
    return {};
}

// A data folder with its configuration "Thuis" in use.
struct DataFolder {
    DataFolder() { writeConfiguration(folder.path(), "Thuis", false, 3); }
    QString path() const { return folder.path(); }
    // A path inside the config folder that NamedConfigurations uses, whether or not it exists yet.
    QString config(const QString& name) const { return QDir(configurations.configFolder()).filePath(name); }

    TestFolder folder;
    // Declared after folder, so folder is made before its path is used here.
    NamedConfigurations configurations {folder.path()};
};

TEST(NamedConfigurations, NameProblem)
{
    // Each name with a piece of the refusal text, or nullptr for a name that must be accepted.
    const struct {
        QString name;
        const char* refusedBecause; // nullptr: accepted
    } cases[] = {
        {"", "needs a name"},
        {".", "stand for folders"},
        {"..", "stand for folders"},
        {"../x", "\"/\""},
        {"a/b", "\"/\""},
        {"/etc", "\"/\""},
        {QString("a") + QChar(0) + "b", "control characters"},
        {"two\nlines", "control characters"},
        {"tab\there", "control characters"},
        {QString("del") + QChar(0x7F), "control characters"},
        {QString("c1") + QChar(0x85), "control characters"},
        {QString("half") + QChar(0xD800), "cannot be stored"},
        {QString(256, 'a'), "256 bytes"},
        {QString(128, QChar(0xE9)), "256 bytes"},
        {QString(255, 'a'), nullptr},
        {"Zolvo 2026-12-13 0905", nullptr},
        {"Huis met tuin", nullptr},
        {QString::fromUtf8("Café Noël"), nullptr},
        {"...", nullptr},
        {".verborgen", nullptr},
        {"a..b", nullptr},
        {" spaties ", nullptr},
        {"--oud", nullptr},
    };
    for (const auto& c : cases) {
        // An empty problem means the name is accepted.
        const QString problem = NamedConfigurations::nameProblem(c.name);
        if (c.refusedBecause)
            EXPECT_TRUE(problem.contains(c.refusedBecause)) << c.name.toStdString() << ": " << problem.toStdString();
        else
            EXPECT_TRUE(problem.isEmpty()) << c.name.toStdString() << ": " << problem.toStdString();
    }
}

TEST(NamedConfigurations, RefusedNamesNeverReachOutsideConfig)
{
    DataFolder data;
    // A configuration exists, so the snapshot already holds config/ and its contents.
    data.configurations.save("Bewaard");
    const Snapshot before = snapshot(data.path());
    for (const QString& name : {QString(), QString("."), QString(".."), QString("../.."), QString("../config"),
             QString("x/../.."), QString("\n")}) {
        SCOPED_TRACE(name.toStdString());
        const QString problem = NamedConfigurations::nameProblem(name);
        ASSERT_FALSE(problem.isEmpty());
        // Save, load and remove each throw with exactly the text nameProblem gives.
        EXPECT_EQ(backupError([&] { data.configurations.save(name); }), problem);
        EXPECT_EQ(backupError([&] { data.configurations.load(name); }), problem);
        EXPECT_EQ(backupError([&] { data.configurations.remove(name); }), problem);
        EXPECT_FALSE(data.configurations.exists(name));
        // Nothing under the data folder changed, inside config/ or outside it.
        EXPECT_EQ(snapshot(data.path()), before);
    }
}

TEST(NamedConfigurations, AcceptedNamesStayInsideConfig)
{
    DataFolder data;
    // ":" starts a resource path for QDir and QFileInfo.
    const QStringList names = {":kolom", "~", "-", ".verborgen", "a..b", "...", QString::fromUtf8("Café Noël")};
    for (const QString& name : names) {
        data.configurations.save(name);
        // A file named ":los" beside the saved copy in each folder, which remove must take away
        // too.
        data.folder.write("config/" + name + "/:los", "van de gebruiker");
    }
    // The listing order puts "-", "..." and ".verborgen" before ":kolom" and "~" last.
    EXPECT_EQ(data.configurations.names(),
        QStringList({"-", "...", ".verborgen", ":kolom", "a..b", QString::fromUtf8("Café Noël"), "~"}));
    // Each named copy holds the same six files as those in use.
    for (const QString& name : names)
        EXPECT_EQ(configurationFiles(data.path() + "/config/" + name), configurationFiles(data.path()));
    for (const QString& name : names) {
        data.configurations.load(name);
        data.configurations.remove(name);
    }
    // Every load and remove went by the name as given, so nothing is left.
    EXPECT_TRUE(data.configurations.names().isEmpty());
}

TEST(NamedConfigurations, SaveCopiesTheSixFilesAndAgainOverwrites)
{
    DataFolder data;
    const QString name = "Zolvo 2026-12-13 0905";
    EXPECT_TRUE(data.configurations.names().isEmpty());
    data.configurations.save(name);
    EXPECT_EQ(data.configurations.names(), QStringList {name});
    EXPECT_TRUE(data.configurations.exists(name));
    // The named folder holds the six files and nothing else, so no language file.
    EXPECT_EQ(snapshot(data.config(name)), configurationFiles(data.path())) << "the six files and nothing else";

    writeConfiguration(data.path(), "Zomerhuis", true);
    // Saving under a name that exists overwrites the copy with the changed files.
    data.configurations.save(name);
    EXPECT_EQ(snapshot(data.config(name)), configurationFiles(data.path()));
    EXPECT_EQ(roomIn(data.config(name)), "Zomerhuis");
}

TEST(NamedConfigurations, SaveRefusesAMissingOrDamagedFileInUse)
{
    DataFolder data;
    data.configurations.save("Huis");
    const Snapshot saved = snapshot(data.config("Huis"));
    writeConfiguration(data.path(), "Anders", true);

    // The file in use cannot be read as a picture list: save refuses and names it.
    data.folder.write("CustomAppImageList.dat", "not a picture list");
    QString error = backupError([&] { data.configurations.save("Huis"); });
    EXPECT_TRUE(error.contains("CustomAppImageList.dat")) << error.toStdString();
    QFile::remove(data.folder.file("CustomAppImageList.dat"));
    error = backupError([&] { data.configurations.save("Huis"); });
    // With the file gone the message names it and gives the system's reason.
    EXPECT_TRUE(error.contains("CustomAppImageList.dat") && error.contains("No such file")) << error.toStdString();
    // Neither refusal changed the named copy saved before.
    EXPECT_EQ(snapshot(data.config("Huis")), saved);

    // Under a new name the failed save leaves no folder.
    backupError([&] { data.configurations.save("Nieuw"); });
    EXPECT_FALSE(data.configurations.exists("Nieuw")) << "no empty configuration is left behind";
}

TEST(NamedConfigurations, NamesAreTheFoldersSortedWithoutRegardToCase)
{
    DataFolder data;
    for (const char* name : {"zolder", "Beneden", "appartement"})
        data.configurations.save(name);
    // A plain file in config/ is not listed as a configuration.
    data.folder.write("config/a file", "not a configuration");
    // Case is ignored, so "Beneden" falls between the two lowercase names.
    EXPECT_EQ(data.configurations.names(), QStringList({"appartement", "Beneden", "zolder"}));
}

TEST(NamedConfigurations, LoadReplacesTheFilesInUseAndKeepsTheLanguage)
{
    DataFolder data;
    data.configurations.save("Thuis");
    const Snapshot thuis = configurationFiles(data.path());
    // The configuration in use now differs from Thuis, with code wheels on and language 5.
    writeConfiguration(data.path(), "Vakantie", true, 5);
    const QByteArray language = data.folder.read(languageFileName);
    const QByteArray environmentInUse = data.folder.read(environmentFileName);

    data.configurations.load("Thuis");
    EXPECT_EQ(configurationFiles(data.path()), thuis);
    // The language file keeps the bytes it had before the load.
    EXPECT_EQ(data.folder.read(languageFileName), language);
    EXPECT_EQ(roomIn(data.path()), "Thuis");

    // A file missing in the named folder keeps the one in use.
    writeConfiguration(data.path(), "Vakantie", true, 5);
    // With the environment file gone from Thuis, the load keeps the one in use while the other
    // files come from Thuis.
    QFile::remove(QDir(data.config("Thuis")).filePath(environmentFileName));
    data.configurations.load("Thuis");
    EXPECT_EQ(data.folder.read(environmentFileName), environmentInUse);
    EXPECT_EQ(roomIn(data.path()), "Thuis");
}

TEST(NamedConfigurations, DamagedConfigurationIsRefusedAndNothingChanges)
{
    // Each row replaces one file of the named copy with contents the load must refuse.
    const struct {
        const char* file;
        QByteArray contents;
    } damages[] = {
        {"AppImageList.dat", "not a picture list"},
        {"CustomRuimteImageList.dat", QByteArray("ZPLF\x01\x00\x00\x00", 8)},
        {"zolvo.dat", QByteArray("\x32\x40\x00", 3)},
        {"environment.dat", QByteArray("\x00\x32\x01", 3)},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.file);
        DataFolder data;
        data.configurations.save("Kapot");
        // The files in use now differ from Kapot, so a load that replaced any of them would show.
        writeConfiguration(data.path(), "In gebruik", true);
        QFile file(QDir(data.config("Kapot")).filePath(damage.file));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damage.contents);
        file.close();
        const Snapshot before = snapshot(data.path());

        const QString error = backupError([&] { data.configurations.load("Kapot"); });
        // The message names the damaged file by its path inside the named folder.
        EXPECT_TRUE(error.contains(QDir(data.config("Kapot")).filePath(damage.file))) << error.toStdString();
        EXPECT_EQ(snapshot(data.path()), before) << "no .damaged copy, no file replaced";
    }
}

TEST(NamedConfigurations, LoadOfAMissingOrEmptyConfigurationIsRefused)
{
    DataFolder data;
    // config/ exists before the snapshot, so the final comparison is about what the refused loads
    // leave.
    data.configurations.ensureConfigFolder();
    const Snapshot before = snapshot(data.path());
    EXPECT_TRUE(backupError([&] { data.configurations.load("Nergens"); }).contains("no configuration named"));
    // A folder with none of the six files.
    QDir().mkpath(data.config("Leeg"));
    EXPECT_TRUE(backupError([&] { data.configurations.load("Leeg"); }).contains("holds none of its files"));
    // Removed here, so the snapshot matches only if the loads themselves left nothing.
    QDir(data.config("Leeg")).removeRecursively();
    EXPECT_EQ(snapshot(data.path()), before);
}

TEST(NamedConfigurations, DeleteRemovesTheFolderAndOnlyIt)
{
    DataFolder data;
    data.configurations.save("Weg");
    data.configurations.save("Blijft");
    // A file of the user's inside the folder to delete.
    data.folder.write("config/Weg/notities.txt", "van de gebruiker");
    const Snapshot inUse = configurationFiles(data.path());

    data.configurations.remove("Weg");
    EXPECT_EQ(data.configurations.names(), QStringList {"Blijft"});
    // A second remove finds no configuration of that name.
    EXPECT_TRUE(backupError([&] { data.configurations.remove("Weg"); }).contains("no configuration named"));

    // A link in config/ goes, not the folder it points to.
    ASSERT_TRUE(QFile::link(data.path(), data.config("Link")));
    data.configurations.remove("Link");
    EXPECT_FALSE(QFileInfo::exists(data.config("Link")));
    EXPECT_EQ(configurationFiles(data.path()), inUse);
    EXPECT_TRUE(data.configurations.exists("Blijft"));
}

TEST(NamedConfigurations, DeleteThatCannotRemoveAFileNamesIt)
{
    // Root ignores the missing write permission, so no failure could be caused.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may remove anything";
    DataFolder data;
    data.configurations.save("Vast");
    const QString locked = data.config("Vast/slot");
    ASSERT_TRUE(QDir().mkpath(locked));
    data.folder.write("config/Vast/slot/bestand", "blijft");
    // Without write permission on slot its file cannot be removed, so remove fails on it.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QString error = backupError([&] { data.configurations.remove("Vast"); });
    // Restored before the checks so the test folder can still be cleaned up.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(error.contains(locked + "/bestand") && error.contains("Permission denied")) << error.toStdString();
}

TEST(NamedConfigurations, ExportIntoAnExistingBackupThenImportElsewhere)
{
    DataFolder data;
    data.configurations.save("Thuis");
    writeConfiguration(data.path(), "Zolder", true);
    data.configurations.save("Zolder");

    TestFolder stick;
    // The backup already holds an older Thuis with a note of the user's, and Elders, which the
    // data folder lacks.
    writeConfiguration(stick.file("Zolvo back up/Thuis"), "Oud", false);
    stick.write("Zolvo back up/Thuis/notities.txt", "blijft");
    writeConfiguration(stick.file("Zolvo back up/Elders"), "Elders", false);
    const Snapshot elders = snapshot(stick.file("Zolvo back up/Elders"));

    std::vector<std::pair<int, int>> steps;
    data.configurations.exportTo(stick.path(), [&](int done, int total) { steps.emplace_back(done, total); });
    // Twelve steps, matching two configurations of six files.
    ASSERT_EQ(steps.size(), 12u);
    EXPECT_EQ(steps.front(), std::make_pair(1, 12));
    EXPECT_EQ(steps.back(), std::make_pair(12, 12));
    for (const char* name : {"Thuis", "Zolder"})
        EXPECT_EQ(
            configurationFiles(stick.file(QString("Zolvo back up/") + name)), configurationFiles(data.config(name)))
            << name;
    // Export replaces the six files of Thuis but leaves the note and the whole of Elders.
    EXPECT_EQ(stick.read("Zolvo back up/Thuis/notities.txt"), "blijft");
    EXPECT_EQ(snapshot(stick.file("Zolvo back up/Elders")), elders);

    DataFolder other;
    const Snapshot inUse = snapshot(other.path());
    int lastTotal = 0;
    other.configurations.importFrom(stick.file("Zolvo back up"), [&](int, int total) { lastTotal = total; });
    // Eighteen, matching three configurations of six files each.
    EXPECT_EQ(lastTotal, 18);
    EXPECT_EQ(other.configurations.names(), QStringList({"Elders", "Thuis", "Zolder"}));
    for (const char* name : {"Thuis", "Zolder"})
        EXPECT_EQ(configurationFiles(other.config(name)), configurationFiles(data.config(name))) << name;
    // Only the six files come across, so the imported Thuis has no language.dat.
    EXPECT_FALSE(QFileInfo::exists(other.config("Thuis/language.dat")));
    Snapshot afterImport = snapshot(other.path());
    // Without config/ the data folder is as before: importing loads nothing.
    std::erase_if(afterImport, [](const auto& entry) { return entry.first.startsWith("config/"); });
    EXPECT_EQ(afterImport, inUse) << "nothing is loaded";
}

TEST(NamedConfigurations, ImportRefusesABackupWithAForbiddenNameOrNoConfigurations)
{
    TestFolder stick;
    writeConfiguration(stick.file("Zolvo back up/Goed"), "Goed", false);
    // A folder whose name holds a line break, which nameProblem refuses.
    writeConfiguration(stick.file("Zolvo back up/regel\neinde"), "Fout", false);
    DataFolder data;
    const Snapshot before = snapshot(data.path());

    QString error = backupError([&] { data.configurations.importFrom(stick.file("Zolvo back up")); });
    // The forbidden name refuses the whole import, so Goed is not copied either.
    EXPECT_TRUE(error.contains("Nothing was imported") && error.contains("control characters")) << error.toStdString();
    EXPECT_EQ(snapshot(data.path()), before);

    // The folder above the backup holds no configurations of its own.
    error = backupError([&] { data.configurations.importFrom(stick.path()); });
    EXPECT_TRUE(error.contains("holds no configurations")) << error.toStdString();
    // A data folder without named configurations has nothing to export.
    EXPECT_TRUE(backupError([&] { data.configurations.exportTo(stick.path()); }).contains("no named configurations"));
    EXPECT_EQ(snapshot(data.path()), before);
}

// Each write of an operation fails in turn, as on a full disk, until the
// operation gets through: every failure names a file in `target` and the
// reason, and leaves each configuration it touched whole, old or new.
template <typename Operation, typename Check>
void failEachWrite(const QString& target, Operation&& operation, Check&& checkWhole)
{
    int failures = 0;
    // Each round fails one more write than the last, until a round gets through without a failure.
    for (int nth = 1;; ++nth) {
        SCOPED_TRACE(nth);
        DataFile::failNthWriteForTesting(nth);
        try {
            operation();
            // Reset before the check, so reads done by checkWhole run normally.
            DataFile::failNthWriteForTesting(0);
            checkWhole(true);
            break;
        } catch (const BackupError& error) {
            DataFile::failNthWriteForTesting(0);
            ++failures;
            const QString message = QString::fromUtf8(error.what());
            EXPECT_TRUE(message.contains("No space left on device")) << error.what();
            // The failing file is named by a path under target.
            EXPECT_TRUE(message.contains("in \"" + target + "/")) << error.what();
            checkWhole(false);
        }
    }
    // At least seven failed rounds, one for each write the operation makes before succeeding.
    EXPECT_GE(failures, 7) << "six files and a commit record";
}

TEST(NamedConfigurations, FullDiskDuringSaveKeepsTheOldNamedSet)
{
    DataFolder data;
    data.configurations.save("Huis");
    const Snapshot old = snapshot(data.config("Huis"));
    writeConfiguration(data.path(), "Nieuw", true);
    failEachWrite(
        data.config("Huis"), [&] { data.configurations.save("Huis"); },
        [&](bool done) {
            // On failure the named copy is still the old one; on success it equals the files in
            // use.
            EXPECT_EQ(snapshot(data.config("Huis")), done ? configurationFiles(data.path()) : old);
            EXPECT_EQ(data.configurations.exists("Anders"), false);
        });
    // A save under a new name: Anders exists only once a save got through.
    failEachWrite(
        data.config("Anders"), [&] { data.configurations.save("Anders"); },
        [&](bool done) { EXPECT_EQ(data.configurations.exists("Anders"), done); });
}

TEST(NamedConfigurations, FullDiskDuringLoadKeepsTheFilesInUse)
{
    DataFolder data;
    data.configurations.save("Thuis");
    const Snapshot thuis = configurationFiles(data.path());
    writeConfiguration(data.path(), "Vakantie", true);
    const Snapshot inUse = snapshot(data.path());
    failEachWrite(
        data.path(), [&] { data.configurations.load("Thuis"); },
        [&](bool done) {
            if (done)
                EXPECT_EQ(configurationFiles(data.path()), thuis);
            else
                EXPECT_EQ(snapshot(data.path()), inUse);
        });
}

TEST(NamedConfigurations, FullDiskDuringExportLeavesEachBackedUpConfigurationWhole)
{
    DataFolder data;
    data.configurations.save("Een");
    writeConfiguration(data.path(), "Twee", true);
    data.configurations.save("Twee");
    TestFolder stick;
    writeConfiguration(stick.file("Zolvo back up/Een"), "Oud", false);
    // Een already has an older copy in the backup.
    const Snapshot oldEen = configurationFiles(stick.file("Zolvo back up/Een"));
    const QString twee = stick.file("Zolvo back up/Twee");
    failEachWrite(
        stick.file("Zolvo back up"), [&] { data.configurations.exportTo(stick.path()); },
        [&](bool done) {
            const Snapshot een = configurationFiles(stick.file("Zolvo back up/Een"));
            // Een is either its old copy or the new one, whole in both cases, since a failure may
            // come before or after it is copied.
            EXPECT_TRUE(een == oldEen || een == configurationFiles(data.config("Een")));
            if (done)
                EXPECT_EQ(snapshot(twee), snapshot(data.config("Twee")));
            else
                EXPECT_FALSE(QFileInfo::exists(twee)) << "a folder made for a failed copy goes again";
        });
}

} // namespace
