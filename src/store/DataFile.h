#pragma once

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <cstddef>
#include <optional>

// Reading and writing the data files. Every failure throws StoreIoError
// with a message that names the file.
namespace DataFile {

// The whole file, or std::nullopt when it does not exist.
std::optional<QByteArray> readIfExists(const QString& path);

// Writes through a temporary file ("<path>.zolvo-tmp.<pid>.<n>", locked
// while it is written) that is flushed to disk and renamed over the old one, so a crash or a full disk
// never leaves a half-written file. A failure removes the temporary file and
// throws with the system's reason ("No space left on device").
void writeAtomically(const QString& path, const QByteArray& contents);

// Writes `contents` to `path` in place (replacing a file there) and flushes
// it to disk. Not atomic: for files that are not in use yet (FileSet's
// staged files). A failure names `reportedPath` when given: the file the
// caller is replacing, which the user knows, rather than its staged copy.
void writeDurably(const QString& path, const QByteArray& contents, const QString& reportedPath = {});

// Removes the temporary files of writeAtomically that a crash left in
// `folder`; one that a running write holds is left alone.
void removeLeftTemporaries(const QString& folder);

// `name` in `folder`, joined as text: QDir::filePath takes a name such as
// ":x" for a resource path and returns it alone, outside the folder.
QString pathIn(const QString& folder, const QString& name);

// Flushes the entries of `folder` (new names, renames, removals) to disk.
void syncFolder(const QString& folder);

// The system's text for `error` (an errno value): "No space left on device".
QString errorText(int error);

// A seam for tests of full disks and failing writes: the `nth` file write
// from now on (1: the next) through writeAtomically or writeDurably fails
// with `error` as the system would report it, after writing part of the
// file. 0 turns it off. Never called by the program.
void failNthWriteForTesting(int nth, int error = ENOSPC);

// Walks the sections of a data file: a two-byte length, high byte first,
// then that many bytes.
class SectionReader {
public:
    SectionReader(const QString& path, const QByteArray& contents);

    enum class Oversize { Reject, KeepBlock };

    // Reads the next section into a zeroed block of `blockSize` bytes. A
    // shorter section fills the start of the block. A longer one cannot come
    // from this program: it is refused, or its first block is kept and the
    // rest skipped.
    QByteArray next(std::size_t blockSize, const char* sectionName, Oversize oversize = Oversize::Reject);

    // The length that the last section's header stated.
    std::size_t lastLength() const { return _lastLength; }

private:
    QString _path;
    const QByteArray& _contents;
    qsizetype _position = 0;
    std::size_t _lastLength = 0;
};

// Appends a section header and the section.
void appendSection(QByteArray& file, const QByteArray& section);

inline constexpr const char* temporaryFileInfix = ".zolvo-tmp.";

} // namespace DataFile
