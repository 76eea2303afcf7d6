/*
 * Chooses and prepares the folder for the data files. dataFolderFor applies the rule to facts
 * passed in, so a caller can supply any facts it likes. defaultDataFolder gathers those facts from
 * the process: the program folder, XDG_DATA_HOME, HOME or the password entry, and an access(W_OK)
 * test. prepareDataFolder then creates each missing level with mode 0700 and checks permissions,
 * reporting failures as problem text rather than throwing.
 */
#include "DataFolder.h"

#include "ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString homeFolder()
{
    // HOME wins whenever it is set and non-empty; the password entry is asked only otherwise, and
    // an empty string comes back when both fail.
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty())
        return home;
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? QFile::decodeName(entry->pw_dir) : QString();
}

bool isAbsolute(const QString& path)
{
    // Only a leading slash counts, so "~/data" or "data" are treated as unset.
    return path.startsWith(QLatin1Char('/'));
}

} // namespace

bool isInstallTree(const QString& executableFolder)
{
    const QDir bin(executableFolder);
    // For example /usr/bin counts when /usr/share/zolvo is a folder; a bin folder without that
    // share folder does not.
    return bin.dirName() == QLatin1String("bin") && QFileInfo(bin.filePath(QStringLiteral("../share/zolvo"))).isDir();
}

QString userDataFolder(const QString& xdgDataHome, const QString& home)
{
    // cleanPath removes doubled or trailing slashes: "/home/u/" gives
    // "/home/u/.local/share/zolvo".
    if (isAbsolute(xdgDataHome))
        return QDir::cleanPath(xdgDataHome + QStringLiteral("/zolvo"));
    if (isAbsolute(home))
        return QDir::cleanPath(home + QStringLiteral("/.local/share/zolvo"));
    return {};
}

QString dataFolderFor(const DataFolderFacts& facts)
{
    // Both conditions are needed: a writable portable copy keeps its files beside itself, while a
    // writable install tree (root) still uses the user's folder.
    if (facts.canWrite(facts.executableFolder) && !isInstallTree(facts.executableFolder))
        return facts.executableFolder;
    return userDataFolder(facts.xdgDataHome, facts.home);
}

QString defaultDataFolder()
{
    return dataFolderFor({programFolder(), qEnvironmentVariable("XDG_DATA_HOME"), homeFolder(),
        [](const QString& folder) { return ::access(QFile::encodeName(folder).constData(), W_OK) == 0; }});
}

bool prepareDataFolder(const QString& folder, QString& problem)
{
    if (folder.isEmpty()) {
        problem = QStringLiteral("there is no folder for the data files: neither HOME nor XDG_DATA_HOME names one");
        return false;
    }
    // Each missing folder from the top down, so the reason names the one that failed.
    const QString target = QDir::cleanPath(QDir(folder).absolutePath());
    QString path;
    // The path is rebuilt one level at a time: "/a/b" tries "/a", then "/a/b".
    for (const QString& part : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        const QByteArray name = QFile::encodeName(path);
        struct stat status { };
        if (::stat(name.constData(), &status) == 0 && S_ISDIR(status.st_mode))
            continue;
        // EEXIST is accepted because the name may have appeared since the stat; the stat below
        // then rejects it if it is not a folder.
        if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
            const int error = errno;
            problem = QStringLiteral("the data folder \"%1\" cannot be created: %2").arg(folder, reason(error));
            if (path != target)
                problem += QStringLiteral(" (at \"%1\")").arg(path);
            return false;
        }
        if (::stat(name.constData(), &status) != 0 || !S_ISDIR(status.st_mode)) {
            problem =
                QStringLiteral("the data folder \"%1\" cannot be created: \"%2\" is not a folder").arg(folder, path);
            return false;
        }
    }
    // Write permission is needed to add entries and search permission to reach them; an existing
    // folder may lack either even though created levels get 0700.
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0) {
        const int error = errno;
        problem = QStringLiteral("the data folder \"%1\" cannot be written: %2").arg(folder, reason(error));
        return false;
    }
    return true;
}
