#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Replaces several files of one folder all or nothing: a crash or a full
// disk midway leaves either every old file or every new one.
//
// stage() writes each new file beside its target as "<name>.zolvo-staged",
// flushed to disk. commit() writes the commit record ".zolvo-replace" (the
// names, one a line) atomically, renames every staged file over its target
// and removes the record. A set dropped before its record was written
// removes its staged files, so the old files stay as they were.
//
// recoverInterruptedReplace(folder) finishes what a crash left: with a
// record, the staged files it names go over their targets (roll forward);
// staged files without a record are removed (that replacement never
// happened), and so are the temporary files of DataFile::writeAtomically
// that no running write holds. Call it before the files of a folder are read
// (TLoadSave does); every new set does it too, so the next save cleans up.
//
// A set holds an flock on its folder from construction to its end, and
// recovery leaves a locked folder alone, so a replacement in progress in
// another process is never taken for an interrupted one. A set recovers its
// folder first, so an old record never names its staged files.
//
// Errors throw StoreIoError naming the file and the reason.
class FileSet {
public:
    explicit FileSet(QString folder);
    ~FileSet();
    FileSet(const FileSet&) = delete;
    FileSet& operator=(const FileSet&) = delete;

    // `contents` becomes the file `fileName` of the folder at commit(). A
    // folder in its place is refused here, before anything is put in place.
    void stage(const QString& fileName, const QByteArray& contents);
    // Puts every staged file in place. When a rename fails after the record
    // was written, the record stays and the next recovery finishes the job.
    void commit();

    // Tests: runs after the commit record is written and after each rename,
    // so a test can end the process there as a crash would.
    enum class Step { Recorded, Renamed };
    static void setStepHookForTesting(std::function<void(Step)> hook);

private:
    QString path(const QString& fileName) const;

    QString _folder;
    int _lockFd = -1;
    QStringList _staged;
    bool _recorded = false;
};

void recoverInterruptedReplace(const QString& folder);

inline constexpr const char* stagedFileSuffix = ".zolvo-staged";
inline constexpr const char* replaceRecordName = ".zolvo-replace";
