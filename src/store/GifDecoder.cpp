/*
 * Decodes only the first picture of a GIF held in memory, using giflib's record-by-record reader.
 * decode opens the bytes through readFromMemory and walks the records in file order. Extension
 * records only update the transparent index, through readExtension. The first image descriptor
 * goes to readImage, which checks the sizes and the colour map, reads the picture line by line
 * onto white rows and hands each row to a ReducingCanvas. Every failure throws PictureError
 * through fail or failGiflib, and GifHandle closes giflib's state on each exit, including throws.
 */
#include "GifDecoder.h"

#include "PictureError.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <gif_lib.h>

// giflib's DGifSlurp allocates every frame at its stated size before reading
// a byte of it, so a few bytes could ask for gigabytes; the record-by-record
// reader below checks the sizes first and reads only the first picture, a
// line at a time; told a box, it keeps the picture only as large as the fit
// into it needs (ReducingCanvas), so the stated size does not decide the
// memory taken.

namespace {

// Every screen row is filled with this before a picture line is copied in, so uncovered areas and
// transparent pixels end up white.
constexpr Colour white = 0xFFFFFF;

// Every error of this decoder ends here, so each message starts with the same phrase followed by
// the reason.
[[noreturn]] void fail(const QString& why)
{
    throw PictureError(QStringLiteral("Not a readable GIF file: %1").arg(why).toStdString());
}

// Shows giflib's own text for the code, or the bare number when GifErrorString has none.
[[noreturn]] void failGiflib(int error)
{
    const char* text = GifErrorString(error);
    fail(text ? QString::fromLatin1(text) : QStringLiteral("error %1").arg(error));
}

// Handed to giflib as UserData, so each readFromMemory call continues where the previous one
// stopped.
struct MemoryReader {
    QByteArrayView data;
    qsizetype position = 0;
};

// giflib's input callback returns how many bytes it gave. With 10 bytes left and length 256 it
// gives 10, and then 0. A negative length or remainder is clamped to 0.
int readFromMemory(GifFileType* gif, GifByteType* buffer, int length)
{
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    const qsizetype count = std::clamp<qsizetype>(reader->data.size() - reader->position, 0, std::max(length, 0));
    std::copy_n(reader->data.data() + reader->position, count, reinterpret_cast<char*>(buffer));
    reader->position += count;
    return static_cast<int>(count);
}

// The error from closing is ignored: by then the result is either built or a PictureError is
// already on its way.
struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// The product is taken in 64 bits, so two sides at the limit cannot overflow before they are
// compared with maxPicturePixels.
bool sizeAllowed(std::int64_t width, std::int64_t height)
{
    return width > 0 && height > 0 && width <= maxPictureSide && height <= maxPictureSide &&
        width * height <= maxPicturePixels;
}

// Skips an extension, keeping the transparent index of a graphics control block.
void readExtension(GifFileType* gif, int& transparentIndex)
{
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
        failGiflib(gif->Error);
    // block[0] is the block's length; only a control block of 4 data bytes is parsed. A later
    // control block overwrites the index an earlier one set.
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] == 4) {
        GraphicsControlBlock control;
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
            transparentIndex = control.TransparentColor;
    }
    // The remaining sub-blocks must be consumed too, or the next record type would be read from
    // inside this extension; giflib sets block to null after the last one.
    while (block) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
            failGiflib(gif->Error);
    }
}

