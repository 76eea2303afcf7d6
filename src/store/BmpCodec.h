#pragma once

#include "Picture.h"
#include "PictureReduction.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Windows bitmap files. The reader takes uncompressed (BI_RGB) files of 1, 4,
// 8 (with palette), 16, 24 and 32 bits per pixel and BI_BITFIELDS files of 16
// and 32 bits, bottom-up or top-down, with any of the usual info headers
// (40, 52, 56, 108 or 124 bytes); the alpha of 32-bit files is ignored.
// Every header field, size and offset is checked against the file's length;
// a file it cannot read throws PictureError. Nothing is allocated for the
// pixels before the file is known to hold them all.
Picture decodeBmp(QByteArrayView file);
// The same for a picture that will be fitted into `box`: kept reduced by the
// largest whole factor that still covers the fit (a 1-bit file would
// otherwise take 32 times its size). A picture that halving would make
// smaller than its fit is decoded exactly as by decodeBmp(file).
DecodedPicture decodeBmp(QByteArrayView file, PictureSize box);

// A 24-bit bottom-up BI_RGB file at 96 dots per inch; the mask is not kept.
QByteArray encodeBmp(const Picture& picture);
// Writes encodeBmp's bytes; throws StoreIoError naming the file.
void writeBmpFile(const QString& path, const Picture& picture);
