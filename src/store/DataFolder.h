#pragma once

#include <QString>

#include <functional>

// Where a program keeps its data files. One started from a folder it may
// write to (the build folder, an unpacked portable copy) keeps them next to
// itself. An installed one keeps them in the user's data folder: its own
// folder is shared by every user of the PC and is no place for one user's
// files, even when that user may write there (root).

// What the rule looks at; defaultDataFolder() takes it from this process.
struct DataFolderFacts {
    QString executableFolder; // canonical
    QString xdgDataHome; // $XDG_DATA_HOME as set, perhaps empty or relative
    QString home;
    std::function<bool(const QString& folder)> canWrite;
};

// An install tree as `cmake --install` leaves it: the executable in
// <prefix>/bin, and <prefix>/share/zolvo beside it.
bool isInstallTree(const QString& executableFolder);

// $XDG_DATA_HOME/zolvo; an empty or relative XDG_DATA_HOME counts as unset,
// which means ~/.local/share/zolvo. Empty when there is no absolute home.
QString userDataFolder(const QString& xdgDataHome, const QString& home);

// The executable's folder when it may be written and is no install tree,
// otherwise the user's data folder.
QString dataFolderFor(const DataFolderFacts& facts);

// The data folder of the running program by the rule above.
QString defaultDataFolder();

// Makes `folder` (and missing parents, 0700) when it does not exist. False,
// with the problem naming the folder and the reason, when it cannot be made
// or written.
bool prepareDataFolder(const QString& folder, QString& problem);
