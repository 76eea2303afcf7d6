#include "vantloImpl.h"

#include "AppImageFiles.h"
#include "Base64Text.h"
#include "TemporaryFileName.h"

#include "ApplianceActions.h"
#include "BmpCodec.h"
#include "Cp1252.h"
#include "CustomPicture.h"
#include "HouseEdits.h"
#include "ItemPictures.h"
#include "Language.h"
#include "LoadSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <mutex>
#include <optional>
#include <stdexcept>

namespace {

static_assert(nrofRuimtes == 16 && nrofApparaten == 16 && nrofScenes == 16, "the range texts say 0..15");

bool isSlot(std::int32_t index)
{
    return index >= 0 && index < 16;
}

QString outOfRange(const char* what, std::int32_t index)
{
    return QStringLiteral("%1 index %2 is out of range 0..15").arg(QLatin1String(what)).arg(index);
}

std::optional<QString> roomIndexError(std::int32_t aRoom)
{
    if (!isSlot(aRoom))
        return outOfRange("Room", aRoom);
    return std::nullopt;
}

std::optional<QString> applianceIndexError(std::int32_t aRoom, std::int32_t aApp)
{
    if (!isSlot(aRoom))
        return outOfRange("Room", aRoom);
    if (!isSlot(aApp))
        return outOfRange("Appliance", aApp);
    return std::nullopt;
}

std::optional<QString> sceneIndexError(std::int32_t aScene)
{
    if (!isSlot(aScene))
        return outOfRange("Scene", aScene);
    return std::nullopt;
}

TWebserverResponse errorOnly(const QString& error)
{
    return TWebserverResponse {QString(), error};
}

TWebserverResponse responseOnly(const QString& response)
{
    return TWebserverResponse {response, QString()};
}

TWebserverResponse noError()
{
    return errorOnly(QString::fromLatin1(noErrorText));
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Runs `read` on the store in use under its read lock, so that it sees the
// store as a whole and never half-changed.
template <class Read> auto readStore(Read read)
{
    return TLoadSave::instance()->read(read);
}

Apparaat applianceAt(std::int32_t aRoom, std::int32_t aApp)
{
    return readStore([&](const TLoadSave& store) { return store.Ruimtes[aRoom].Apparaten[aApp]; });
}

QString notConnectedText()
{
    const int language = readStore([](const TLoadSave& store) { return store.GetLanguage(); });
    return gettext(txtNietAangesloten, language);
}

// What a remote app hears of a switch or a scene: only whether a Zolvo was
// there. The desktop's no-code message is not raised from a service thread:
// the remote app gets "NOERROR" and nothing is sent.
TWebserverResponse answerFor(ActionResult result)
{
    switch (result) {
    case ActionResult::NotConnected:
    case ActionResult::CannotOpen: // remote apps know only the not-connected text
    case ActionResult::OutdatedFirmware: return errorOnly(notConnectedText());
    case ActionResult::NoCode:
    case ActionResult::BadIndex:
    case ActionResult::Sent: break;
    }
    return noError();
}

// Switching: silent checks, then one Switch request. Whether the report
// went out is not examined.
TWebserverResponse switchAppliance(std::int32_t aRoom, std::int32_t aApp, SwitchCommand command)
{
    if (const auto error = applianceIndexError(aRoom, aApp))
        return errorOnly(*error);
    return answerFor(switchAppliance(*TLoadSave::instance(), aRoom, aApp, command));
}

// The picture files' failures say why without the file's name: a path of
// this machine is of no use to the remote app and none of its business.
QByteArray readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Cannot read the picture file: %1").arg(file.errorString()).toStdString());
    return file.readAll();
}

void writeWholeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error(QStringLiteral("Cannot store the picture: %1").arg(file.errorString()).toStdString());
}

// What the picture operations need of an appliance, read at once.
struct PictureTarget {
    QString name;
    std::int32_t afbeelding = -1;
    QString programFolder;
};

PictureTarget pictureTarget(std::int32_t aRoom, std::int32_t aApp)
{
    return readStore([&](const TLoadSave& store) {
        const Apparaat& apparaat = store.Ruimtes[aRoom].Apparaten[aApp];
        return PictureTarget {toQString(apparaat.Omschrijving), apparaat.Afbeelding, store.folder()};
    });
}

