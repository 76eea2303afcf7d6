#pragma once

#include "Picture.h"

#include <QByteArray>

class PictureList;
class TLoadSave;

// Changing the pictures of rooms, appliances and catalogues in the store.
// They work on the store they are handed: call them inside the store's
// write (or, for reading, read) together with the rest of the edit. Pictures
// are 130 x 80; any other size, or an index outside 0..15, throws
// PictureError, as does a store without StorePictureLists.

enum class Catalogue { Ruimte, Apparaat };

// The four lists by name. Screens name the list they show and look it up in
// the store in use each time: a re-created store has lists of its own.
enum class PictureListId { RuimteCatalogue, ApparaatCatalogue, RuimteItems, ApparaatItems };
// The list in `store`; null when the store keeps no StorePictureLists.
const PictureList* pictureList(const TLoadSave& store, PictureListId id);
// A copy of entry `position` (a null picture when there is none).
Picture pictureListEntry(const TLoadSave& store, PictureListId id, int position);
// The number of entries (0 without picture lists).
int pictureListCount(const TLoadSave& store, PictureListId id);

// The room's picture, stored without mask: appended to usedRuimteimages and
// the room's Afbeelding set to its index when the room has none (-1, or an
// index that is not in the list, which is then not reused), else its entry
// is overwritten. The list never shrinks.
void giveRuimtePicture(TLoadSave& store, int room, const Picture& picture);

// The appliance's picture, made 24-bit with transparent colour
// Bitmap24UnusedIndex and a mask of that colour, appended to usedAppimages
// or overwriting the appliance's entry as for rooms.
void giveApparaatPicture(TLoadSave& store, int room, int app, const Picture& picture);

// A custom picture in place of catalogue entry `position`: made 24-bit, with
// transparent colour Bitmap24UnusedIndex and a mask of that colour. The
// catalogue keeps its length; a position outside it throws PictureError.
void setCatalogueCustomPicture(TLoadSave& store, Catalogue catalogue, int position, const Picture& picture);

// A picture received for an appliance (ReadCustomPicture's result) in place
// of its entry in usedAppimages, masked with the picture's own transparent
// colour. False, changing nothing, when the appliance has no picture number;
// throws PictureError when that number is not in the list.
bool setApparaatCustomPicture(TLoadSave& store, int room, int app, const Picture& customPicture);

// The appliance's entry of usedAppimages; throws PictureError when the
// appliance has no picture in the list.
Picture apparaatPicture(const TLoadSave& store, int room, int app);
// The same as a 24-bit BMP file's bytes.
QByteArray apparaatPictureBmp(const TLoadSave& store, int room, int app);
