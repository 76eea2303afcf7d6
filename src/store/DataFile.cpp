/*
 * Implements the data-file operations on POSIX calls. writeAtomically chains
 * createLockedTemporary, writeAndFlush, rename and syncFolder. The flock held on a temporary until
 * it is renamed is what lets removeLeftTemporaries tell a live writer's file from one a crash
 * left. writeDurably writes in place with the same flush but no rename. appendSection writes
 * sections as a two-byte big-endian length followed by the bytes, and SectionReader reads them
 * back. Two atomics shared by every thread drive the test seam that fails one chosen write
 * halfway.
 */
#include "DataFile.h"

#include "StoreError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DataFile {

namespace {

[[noreturn]] void fail(const QString& path, const QString& what)
{
    throw StoreIoError(QStringLiteral("Input/output error in \"%1\": %2").arg(path, what).toStdString());
}

// Writes still to go before the injected failure, where 1 means the next write fails; 0 turns the
// seam off.
std::atomic<int> writesUntilFailure {0};
std::atomic<int> injectedError {0};

// The error the test seam puts on this write, or 0.
int injectedFailure()
{
    // The count is decremented by compare-exchange and only while it is positive, so concurrent
    // writers each take one step. With nth 2, the first write sees 2 and gets 0, the second sees 1
    // and gets the error, and later writes see 0.
    int left = writesUntilFailure.load();
    while (left > 0 && !writesUntilFailure.compare_exchange_weak(left, left - 1)) { }
    return left == 1 ? injectedError.load() : 0;
}

// Owns one descriptor and closes it on scope exit unless release() took it first; -1 means none is
// held.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : _fd(fd)
    {
    }
    ~FileDescriptor()
    {
        if (_fd >= 0)
            ::close(_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return _fd; }
    int release() { return std::exchange(_fd, -1); }
    // Closes now, so that an error of the close is seen; 0 or errno.
    int close()
    {
        // The descriptor is taken out before closing, so the destructor never closes it a second
        // time, even when this close fails.
        const int result = ::close(std::exchange(_fd, -1));
        return result == 0 ? 0 : errno;
    }

private:
    int _fd;
};

// Writes all of `bytes`; 0 or errno.
int writeAll(int fd, const char* bytes, std::size_t count)
{
    // write may write fewer bytes than asked, so the loop goes on from where it stopped; an
    // interrupted call is retried.
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return 0;
}

// A new temporary file beside `path`, open for writing and locked; its name
// goes to `temporary`. Unique among processes (the id) and threads (the
// count); O_EXCL skips a name a crashed process with the same id left.
int createLockedTemporary(const QString& path, QByteArray& temporary)
{
    static std::atomic<unsigned> count {0};
    // Each attempt takes a fresh count, so only names already on disk are skipped; 100 existing
    // names in a row end in an EEXIST failure.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = QFile::encodeName(path + QLatin1String(temporaryFileInfix) + QString::number(::getpid()) +
            QLatin1Char('.') + QString::number(count++));
        FileDescriptor file(::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (file.get() < 0 && errno == EEXIST)
            continue;
        if (file.get() < 0)
            fail(path, errorText(errno));
        struct stat status { };
        if (::flock(file.get(), LOCK_EX) != 0 || ::fstat(file.get(), &status) != 0)
            fail(path, errorText(errno));
        // Removed by a cleanup between creation and lock: a new name.
        if (status.st_nlink > 0)
            return file.release();
    }
    fail(path, errorText(EEXIST));
}

// Writes the whole file and flushes it to disk; 0 or errno. The test seam
// fails it halfway, as a disk that fills up would.
int writeAndFlush(int fd, const QByteArray& contents)
{
    const auto size = static_cast<std::size_t>(contents.size());
    // An injected failure writes the first half of the bytes, skips the fsync and returns the
    // error as a full disk would.
    if (const int error = injectedFailure()) {
        writeAll(fd, contents.constData(), size / 2);
        return error;
    }
    if (const int error = writeAll(fd, contents.constData(), size))
        return error;
    // The data must be on disk before writeAtomically renames the file over the old one, otherwise
    // a crash could leave the new name with missing contents.
    return ::fsync(fd) == 0 ? 0 : errno;
}

} // namespace

std::optional<QByteArray> readIfExists(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        fail(path, file.errorString());
    QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError)
        fail(path, file.errorString());
    return contents;
}

