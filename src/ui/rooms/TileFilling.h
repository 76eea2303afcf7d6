#pragma once

#include "HouseEdits.h"
#include "Picture.h"
#include "Records.h"

#include <cstddef>

class PictureList;
class TRuimteAppUI;

// Showing rooms and appliances on grid tiles, inside the store's read.

// The item's name and, when it has one, its picture from the item pictures.
void showOnTile(TRuimteAppUI& tile, const Ruimte& ruimte, const PictureList* itemPictures);
void showOnTile(TRuimteAppUI& tile, const Apparaat& apparaat, const PictureList* itemPictures);
// No name, no picture.
void clearTile(TRuimteAppUI& tile);

// Fills the grid's tiles with `items` from position `first` on: the items in
// use (leading slots) with their name and picture, the other tiles empty.
template <class Grid, class Item, std::size_t N>
void fillTiles(Grid& grid, const Item (&items)[N], int first, const PictureList* itemPictures)
{
    const int count = leadingSlotsInUse(items);
    for (int p = 0; p < grid.tileCount(); ++p) {
        const int i = first + p;
        if (i >= 0 && i < count)
            showOnTile(grid.tile(p), items[i], itemPictures);
        else
            clearTile(grid.tile(p));
    }
}