// Concurrent setImage calls would otherwise interleave their moves and copies
// in the picture folder, and getAppImage could read a file half copied.
std::mutex customFilesMutex;

// The custom file's bytes, or std::nullopt when there is none.
std::optional<QByteArray> readCustomFile(const QString& programFolder, const QString& name)
{
    std::lock_guard lock(customFilesMutex);
    const QString custom = customPicturePath(programFolder, name);
    if (!QFileInfo(custom).isFile())
        return std::nullopt;
    return readWholeFile(custom);
}

// Moves an existing custom file into the backup folder under a random
// prefix, then puts the new file in its place; failures here are ignored.
void replaceCustomFile(const QString& programFolder, const QString& name, const QString& newFile)
{
    std::lock_guard lock(customFilesMutex);
    QDir().mkpath(appImagesFolder(programFolder));
    const QString custom = customPicturePath(programFolder, name);
    if (QFileInfo::exists(custom)) {
        const QString backup = backupFolder(programFolder);
        QDir().mkpath(backup);
        const int prefix = static_cast<int>(QRandomGenerator::global()->bounded(65535));
        QFile::rename(custom, backup + QLatin1Char('/') + backupFileName(prefix, name));
    }
    QFile::remove(custom);
    QFile::copy(newFile, custom);
}

} // namespace

TWebserverResponse Tvantlo::getroomcount()
{
    const int count = readStore([](const TLoadSave& store) { return leadingSlotsInUse(store.Ruimtes); });
    return responseOnly(QString::number(count));
}

TWebserverResponse Tvantlo::getappcount(std::int32_t aRoom)
{
    if (const auto error = roomIndexError(aRoom))
        return errorOnly(*error);
    const int count =
        readStore([&](const TLoadSave& store) { return leadingSlotsInUse(store.Ruimtes[aRoom].Apparaten); });
    return responseOnly(QString::number(count));
}

TWebserverResponse Tvantlo::getroomname(std::int32_t aRoom)
{
    if (const auto error = roomIndexError(aRoom))
        return errorOnly(*error);
    return responseOnly(
        readStore([&](const TLoadSave& store) { return toQString(store.Ruimtes[aRoom].Omschrijving); }));
}

TWebserverResponse Tvantlo::getappname(std::int32_t aRoom, std::int32_t aApp)
{
    if (const auto error = applianceIndexError(aRoom, aApp))
        return errorOnly(*error);
    return responseOnly(toQString(applianceAt(aRoom, aApp).Omschrijving));
}

TWebserverResponse Tvantlo::getappcode(std::int32_t aRoom, std::int32_t aApp)
{
    if (const auto error = applianceIndexError(aRoom, aApp))
        return errorOnly(*error);
    return responseOnly(QString::number(applianceAt(aRoom, aApp).Code));
}

TWebserverResponse Tvantlo::dimapp(std::int32_t aRoom, std::int32_t aApp, std::int32_t dimstand)
{
    return switchAppliance(aRoom, aApp, SwitchCommand::dim(dimstand));
}

TWebserverResponse Tvantlo::isappdimmable(std::int32_t aRoom, std::int32_t aApp)
{
    if (const auto error = applianceIndexError(aRoom, aApp))
        return errorOnly(*error);
    return responseOnly(boolText(applianceAt(aRoom, aApp).Dimmer));
}

TWebserverResponse Tvantlo::isappoudModel(std::int32_t aRoom, std::int32_t aApp)
{
    if (const auto error = applianceIndexError(aRoom, aApp))
        return errorOnly(*error);
    return responseOnly(boolText(applianceAt(aRoom, aApp).OudModel));
}

TWebserverResponse Tvantlo::apparaatAan(std::int32_t aRoom, std::int32_t aApp)
{
    return switchAppliance(aRoom, aApp, SwitchCommand::on());
}

TWebserverResponse Tvantlo::apparaatUit(std::int32_t aRoom, std::int32_t aApp)
{
    return switchAppliance(aRoom, aApp, SwitchCommand::off());
}

