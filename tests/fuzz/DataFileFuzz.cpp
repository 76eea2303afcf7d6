// Arbitrary bytes as one data file of a folder, the first byte choosing
// which: "zolvo.dat", "environment.dat" or "language.dat". The folder is
// read as an import checks a named configuration and as the program loads
// it. Both refuse the same files, with StoreIoError naming the file; a
// store that loads saves bytes that load and save again unchanged, and
// builds the tables "Send to Zolvo" writes and an agenda from them.
#include "AgendaSource.h"
#include "Clock.h"
#include "Language.h"
#include "LoadSave.h"
#include "StoreError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

struct DataFileKind {
    const char* name;
    QByteArray (TLoadSave::*contents)() const;
};

const DataFileKind kinds[] = {
    {switchFileName, &TLoadSave::SwitchFileContents},
    {environmentFileName, &TLoadSave::EnvironmentFileContents},
    {languageFileName, &TLoadSave::LanguageFileContents},
};

void check(bool condition)
{
    if (!condition)
        std::abort();
}

QString fuzzFolder()
{
    // In memory where there is a place for it: every input is a file.
    static QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
            ? QStringLiteral("/dev/shm/zolvo-data-fuzz-XXXXXX")
            : QDir::tempPath() + QStringLiteral("/zolvo-data-fuzz-XXXXXX"));
    check(folder.isValid());
    return folder.path();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    check(file.write(bytes) == bytes.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QString folder = fuzzFolder();
    // Stamps of timer actions and the year of the sun table stay the same.
    static const bool fixed = (Clock::setFixed(QDateTime(QDate(2026, 3, 28), QTime(12, 0))), true);
    (void)fixed;
    if (size == 0)
        return 0;
    const DataFileKind& kind = kinds[data[0] % 3];
    for (const DataFileKind& other : kinds)
        QFile::remove(QDir(folder).filePath(QLatin1String(other.name)));
    const QString path = QDir(folder).filePath(QLatin1String(kind.name));
    writeFile(path, QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));

    // The language is never part of a named configuration.
    const bool configurationFile = kind.contents != &TLoadSave::LanguageFileContents;
    bool checkRefused = false;
    if (configurationFile) {
        try {
            TLoadSave::checkConfigurationFiles(folder);
        } catch (const StoreIoError& error) {
            check(std::string(error.what()).find(kind.name) != std::string::npos);
            checkRefused = true;
        }
    }
    try {
        TLoadSave store(folder);
        check(!checkRefused);
        const QByteArray saved = (store.*kind.contents)();
        writeFile(path, saved);
        TLoadSave reloaded(folder);
        check((reloaded.*kind.contents)() == saved);

        const ConfiguredTables tables = configuredTables(store);
        agendaOf(tables.tables, QDate(2026, 3, 28), 2);
        (void)gettext(txtMijnLocatie, store.GetLanguage());
    } catch (const StoreIoError& error) {
        check(!configurationFile || checkRefused);
        check(std::string(error.what()).find(kind.name) != std::string::npos);
    }
    return 0;
}
