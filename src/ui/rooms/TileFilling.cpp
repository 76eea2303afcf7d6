/*
 * Shows rooms and appliances from the store on grid tiles. Every public reader runs its work
 * inside the store's read callback and returns what the callback yields. The fill functions hand
 * the callback's store lists to fillTiles. fillTiles walks the grid's tiles and shows item first +
 * p on tile p when that index is within the items in use; otherwise it clears the tile.
 */
#include "TileFilling.h"

#include "Controls.h"
#include "Cp1252.h"
#include "HouseEdits.h"
#include "ItemPictures.h"
#include "LoadSave.h"
#include "PictureImage.h"
#include "PictureList.h"
#include "RuimteAppUI.h"

namespace {

template <class Item> void showItem(TRuimteAppUI& tile, const Item& item, const PictureList* itemPictures)
{
    tile.lbl->setText(toQString(item.Omschrijving));
    // With Afbeelding -1 or no picture list, picture stays a null QImage, so the tile loses any
    // earlier picture instead of keeping it.
    QImage picture;
    if (item.Afbeelding != -1 && itemPictures)
        picture = toQImage(itemPictures->at(item.Afbeelding));
    tile.image->setPicture(picture);
}

template <class Item, std::size_t N>
void fillTiles(TRuimteAppUIHandler& grid, const Item (&items)[N], int first, const PictureList* itemPictures)
{
    // Only indices below this count are shown. For example, with first 4 and a count of 6, items 4
    // and 5 go on tiles 0 and 1, and tiles 2 and 3 are cleared.
    const int count = leadingSlotsInUse(items);
    for (int p = 0; p < grid.tileCount(); ++p) {
        const int i = first + p;
        // A negative first also clears those tiles rather than reading before the array.
        if (i >= 0 && i < count)
            showOnTile(grid.tile(p), items[i], itemPictures);
        else
            clearTile(grid.tile(p));
    }
}

} // namespace

void showOnTile(TRuimteAppUI& tile, const Ruimte& ruimte, const PictureList* itemPictures)
{
    showItem(tile, ruimte, itemPictures);
}

void showOnTile(TRuimteAppUI& tile, const Apparaat& apparaat, const PictureList* itemPictures)
{
    showItem(tile, apparaat, itemPictures);
}

void clearTile(TRuimteAppUI& tile)
{
    tile.lbl->clear();
    tile.image->setPicture(QImage());
}

int roomsInUse()
{
    return TLoadSave::instance()->read([](const TLoadSave& store) { return leadingSlotsInUse(store.Ruimtes); });
}

int appliancesInUse(int room)
{
    // room indexes store.Ruimtes directly, so callers must pass the index of an existing room; the
    // same holds for fillApplianceTiles.
    return TLoadSave::instance()->read(
        [room](const TLoadSave& store) { return leadingSlotsInUse(store.Ruimtes[room].Apparaten); });
}

void fillRoomTiles(TRuimteAppUIHandler& grid, int first)
{
    TLoadSave::instance()->read([&](const TLoadSave& store) {
        fillTiles(grid, store.Ruimtes, first, pictureList(store, PictureListId::RuimteItems));
    });
}

void fillApplianceTiles(TRuimteAppUIHandler& grid, int room, int first)
{
    TLoadSave::instance()->read([&](const TLoadSave& store) {
        fillTiles(grid, store.Ruimtes[room].Apparaten, first, pictureList(store, PictureListId::ApparaatItems));
    });
}
