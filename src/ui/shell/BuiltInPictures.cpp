/*
 * Renders the built-in room and appliance pictures from artwork and puts them into picture
 * catalogues that are empty. builtIn loads the numbered artwork and draws it stretched onto a
 * white canvas the size of a picture-list entry. fill appends builtInPictureCount of these
 * pictures to a list that is still empty. fillEmptyCatalogues reads which catalogues are empty,
 * renders outside the store's write, and checks again inside the write before appending.
 */
#include "BuiltInPictures.h"

#include "Artwork.h"
#include "ItemPictures.h"
#include "LoadSave.h"
#include "PictureImage.h"
#include "StorePictureLists.h"

#include <QPainter>

namespace {

Picture builtIn(const char* folderAndPrefix, int index)
{
    // An index out of range gives an empty Picture.
    if (index < 0 || index >= builtInPictureCount)
        return {};
    // The name is the prefix followed by a two-digit index; index 7 gives "rooms/room-07".
    const QImage art =
        artwork(QStringLiteral("%1-%2").arg(QLatin1String(folderAndPrefix)).arg(index, 2, 10, QChar(u'0')));
    // Drawn onto a 130 x 80 picture, so the entry carries no mask of its own.
    QImage canvas(pictureListWidth, pictureListHeight, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.drawImage(QRect(0, 0, pictureListWidth, pictureListHeight), art);
    painter.end();
    return fromQImage(canvas);
}

void fill(PictureList& catalogue, Picture (*picture)(int))
{
    // A list that already holds pictures is left alone.
    if (catalogue.count() > 0)
        return;
    for (int i = 0; i < builtInPictureCount; ++i)
        catalogue.append(picture(i));
}

} // namespace

Picture builtInRoomPicture(int index)
{
    return builtIn("rooms/room", index);
}

Picture builtInAppliancePicture(int index)
{
    return builtIn("appliances/appliance", index);
}

void fillEmptyCatalogues(TLoadSave& store)
{
    const auto [roomsEmpty, appliancesEmpty] = store.read([](const TLoadSave& s) {
        return std::pair(pictureListCount(s, PictureListId::RuimteCatalogue) == 0,
            pictureListCount(s, PictureListId::ApparaatCatalogue) == 0);
    });
    // Without picture lists, nothing is rendered.
    if (!store.pictures())
        return;
    // Rendered outside the write: the web service keeps reading meanwhile.
    PictureList rooms, appliances;
    if (roomsEmpty)
        fill(rooms, builtInRoomPicture);
    if (appliancesEmpty)
        fill(appliances, builtInAppliancePicture);
    store.write([&](TLoadSave& s) {
        StorePictureLists& lists = *s.pictures();
        // Each catalogue is checked again under the write, so one that was filled between the read
        // and here is not filled twice.
        if (roomsEmpty && lists.ruimteimages.count() == 0)
            for (int i = 0; i < rooms.count(); ++i)
                lists.ruimteimages.append(rooms.at(i));
        if (appliancesEmpty && lists.appimages.count() == 0)
            for (int i = 0; i < appliances.count(); ++i)
                lists.appimages.append(appliances.at(i));
    });
}
