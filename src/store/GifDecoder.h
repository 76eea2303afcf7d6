#pragma once

#include "Picture.h"
#include "PictureReduction.h"

#include <QByteArrayView>

// Decodes the first picture of a GIF file onto a picture of the file's
// logical screen size (or, when the screen states no size, of the picture's
// extent). Screen areas the picture does not cover and its transparent
// pixels are white. Every size and colour map is checked before use; a file
// that cannot be read throws PictureError. The result has bit depth 8.
Picture decodeGif(QByteArrayView file);

// The same for a picture that will be fitted into `box`: the screen is kept
// reduced by the largest whole factor that still covers the fit, so a huge
// stated screen takes little memory. A screen that halving would make
// smaller than its fit is decoded exactly as by decodeGif(file).
DecodedPicture decodeGif(QByteArrayView file, PictureSize box);
