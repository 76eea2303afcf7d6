#pragma once

#include "Picture.h"
#include "Records.h"

class PictureList;
class TRuimteAppUI;
class TRuimteAppUIHandler;

// Showing rooms and appliances on grid tiles, inside the store's read.

// The item's name and, when it has one, its picture from the item pictures.
void showOnTile(TRuimteAppUI& tile, const Ruimte& ruimte, const PictureList* itemPictures);
void showOnTile(TRuimteAppUI& tile, const Apparaat& apparaat, const PictureList* itemPictures);
// No name, no picture.
void clearTile(TRuimteAppUI& tile);

// The rooms in use in the store in use, and the appliances in use of `room`.
int roomsInUse();
int appliancesInUse(int room);
// Fills a grid's tiles from position `first` on with the rooms, or the
// appliances of `room`, of the store in use: the items in use with their
// name and picture, the other tiles empty.
void fillRoomTiles(TRuimteAppUIHandler& grid, int first);
void fillApplianceTiles(TRuimteAppUIHandler& grid, int room, int first);