TWebserverResponse Tvantlo::getAppImage(std::int32_t aRoom, std::int32_t aApp)
{
    if (const auto error = applianceIndexError(aRoom, aApp))
        return errorOnly(*error);
    const PictureTarget target = pictureTarget(aRoom, aApp);
    // A name that cannot be a file name has no custom file; the listed
    // picture is still there.
    const bool nameIsSafe = !applianceFileNameProblem(target.name);
    try {
        if (const std::optional<QByteArray> custom =
                nameIsSafe ? readCustomFile(target.programFolder, target.name) : std::nullopt)
            return TWebserverResponse {base64Lines(*custom), QString::fromLatin1(noErrorText)};
        if (target.afbeelding == -1)
            return errorOnly(
                nameIsSafe ? QString::fromLatin1(imageNotFoundText) : *applianceFileNameProblem(target.name));
        // The name ends in ".jpg" though the content is BMP.
        const Picture listed = readStore([&](const TLoadSave& store) { return apparaatPicture(store, aRoom, aApp); });
        const TemporaryFile bitmap;
        writeWholeFile(bitmap.path(), encodeBmp(listed));
        return TWebserverResponse {base64Lines(readWholeFile(bitmap.path())), QString::fromLatin1(noErrorText)};
    } catch (const std::exception& e) {
        return errorOnly(QString::fromUtf8(e.what()));
    }
}

TWebserverResponse Tvantlo::getscenecount()
{
    const int count = readStore([](const TLoadSave& store) { return leadingSlotsInUse(store.Scenes); });
    return responseOnly(QString::number(count));
}

TWebserverResponse Tvantlo::getscenename(std::int32_t aScene)
{
    if (const auto error = sceneIndexError(aScene))
        return errorOnly(*error);
    return responseOnly(
        readStore([&](const TLoadSave& store) { return toQString(store.Scenes[aScene].Omschrijving); }));
}

TWebserverResponse Tvantlo::sceneActivate(std::int32_t aScene)
{
    if (const auto error = sceneIndexError(aScene))
        return errorOnly(*error);
    // Neither checked for being in use nor uploaded first: the Zolvo runs
    // the scene as it holds it.
    return answerFor(runScene(*TLoadSave::instance(), aScene, SceneTable::AsHeld));
}

TWebserverResponse Tvantlo::apparaatWakeUp(std::int32_t aRoom, std::int32_t aApp)
{
    return switchAppliance(aRoom, aApp, SwitchCommand::wakeUp());
}

TWebserverResponse Tvantlo::getwebserverinfo()
{
    return TWebserverResponse {QStringLiteral("Delphi"), QString::fromLatin1(noErrorText)};
}

TWebserverResponse Tvantlo::setImage(std::int32_t aRoom, std::int32_t aApp, const QString& aImage)
{
    if (const auto error = applianceIndexError(aRoom, aApp))
        return errorOnly(*error);
    const PictureTarget target = pictureTarget(aRoom, aApp);
    if (const auto problem = applianceFileNameProblem(target.name))
        return errorOnly(*problem);
    try {
        const QByteArray image = decodeBase64Lenient(aImage);
        const TemporaryFile received;
        writeWholeFile(received.path(), image);
        // Stored under the appliance's name whatever it holds; only the
        // picture list needs a JPEG.
        replaceCustomFile(target.programFolder, target.name, received.path());
        // The list entry is masked with the background colour the reader
        // chose; its errors name no file of this machine.
        if (target.afbeelding != -1) {
            const Picture picture = ReadReceivedPicture(image);
            TLoadSave::instance()->write(
                [&](TLoadSave& store) { setApparaatCustomPicture(store, aRoom, aApp, picture); });
        }
    } catch (const std::exception& e) {
        return errorOnly(QString::fromUtf8(e.what()));
    }
    return noError();
}

TWebserverResponse Tvantlo::isDutch()
{
    // Language index 0 is the catalogue's Dutch column.
    return responseOnly(boolText(readStore([](const TLoadSave& store) { return store.GetLanguage(); }) == 0));
}
