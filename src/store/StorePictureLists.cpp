/*
 * Implements PictureLists for the store's four lists. load reads each file through
 * PictureListFile::load, with pictures left in the file. A damaged file leaves its list empty,
 * keeps a copy of its bytes and adds a warning. The damaged list is marked, so save leaves its
 * file alone until the list changes. check only reads the four files, turning damage into
 * StoreIoError.
 */
#include "StorePictureLists.h"

#include "DataFile.h"
#include "FileSet.h"
#include "PictureListFile.h"
#include "StoreError.h"

#include <QDir>
#include <QFile>

namespace {

// Where the damaged file's bytes are kept: the first "<file>.damaged[.N]"
// that is free or already holds exactly these bytes (a file that stays
// damaged over several starts is copied once).
QString keepDamagedCopy(const QString& path, const QByteArray& contents)
{
    // Tries ".damaged", then ".damaged.1" to ".damaged.999", and throws when all 1000 hold other
    // bytes.
    for (int number = 0; number < 1000; ++number) {
        const QString copy =
            number == 0 ? path + QStringLiteral(".damaged") : path + QStringLiteral(".damaged.%1").arg(number);
        const auto existing = DataFile::readIfExists(copy);
        // A copy with the same bytes is reused, so a file damaged on every start is copied once.
        if (existing && *existing == contents)
            return copy;
        if (!existing) {
            DataFile::writeAtomically(copy, contents);
            return copy;
        }
    }
    throw StoreIoError(QStringLiteral("Too many damaged copies of \"%1\"").arg(path).toStdString());
}

} // namespace

// Each entry links a member list, its file name and the list's fixed name.
const StorePictureLists::ListFile StorePictureLists::listFiles[4] = {
    {&StorePictureLists::ruimteimages, ruimteImageListFileName, "RuimteImages"},
    {&StorePictureLists::appimages, appImageListFileName, "appimages"},
    {&StorePictureLists::usedRuimteimages, customRuimteImageListFileName, "usedRuimteimages"},
    {&StorePictureLists::usedAppimages, customAppImageListFileName, "usedAppimages"},
};

StorePictureLists::StorePictureLists()
{
    // Named from the start, so a list saved without ever being loaded
    // carries its name too.
    for (const ListFile& file : listFiles)
        (this->*file.list).setName(QString::fromLatin1(file.name));
}

void StorePictureLists::load(const QString& folder)
{
    _warnings.clear();
    for (std::size_t i = 0; i < std::size(listFiles); ++i)
        loadOne(folder, i);
}

void StorePictureLists::check(const QString& folder)
{
    for (const ListFile& file : listFiles) {
        try {
            // The result is dropped; only damage matters, and a missing file passes.
            PictureListFile::load(QDir(folder).filePath(QString::fromLatin1(file.fileName)));
        } catch (const PictureListFile::DamagedFile& damage) {
            throw StoreIoError(damage.what());
        }
    }
}

void StorePictureLists::loadOne(const QString& folder, std::size_t index)
{
    const ListFile& file = listFiles[index];
    PictureList& list = this->*file.list;
    const QString path = QDir(folder).filePath(QString::fromLatin1(file.fileName));
    // Cleared on every load, so a repaired file is treated as sound again.
    _damaged[index] = false;
    try {
        // Read picture by picture when first shown: start-up only checks the file.
        std::optional<PictureList> loaded = PictureListFile::load(path);
        if (!loaded)
            return;
        list = std::move(*loaded);
        // The fixed name replaces whatever name the file held.
        list.setName(QString::fromLatin1(file.name));
        return;
    } catch (const PictureListFile::DamagedFile& damage) {
        list = PictureList(QString::fromLatin1(file.name));
        _damaged[index] = true;
        // Remembered so that save can tell whether the empty list has changed since.
        _revisionAtLoad[index] = list.revision();
        QString warning = QString::fromUtf8(damage.what());
        try {
            warning += QStringLiteral(". Its contents were kept as \"%1\"; the list starts empty.")
                           .arg(keepDamagedCopy(path, DataFile::readIfExists(path).value_or(QByteArray())));
        } catch (const StoreIoError& e) {
            warning += QStringLiteral(". No copy could be made (%1); the file is left as it is until the list "
                                      "changes, and the list starts empty.")
                           .arg(QString::fromUtf8(e.what()));
        }
        _warnings.push_back(warning);
    }
}

void StorePictureLists::save(FileSet& files)
{
    for (std::size_t i = 0; i < std::size(listFiles); ++i) {
        const PictureList& list = this->*listFiles[i].list;
        // A damaged list that is still unchanged is not staged, so its file stays on disk; once
        // the list is staged, the mark is cleared.
        if (_damaged[i] && list.revision() == _revisionAtLoad[i])
            continue;
        files.stage(QString::fromLatin1(listFiles[i].fileName), PictureListFile::encode(list));
        _damaged[i] = false;
    }
}
