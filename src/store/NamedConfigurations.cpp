/*
 * Keeps named copies of the data files as subfolders of a configuration folder inside the data
 * folder. save copies the current files into a named subfolder, load copies them back, and export
 * and import copy every named configuration into or out of a backup folder. Each copy stages its
 * files in a FileSet on the target folder and commits them together, and a StoreIoError on the way
 * becomes a BackupError that names what did not happen. Every name passes nameProblem before a
 * path is built from it.
 */
#include "NamedConfigurations.h"

#include "DataFile.h"
#include "FileSet.h"
#include "LoadSave.h"
#include "StoreError.h"
#include "StorePictureLists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <iterator>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The order in which a save and a load copy the files.
const char* const saveOrder[] = {appImageListFileName, ruimteImageListFileName, customAppImageListFileName,
    customRuimteImageListFileName, switchFileName, environmentFileName};
// The order in which export and import copy them.
const char* const exportOrder[] = {appImageListFileName, ruimteImageListFileName, customAppImageListFileName,
    customRuimteImageListFileName, environmentFileName, switchFileName};
// Six files, the size of copyConfiguration's array parameter.
constexpr int filesPerConfiguration = static_cast<int>(std::size(saveOrder));

// Counted in UTF-8 bytes, not characters.
constexpr qsizetype maxNameBytes = 255;

[[noreturn]] void fail(const QString& message)
{
    throw BackupError(message.toStdString());
}

// Runs `step`, turning a StoreIoError into a BackupError that says what did
// not happen.
template <typename Step> void orFail(const QString& whatFailed, Step&& step)
{
    try {
        step();
    } catch (const StoreIoError& error) {
        fail(QStringLiteral("%1: %2").arg(whatFailed, QString::fromUtf8(error.what())));
    }
}

using DataFile::pathIn;

// Names from the constant lists are taken as Latin-1.
QString pathIn(const QString& folder, const char* name)
{
    return pathIn(folder, QString::fromLatin1(name));
}

// Makes `folder` (one level); true when it was made now.
bool makeFolder(const QString& folder)
{
    // An existing directory gives false; an existing non-directory, or any other mkdir error,
    // throws BackupError. The mode 0777 is still narrowed by the umask.
    if (::mkdir(QFile::encodeName(folder).constData(), 0777) == 0)
        return true;
    const int error = errno;
    if (error == EEXIST && QFileInfo(folder).isDir())
        return false;
    fail(QStringLiteral("Cannot make the folder \"%1\": %2").arg(folder, DataFile::errorText(error)));
}

bool holdsAnyConfigurationFile(const QString& folder)
{
    // True as soon as one of the six files is a regular file in `folder`.
    return std::any_of(std::begin(saveOrder), std::end(saveOrder),
        [&](const char* file) { return QFileInfo(pathIn(folder, file)).isFile(); });
}

void removeTree(const QString& path)
{
    const QFileInfo info(path);
    // A symbolic link is unlinked, not followed, so a link to a folder removes only the link.
    if (info.isDir() && !info.isSymLink()) {
        const QDir dir(path);
        // Hidden and system entries are removed too, so that rmdir finds the folder empty.
        for (const QString& entry :
            dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            removeTree(pathIn(path, entry));
        if (::rmdir(QFile::encodeName(path).constData()) != 0)
            fail(QStringLiteral("Cannot remove the folder \"%1\": %2").arg(path, DataFile::errorText(errno)));
    } else if (::unlink(QFile::encodeName(path).constData()) != 0) {
        fail(QStringLiteral("Cannot remove \"%1\": %2").arg(path, DataFile::errorText(errno)));
    }
}

// Copies those of `files` that `source` holds into `target`, all or nothing,
// and reports one step per file. A folder made for the copy goes again when
// the copy fails.
void copyConfiguration(const QString& source, const QString& target, const char* const (&files)[6], bool allRequired,
    const NamedConfigurations::Progress& progress, int& done, int total)
{
    // Only a folder made by this call is removed on failure; one that existed before keeps its old
    // files, since the FileSet was not committed.
    const bool made = makeFolder(target);
    try {
        FileSet set(target);
        for (const char* file : files) {
            const QString from = pathIn(source, file);
            // An absent optional file is skipped without staging, so the target's own copy of it,
            // if any, is left as it was.
            if (const auto contents = DataFile::readIfExists(from))
                set.stage(QString::fromLatin1(file), *contents);
            else if (allRequired)
                throw StoreIoError(QStringLiteral("Input/output error in \"%1\": %2")
                                       .arg(from, DataFile::errorText(ENOENT))
                                       .toStdString());
            // A skipped file still counts as a step, so `done` reaches `total` across all
            // configurations of one export or import.
            if (progress)
                progress(++done, total);
        }
        set.commit();
    } catch (...) {
        if (made)
            QDir(target).removeRecursively();
        throw;
    }
}

} // namespace

