#include "FileSet.h"

#include "DataFile.h"
#include "StoreError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

std::function<void(FileSet::Step)> stepHook;

[[noreturn]] void fail(const QString& path, const QString& why)
{
    throw StoreIoError(QStringLiteral("Input/output error in \"%1\": %2").arg(path, why).toStdString());
}

QString stagedName(const QString& fileName)
{
    return fileName + QLatin1String(stagedFileSuffix);
}

// Only plain names of the folder, whatever a record holds.
bool isPlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
        !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

// The folder, opened and locked; -1 when another holds the lock. On a file
// system without flock the folder is used unguarded.
int lockFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        fail(folder, DataFile::errorText(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void renameOver(const QString& from, const QString& to)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        fail(to, DataFile::errorText(errno));
}

// The caller holds the folder's lock.
void recoverLocked(const QString& folder)
{
    const QDir dir(folder);
    const QString record = DataFile::pathIn(folder, QLatin1String(replaceRecordName));
    if (const auto names = DataFile::readIfExists(record)) {
        for (const QString& name : QString::fromUtf8(*names).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString staged = DataFile::pathIn(folder, stagedName(name));
            // Without its staged file a name was renamed before the crash.
            if (isPlainName(name) && QFileInfo::exists(staged))
                renameOver(staged, DataFile::pathIn(folder, name));
        }
        DataFile::syncFolder(folder);
        if (::unlink(QFile::encodeName(record).constData()) != 0)
            fail(record, DataFile::errorText(errno));
    }
    // What is left was never committed. One that cannot be removed now is
    // removed next time; the files in use are whole either way.
    for (const QString& staged : dir.entryList(
             {QLatin1String("*") + QLatin1String(stagedFileSuffix)}, QDir::Files | QDir::Hidden | QDir::CaseSensitive))
        QFile::remove(DataFile::pathIn(folder, staged));
    DataFile::removeLeftTemporaries(folder);
    DataFile::syncFolder(folder);
}

} // namespace

FileSet::FileSet(QString folder)
    : _folder(std::move(folder))
    , _lockFd(lockFolder(_folder))
{
    if (_lockFd < 0)
        fail(_folder, QStringLiteral("another program is replacing files there"));
    try {
        recoverLocked(_folder);
    } catch (...) {
        ::close(_lockFd);
        throw;
    }
}

FileSet::~FileSet()
{
    if (!_recorded)
        for (const QString& name : _staged)
            QFile::remove(path(stagedName(name)));
    ::close(_lockFd);
}

QString FileSet::path(const QString& fileName) const
{
    return DataFile::pathIn(_folder, fileName);
}

void FileSet::stage(const QString& fileName, const QByteArray& contents)
{
    if (!isPlainName(fileName))
        fail(path(fileName), QStringLiteral("not a file name of the folder"));
    // A folder in the target's place would make the rename fail after the
    // record, with some files renamed: refused before anything is written.
    if (QFileInfo(path(fileName)).isDir())
        fail(path(fileName), DataFile::errorText(EISDIR));
    // Listed first, so a partly written file is removed with the others.
    if (!_staged.contains(fileName))
        _staged.append(fileName);
    DataFile::writeDurably(path(stagedName(fileName)), contents, path(fileName));
}

void FileSet::commit()
{
    if (_staged.isEmpty() || _recorded)
        return;
    // The staged names are on disk before the record that names them.
    DataFile::syncFolder(_folder);
    DataFile::writeAtomically(path(QLatin1String(replaceRecordName)), _staged.join(QLatin1Char('\n')).toUtf8());
    _recorded = true;
    if (stepHook)
        stepHook(Step::Recorded);
    for (const QString& name : _staged) {
        renameOver(path(stagedName(name)), path(name));
        if (stepHook)
            stepHook(Step::Renamed);
    }
    DataFile::syncFolder(_folder);
    // The new files are in place: a record left behind only costs the next
    // recovery a look, so its removal is not worth failing the commit for.
    QFile::remove(path(QLatin1String(replaceRecordName)));
    DataFile::syncFolder(_folder);
    _staged.clear();
}

void FileSet::setStepHookForTesting(std::function<void(Step)> hook)
{
    stepHook = std::move(hook);
}

void recoverInterruptedReplace(const QString& folder)
{
    const QDir dir(folder);
    // Most starts find nothing to do and take no lock.
    if (!QFileInfo::exists(DataFile::pathIn(folder, QLatin1String(replaceRecordName))) &&
        dir.entryList(
               {QLatin1String("*") + QLatin1String(stagedFileSuffix)}, QDir::Files | QDir::Hidden | QDir::CaseSensitive)
            .isEmpty()) {
        DataFile::removeLeftTemporaries(folder);
        return;
    }
    const int fd = lockFolder(folder);
    if (fd < 0)
        return; // a replacement in progress
    try {
        recoverLocked(folder);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}
