/*
 * Reads the store's four picture lists and stores room, appliance and catalogue pictures in them.
 * The reading functions return null, 0 or a null picture when the store has no StorePictureLists.
 * The writing functions reach the lists through listsOf, which throws instead. A room or appliance
 * names its picture by index in Afbeelding, and storeItemPicture either overwrites that entry or
 * appends a new one and points Afbeelding at it. Room and appliance indices go through checkIndex,
 * which throws PictureError.
 */
#include "ItemPictures.h"

#include "BmpCodec.h"
#include "CustomPicture.h"
#include "LoadSave.h"
#include "PictureError.h"
#include "StorePictureLists.h"

namespace {

// A template, so the same check serves both the const store of apparaatPicture and the writable
// store of the edits.
template <class Store> auto& listsOf(Store& store)
{
    auto* lists = store.pictures();
    if (!lists)
        throw PictureError("This store keeps no picture lists");
    return *lists;
}

// what names the kind of index in the message, for example "There is no room 16".
void checkIndex(int index, int count, const char* what)
{
    if (index < 0 || index >= count)
        throw PictureError(QStringLiteral("There is no %1 %2").arg(QLatin1String(what)).arg(index).toStdString());
}

Apparaat& apparaatOf(TLoadSave& store, int room, int app)
{
    checkIndex(room, nrofRuimtes, "room");
    checkIndex(app, nrofApparaten, "appliance");
    return store.Ruimtes[room].Apparaten[app];
}

// Appends when `afbeelding` names no entry of the list, else overwrites it.
void storeItemPicture(PictureList& list, std::int32_t& afbeelding, Picture picture)
{
    // An index of -1 or past the end appends: with 3 entries and Afbeelding 7, the picture becomes
    // entry 3 and Afbeelding is set to 3.
    if (afbeelding >= 0 && afbeelding < list.count())
        list.replace(afbeelding, std::move(picture));
    else
        afbeelding = list.append(std::move(picture));
}

} // namespace

const PictureList* pictureList(const TLoadSave& store, PictureListId id)
{
    const StorePictureLists* lists = store.pictures();
    if (!lists)
        return nullptr;
    switch (id) {
    case PictureListId::RuimteCatalogue: return &lists->ruimteimages;
    case PictureListId::ApparaatCatalogue: return &lists->appimages;
    case PictureListId::RuimteItems: return &lists->usedRuimteimages;
    case PictureListId::ApparaatItems: return &lists->usedAppimages;
    }
    // Reached only for a value outside the four enumerators.
    return nullptr;
}

Picture pictureListEntry(const TLoadSave& store, PictureListId id, int position)
{
    const PictureList* list = pictureList(store, id);
    return list ? list->at(position) : Picture();
}

int pictureListCount(const TLoadSave& store, PictureListId id)
{
    const PictureList* list = pictureList(store, id);
    return list ? list->count() : 0;
}

void giveRuimtePicture(TLoadSave& store, int room, const Picture& picture)
{
    checkIndex(room, nrofRuimtes, "room");
    // Room pictures are stored opaque: the copy drops any mask and transparent colour of the given
    // picture.
    Picture unmasked = picture;
    unmasked.clearMask();
    unmasked.setTransparentColour(-1);
    storeItemPicture(listsOf(store).usedRuimteimages, store.Ruimtes[room].Afbeelding, std::move(unmasked));
}

void giveApparaatPicture(TLoadSave& store, int room, int app, const Picture& picture)
{
    Picture masked = picture;
    // Made 24-bit first, so Bitmap24UnusedIndex looks at the picture as it will be stored.
    masked.setBitDepth(24);
    masked.setMaskFromColour(Bitmap24UnusedIndex(masked));
    storeItemPicture(listsOf(store).usedAppimages, apparaatOf(store, room, app).Afbeelding, std::move(masked));
}

void setCatalogueCustomPicture(TLoadSave& store, Catalogue catalogue, int position, const Picture& picture)
{
    Picture custom = picture;
    custom.setBitDepth(24);
    const int transparent = Bitmap24UnusedIndex(custom);
    StorePictureLists& lists = listsOf(store);
    (catalogue == Catalogue::Ruimte ? lists.ruimteimages : lists.appimages)
        .replaceMasked(position, std::move(custom), transparent);
}

bool setApparaatCustomPicture(TLoadSave& store, int room, int app, const Picture& customPicture)
{
    // -1 means the appliance has no picture number, so nothing changes.
    const int afbeelding = apparaatOf(store, room, app).Afbeelding;
    if (afbeelding == -1)
        return false;
    // The mask uses the received picture's own transparent colour, unlike giveApparaatPicture,
    // which takes Bitmap24UnusedIndex.
    listsOf(store).usedAppimages.replaceMasked(afbeelding, customPicture, customPicture.transparentColour());
    return true;
}

Picture apparaatPicture(const TLoadSave& store, int room, int app)
{
    checkIndex(room, nrofRuimtes, "room");
    checkIndex(app, nrofApparaten, "appliance");
    const int afbeelding = store.Ruimtes[room].Apparaten[app].Afbeelding;
    Picture picture = listsOf(store).usedAppimages.at(afbeelding);
    // A null picture from the list is taken to mean that Afbeelding names no entry.
    if (picture.isNull())
        throw PictureError(
            QStringLiteral("Picture number %1 is not in the appliance picture list").arg(afbeelding).toStdString());
    return picture;
}

QByteArray apparaatPictureBmp(const TLoadSave& store, int room, int app)
{
    return encodeBmp(apparaatPicture(store, room, app));
}