NamedConfigurations::NamedConfigurations(QString dataFolder)
    : _dataFolder(std::move(dataFolder))
{
}

QString NamedConfigurations::configFolder() const
{
    return pathIn(_dataFolder, configFolderName);
}

void NamedConfigurations::ensureConfigFolder() const
{
    makeFolder(configFolder());
}

QStringList NamedConfigurations::names() const
{
    // A missing configuration folder gives an empty list. The sort ignores case first, then falls
    // back to code-unit order, so "a" and "A" always come out in the same order.
    QStringList found = QDir(configFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    return found;
}

QString NamedConfigurations::nameProblem(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("A configuration needs a name.");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("The names \".\" and \"..\" stand for folders and cannot be used.");
    if (name.contains(QLatin1Char('/')))
        return QStringLiteral("A name cannot contain \"/\".");
    if (std::any_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return QStringLiteral("A name cannot contain control characters, such as a line break or a tab.");
    // Rejects lone surrogates, which have no UTF-8 form.
    if (!QStringView(name).isValidUtf16())
        return QStringLiteral("The name contains a character that cannot be stored.");
    // For example, 128 copies of "é" take 256 bytes and are rejected.
    if (const qsizetype bytes = name.toUtf8().size(); bytes > maxNameBytes)
        return QStringLiteral("The name is too long: %1 bytes, where a folder name may have %2.")
            .arg(bytes)
            .arg(maxNameBytes);
    return {};
}

bool NamedConfigurations::exists(const QString& name) const
{
    // Unlike folderOf, an invalid name gives false rather than throwing.
    return nameProblem(name).isEmpty() && QFileInfo(folderOf(name)).isDir();
}

QString NamedConfigurations::folderOf(const QString& name) const
{
    // Throws BackupError with the nameProblem text.
    if (const QString problem = nameProblem(name); !problem.isEmpty())
        fail(problem);
    return pathIn(configFolder(), name);
}

void NamedConfigurations::save(const QString& name) const
{
    const QString target = folderOf(name);
    const QString failed = QStringLiteral("The configuration \"%1\" was not saved").arg(name);
    orFail(failed, [&] {
        // The current files are checked first, so a damaged file is never stored as a
        // configuration. allRequired then demands all six files.
        TLoadSave::checkConfigurationFiles(_dataFolder);
        ensureConfigFolder();
        int done = 0;
        copyConfiguration(_dataFolder, target, saveOrder, true, {}, done, 0);
    });
}

void NamedConfigurations::load(const QString& name) const
{
    const QString source = folderOf(name);
    if (!QFileInfo(source).isDir())
        fail(QStringLiteral("There is no configuration named \"%1\" in \"%2\".").arg(name, configFolder()));
    const QString failed = QStringLiteral("The configuration \"%1\" was not loaded").arg(name);
    orFail(failed, [&] {
        // Finishes a replace interrupted inside the configuration before its files are checked or
        // read.
        recoverInterruptedReplace(source);
        if (!holdsAnyConfigurationFile(source))
            fail(QStringLiteral("%1: \"%2\" holds none of its files.").arg(failed, source));
        TLoadSave::checkConfigurationFiles(source);
        FileSet set(_dataFolder);
        for (const char* file : saveOrder)
            if (const auto contents = DataFile::readIfExists(pathIn(source, file)))
                set.stage(QString::fromLatin1(file), *contents);
        set.commit();
    });
}

void NamedConfigurations::remove(const QString& name) const
{
    const QString folder = folderOf(name);
    const QFileInfo info(folder);
    // A dangling symbolic link does not exist() but is still removed.
    if (!info.exists() && !info.isSymLink())
        fail(QStringLiteral("There is no configuration named \"%1\" in \"%2\".").arg(name, configFolder()));
    removeTree(folder);
}

void NamedConfigurations::exportTo(const QString& folder, const Progress& progress) const
{
    if (!QFileInfo(folder).isDir())
        fail(QStringLiteral("Nothing was exported: the folder \"%1\" does not exist.").arg(folder));
    QStringList configurations;
    for (const QString& name : names()) {
        // Folders without any configuration file are skipped. One with files but an invalid name
        // stops the export before anything is copied.
        if (!holdsAnyConfigurationFile(pathIn(configFolder(), name)))
            continue;
        if (const QString problem = nameProblem(name); !problem.isEmpty())
            fail(QStringLiteral("Nothing was exported: the folder \"%1\" cannot be a configuration name. %2")
                     .arg(pathIn(configFolder(), name), problem));
        configurations.append(name);
    }
    if (configurations.isEmpty())
        fail(QStringLiteral("Nothing was exported: \"%1\" holds no named configurations.").arg(configFolder()));
    const QString backup = pathIn(folder, backupFolderName);
    const int total = filesPerConfiguration * static_cast<int>(configurations.size());
    int done = 0;
    // A failure throws out of the loop, and configurations already copied stay in the backup
    // folder.
    for (const QString& name : configurations)
        orFail(QStringLiteral("The configuration \"%1\" was not exported").arg(name), [&] {
            // Returns false after the first configuration has made the folder.
            makeFolder(backup);
            copyConfiguration(
                pathIn(configFolder(), name), pathIn(backup, name), exportOrder, false, progress, done, total);
        });
}

void NamedConfigurations::importFrom(const QString& backupFolder, const Progress& progress) const
{
    if (!QFileInfo(backupFolder).isDir())
        fail(QStringLiteral("Nothing was imported: the folder \"%1\" does not exist.").arg(backupFolder));
    QStringList configurations;
    // Hidden folders are included, as in names().
    for (const QString& name : QDir(backupFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (!holdsAnyConfigurationFile(pathIn(backupFolder, name)))
            continue;
        if (const QString problem = nameProblem(name); !problem.isEmpty())
            fail(QStringLiteral("Nothing was imported: the folder \"%1\" cannot be a configuration name. %2")
                     .arg(pathIn(backupFolder, name), problem));
        configurations.append(name);
    }
    if (configurations.isEmpty())
        fail(QStringLiteral("Nothing was imported: \"%1\" holds no configurations (folders with the configuration "
                            "files, as in a \"%2\" folder).")
                 .arg(backupFolder, QLatin1String(backupFolderName)));
    const int total = filesPerConfiguration * static_cast<int>(configurations.size());
    int done = 0;
    for (const QString& name : configurations)
        orFail(QStringLiteral("The configuration \"%1\" was not imported").arg(name), [&] {
            ensureConfigFolder();
            // An existing configuration with this name has its files replaced by the ones the
            // backup holds, and files the backup lacks stay as they were.
            copyConfiguration(pathIn(backupFolder, name), folderOf(name), exportOrder, false, progress, done, total);
        });
}