DecodedPicture readImage(GifFileType* gif, int transparentIndex, const PictureSize* box)
{
    if (DGifGetImageDesc(gif) == GIF_ERROR)
        failGiflib(gif->Error);
    const GifImageDesc& image = gif->Image;
    // Negative offsets are refused, so every canvas coordinate built below starts at 0.
    if (!sizeAllowed(image.Width, image.Height) || image.Left < 0 || image.Top < 0)
        fail(QStringLiteral("its picture of %1 x %2 is empty or too large").arg(image.Width).arg(image.Height));
    // A local map takes the place of the screen's global map for this picture.
    const ColorMapObject* colours = image.ColorMap ? image.ColorMap : gif->SColorMap;
    if (!colours || !colours->Colors || colours->ColorCount <= 0 || colours->ColorCount > 256)
        fail(QStringLiteral("it has no usable colour map"));

    std::int64_t canvasWidth = gif->SWidth;
    std::int64_t canvasHeight = gif->SHeight;
    // A screen of no size takes the picture's extent: a 100 x 50 picture at left 10, top 5 gives a
    // 110 x 55 canvas.
    if (canvasWidth <= 0 || canvasHeight <= 0) {
        canvasWidth = std::int64_t(image.Left) + image.Width;
        canvasHeight = std::int64_t(image.Top) + image.Height;
    }
    // Checked as well, because the screen size comes straight from the header and the offsets can
    // make the extent larger than the picture.
    if (!sizeAllowed(canvasWidth, canvasHeight))
        fail(QStringLiteral("its screen of %1 x %2 is too large").arg(canvasWidth).arg(canvasHeight));
    const PictureSize stated {static_cast<int>(canvasWidth), static_cast<int>(canvasHeight)};
    // Without a box the factor is 1, which means full size; 8 is the result's bit depth.
    ReducingCanvas canvas(stated, box ? reductionFactor(stated, fittedSize(stated, *box)) : 1, 8, white);
    std::vector<Colour> canvasRow(static_cast<std::size_t>(stated.width));

    // Interlaced pictures arrive in four passes over the rows.
    static constexpr int passStart[] = {0, 4, 2, 1};
    static constexpr int passStep[] = {8, 8, 4, 2};
    // Interlaced rows come as 0, 8, 16…, then 4, 12…, then 2, 6, 10…, then 1, 3, 5…, so each row
    // is read exactly once, in the order the file stores them.
    const int passes = image.Interlace ? 4 : 1;
    std::vector<GifPixelType> line(static_cast<std::size_t>(image.Width));
    for (int pass = 0; pass < passes; ++pass) {
        const int start = image.Interlace ? passStart[pass] : 0;
        const int step = image.Interlace ? passStep[pass] : 1;
        for (int row = start; row < image.Height; row += step) {
            if (DGifGetLine(gif, line.data(), image.Width) == GIF_ERROR)
                failGiflib(gif->Error);
            std::fill(canvasRow.begin(), canvasRow.end(), white);
            for (int x = 0; x < image.Width; ++x) {
                const int index = line[static_cast<std::size_t>(x)];
                // Transparent pixels keep the white fill. An index beyond the map is refused
                // rather than read past Colors.
                if (index == transparentIndex)
                    continue;
                if (index >= colours->ColorCount)
                    fail(QStringLiteral("a pixel names colour %1 of a map of %2").arg(index).arg(colours->ColorCount));
                const std::int64_t canvasX = std::int64_t(image.Left) + x;
                // Pixels past the screen's right edge are dropped.
                if (canvasX < stated.width) {
                    const GifColorType& c = colours->Colors[index];
                    canvasRow[static_cast<std::size_t>(canvasX)] = rgb(c.Red, c.Green, c.Blue);
                }
            }
            // row counts within the picture; Top moves it to its place on the screen.
            canvas.setRow(image.Top + row, canvasRow.data());
        }
    }
    // stated keeps the full screen size, whatever reduction the canvas used.
    return {canvas.take(), stated};
}

DecodedPicture decode(QByteArrayView file, const PictureSize* box)
{
    MemoryReader reader {file};
    int error = 0;
    GifHandle gif(DGifOpen(&reader, readFromMemory, &error));
    if (!gif)
        failGiflib(error);
    int transparentIndex = NO_TRANSPARENT_COLOR;
    // Extensions before the first picture are consumed; the first image descriptor returns, so
    // later frames are never read.
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR)
            failGiflib(gif->Error);
        switch (type) {
        case EXTENSION_RECORD_TYPE: readExtension(gif.get(), transparentIndex); break;
        case IMAGE_DESC_RECORD_TYPE: return readImage(gif.get(), transparentIndex, box);
        // The trailer comes before any image descriptor.
        case TERMINATE_RECORD_TYPE: fail(QStringLiteral("it holds no picture"));
        default: fail(QStringLiteral("it holds an unknown record"));
        }
    }
}

} // namespace

// With a null box the picture is decoded at full size, and only the picture is kept.
Picture decodeGif(QByteArrayView file)
{
    return decode(file, nullptr).picture;
}

DecodedPicture decodeGif(QByteArrayView file, PictureSize box)
{
    return decode(file, &box);
}
