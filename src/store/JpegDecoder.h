#pragma once

#include "Picture.h"
#include "PictureReduction.h"

#include <QByteArrayView>

// Decodes a JPEG file (greyscale, colour or CMYK, baseline or progressive)
// into a 24-bit picture. A damaged or truncated file, one whose stated size
// is beyond the picture limits, or one of several scans whose coefficients
// would take more than 48 MB, throws PictureError; libjpeg never gets to end
// the program.
Picture decodeJpeg(QByteArrayView file);

// The same for a picture that will be fitted into `box`: libjpeg decodes it
// at 1/2, 1/4 or 1/8 where that still covers the fit, and the rows are
// reduced further on the way (ReducingCanvas) while they still cover it, so
// the memory taken does not follow the stated size. A picture that even 1/2
// would make smaller than its fit is decoded exactly as by decodeJpeg(file).
DecodedPicture decodeJpeg(QByteArrayView file, PictureSize box);