void writeAtomically(const QString& path, const QByteArray& contents)
{
    QByteArray temporary;
    // The descriptor, and so its lock, is held until this function returns, after the rename.
    FileDescriptor file(createLockedTemporary(path, temporary));
    int error = writeAndFlush(file.get(), contents);
    // Renamed while still locked, so the cleanup never takes it for a left one.
    if (!error && ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0)
        error = errno;
    if (error) {
        ::unlink(temporary.constData());
        fail(path, errorText(error));
    }
    // Makes the rename itself durable; syncFolder ignores its own errors, so the write counts as
    // done once the rename succeeded.
    syncFolder(QFileInfo(path).absolutePath());
}

void removeLeftTemporaries(const QString& folder)
{
    const QStringList left =
        QDir(folder).entryList({QLatin1String("*") + QLatin1String(temporaryFileInfix) + QLatin1String("*")},
            QDir::Files | QDir::Hidden | QDir::CaseSensitive);
    for (const QString& name : left) {
        const QByteArray path = QFile::encodeName(pathIn(folder, name));
        // O_NOFOLLOW makes the open fail on a symbolic link. A file that cannot be opened, or
        // whose lock is taken, is left in place.
        const FileDescriptor file(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
        // A writer holds its lock until the file is renamed into place.
        if (file.get() >= 0 && ::flock(file.get(), LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
    }
}

void writeDurably(const QString& path, const QByteArray& contents, const QString& reportedPath)
{
    const QString& named = reportedPath.isEmpty() ? path : reportedPath;
    // O_TRUNC drops any earlier contents, so a staged file written a second time holds only the
    // new bytes.
    FileDescriptor file(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (file.get() < 0)
        fail(named, errorText(errno));
    if (const int error = writeAndFlush(file.get(), contents))
        fail(named, errorText(error));
    // Closing explicitly reports a failed close under the reported name; the destructor would drop
    // it.
    if (const int error = file.close())
        fail(named, errorText(error));
}

QString pathIn(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + name;
}

void syncFolder(const QString& folder)
{
    // Best effort: errors from open and fsync are ignored.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

void failNthWriteForTesting(int nth, int error)
{
    // The error is stored before the count, so a write that sees the new count also reads the new
    // error. A negative nth is clamped to 0, which turns the seam off.
    injectedError = error;
    writesUntilFailure = std::max(nth, 0);
}

SectionReader::SectionReader(const QString& path, const QByteArray& contents)
    : _path(path)
    , _contents(contents)
{
}

QByteArray SectionReader::next(std::size_t blockSize, const char* sectionName, Oversize oversize)
{
    // Fewer than two bytes left means the length header itself is missing.
    if (_contents.size() - _position < 2)
        fail(_path, QStringLiteral("the %1 section is missing").arg(QLatin1String(sectionName)));
    const auto high = static_cast<unsigned char>(_contents[_position]);
    const auto low = static_cast<unsigned char>(_contents[_position + 1]);
    // High byte first: the bytes 0x01 0x2C state 300.
    const std::size_t length = high * 256u + low;
    _position += 2;
    _lastLength = length;
    // With KeepBlock a long section is still skipped in full. For a block size of 256 and a stated
    // length of 300, 256 bytes are copied and the position moves on by 300.
    if (length > blockSize && oversize == Oversize::Reject)
        fail(_path,
            QStringLiteral("the %1 section states %2 bytes, more than its %3")
                .arg(QLatin1String(sectionName))
                .arg(length)
                .arg(blockSize));
    // Checked before copying, so a length that runs past the end of the file never reads beyond
    // the contents.
    if (static_cast<std::size_t>(_contents.size() - _position) < length)
        fail(_path, QStringLiteral("the file ends inside the %1 section").arg(QLatin1String(sectionName)));
    QByteArray block(static_cast<qsizetype>(blockSize), '\0');
    std::copy_n(_contents.constData() + _position, std::min(length, blockSize), block.data());
    _position += static_cast<qsizetype>(length);
    return block;
}

void appendSection(QByteArray& file, const QByteArray& section)
{
    // Writes the header that SectionReader::next reads: the high byte of the size, then the low
    // byte, then the bytes.
    file.append(static_cast<char>((section.size() >> 8) & 0xFF));
    file.append(static_cast<char>(section.size() & 0xFF));
    file.append(section);
}

} // namespace DataFile
