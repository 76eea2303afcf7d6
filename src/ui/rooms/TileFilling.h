#pragma once

#include "Picture.h"
#include "Records.h"

class PictureList;
class TRuimteAppUI;

// Showing rooms and appliances on grid tiles, inside the store's read.

// The item's name and, when it has one, its picture from the item pictures.
void showOnTile(TRuimteAppUI& tile, const Ruimte& ruimte, const PictureList* itemPictures);
void showOnTile(TRuimteAppUI& tile, const Apparaat& apparaat, const PictureList* itemPictures);
// No name, no picture.
void clearTile(TRuimteAppUI& tile);
