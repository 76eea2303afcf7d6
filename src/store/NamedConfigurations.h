#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

// Thrown with a message that names the file or folder and says why (for
// example "No space left on device"), or why a name is refused.
class BackupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* configFolderName = "config";
inline constexpr const char* backupFolderName = "Zolvo back up";

// The named configurations of a data folder: complete sets of the six
// configuration files (the four picture lists, "zolvo.dat" and
// "environment.dat"; never "language.dat") kept side by side in
// <data folder>/config/<name>/, and their export to and import from a
// "Zolvo back up" folder.
//
// Names are taken as typed, except what nameProblem refuses; every
// operation that takes a name checks it first, so a refused name never
// leads outside config/.
//
// Every copy into a folder goes through FileSet (FileSet.h): the files of one
// configuration are replaced all or nothing, so a full disk or a crash
// leaves a configuration as it was or whole. A configuration folder that an
// operation made and then failed to fill is removed again.
//
// Save and load check the files they take as the store reads them
// (TLoadSave::checkConfigurationFiles) before anything is written: a saved
// configuration can always be loaded, and a damaged one never replaces the
// files in use. Export and import copy files as they are.
//
// A folder is a configuration when it holds at least one of the six files;
// export and import leave other folders out, and refuse when none is left
// (a backup of nothing is not a backup). Import refuses a whole backup,
// before copying anything, when the folder name of one of its
// configurations is a name nameProblem refuses; export likewise for a folder
// under config/ that was made by hand.
//
// Not locked: the caller keeps other programs off the data folder (the
// desktop program and zolvoctl hold FolderLock). Messages are in English and
// name the file or folder.
class NamedConfigurations {
public:
    explicit NamedConfigurations(QString dataFolder);

    QString configFolder() const; // <data folder>/config
    void ensureConfigFolder() const; // makes it when missing; BackupError when it cannot
    // The names of the folders under "config", sorted without regard to
    // case (files there are not configurations).
    QStringList names() const;
    // Empty when `name` can be used as typed; otherwise the reason, as a
    // sentence for the user. Refused: empty, "." or "..", anything with "/"
    // or a NUL or another control character, text that is not valid
    // Unicode, names longer than a file name may be (255 bytes in UTF-8).
    static QString nameProblem(const QString& name);
    bool exists(const QString& name) const;

    // Copies the six files of the data folder into config/<name>/ (made when
    // missing), all or nothing, replacing a configuration of that name. The
    // caller saves the store first. A file missing or damaged in the data
    // folder is an error.
    void save(const QString& name) const;
    // Checks config/<name>/ first: every one of the six files that is
    // present must read as the store reads it (a damaged file refuses the
    // load with BackupError naming it; nothing is changed), and at least one
    // must be present. Then puts the files present in place of the files in
    // use, all or nothing. A file missing in the named folder keeps the one
    // in use. An interrupted save of the named folder is finished first. The
    // caller re-creates the store afterwards (TLoadSave::recreate()).
    void load(const QString& name) const;
    // Removes config/<name>/ and everything in it (a symbolic link of that
    // name is removed, not what it points to); BackupError naming what
    // could not be removed.
    void remove(const QString& name) const;

    using Progress = std::function<void(int done, int total)>;
    // Every named configuration into <folder>/"Zolvo back up"/<name>/ (made
    // when missing), replacing files of the same names and keeping others.
    // `folder` must exist. Progress: total = 6 x configurations, one step
    // per file, a missing one included. Reads config/ only. A name the
    // target's file system refuses (FAT refuses ':' or '?') fails with the
    // system's reason, naming the folder.
    void exportTo(const QString& folder, const Progress& progress = {}) const;
    // Every configuration folder of `backupFolder` (a "Zolvo back up"
    // folder) into config/<name>/; its files replace those of a
    // configuration of that name, others there stay. Nothing is loaded.
    // Progress as for exportTo.
    void importFrom(const QString& backupFolder, const Progress& progress = {}) const;

private:
    QString folderOf(const QString& name) const;

    QString _dataFolder;
};
