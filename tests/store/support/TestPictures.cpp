/*
 * Builds picture files in memory for the tests from a Picture or from flat colours. JPEG goes
 * through encodeJpegRows, which asks for one row pointer per scan line; GIF goes through giflib's
 * encoder, which writes into a QByteArray via a callback; BMP is assembled byte by byte in
 * little-endian order. GIF and paletted BMP share paletteOf, which lists colours in the order they
 * first appear, and indexIn turns each pixel into its position in that list. Problems are reported
 * as gtest failures, not returned.
 */
#include "TestPictures.h"

#include "JpegEncoding.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>

namespace {

// Rows lie back to back: row y starts at y * width * components, e.g. byte 60 for row 2 of a
// 10-pixel RGB picture.
QByteArray compress(
    int width, int height, int components, J_COLOR_SPACE space, const std::vector<unsigned char>& samples)
{
    return encodeJpegRows(width, height, components, space, false,
        [&](int y) { return samples.data() + std::size_t(y) * std::size_t(width) * std::size_t(components); });
}

// The encoder's output callback: UserData is the QByteArray passed to EGifOpen, and returning
// length reports every byte as taken.
int appendToBuffer(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

std::vector<Colour> paletteOf(const Picture& picture)
{
    std::vector<Colour> palette;
    for (const Colour c : picture.pixels())
        if (std::find(palette.begin(), palette.end(), c) == palette.end())
            palette.push_back(c);
    return palette;
}

// Gives palette.size() for a colour not in the list; both callers pass pixels of the picture the
// palette was taken from.
int indexIn(const std::vector<Colour>& palette, Colour c)
{
    return static_cast<int>(std::find(palette.begin(), palette.end(), c) - palette.begin());
}

void put16(QByteArray& b, unsigned v)
{
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>(v >> 8 & 0xFF));
}

// Low half first, so 0x12345678 is written as 78 56 34 12.
void put32(QByteArray& b, quint32 v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

} // namespace

QByteArray jpegFile(const Picture& picture)
{
    std::vector<unsigned char> samples;
    for (const Colour c : picture.pixels())
        samples.insert(samples.end(),
            {static_cast<unsigned char>(redOf(c)), static_cast<unsigned char>(greenOf(c)),
                static_cast<unsigned char>(blueOf(c))});
    return compress(picture.width(), picture.height(), 3, JCS_RGB, samples);
}

QByteArray greyJpegFile(const Picture& picture)
{
    std::vector<unsigned char> samples;
    for (const Colour c : picture.pixels())
        samples.push_back(static_cast<unsigned char>(redOf(c)));
    return compress(picture.width(), picture.height(), 1, JCS_GRAYSCALE, samples);
}

QByteArray cmykJpegFile(int width, int height, const unsigned char (&cmyk)[4])
{
    std::vector<unsigned char> samples;
    for (int i = 0; i < width * height; ++i)
        samples.insert(samples.end(), cmyk, cmyk + 4);
    return compress(width, height, 4, JCS_CMYK, samples);
}

QByteArray halvesJpegFile(int width, int height, Colour left, Colour right, bool progressive)
{
    // One row serves every line because both halves are flat, so memory grows with the width only.
    std::vector<unsigned char> row;
    for (int x = 0; x < width; ++x) {
        const Colour c = x < width / 2 ? left : right;
        row.insert(row.end(),
            {static_cast<unsigned char>(redOf(c)), static_cast<unsigned char>(greenOf(c)),
                static_cast<unsigned char>(blueOf(c))});
    }
    return encodeJpegRows(width, height, 3, JCS_RGB, progressive, [&](int) { return row.data(); });
}

QByteArray greyJpegFile(int width, int height, int grey, bool progressive)
{
    const std::vector<unsigned char> row(static_cast<std::size_t>(width), static_cast<unsigned char>(grey));
    return encodeJpegRows(width, height, 1, JCS_GRAYSCALE, progressive, [&](int) { return row.data(); });
}

QByteArray withStatedJpegSize(QByteArray jpeg, int width, int height)
{
    // Without a frame header the test fails and the file comes back unchanged.
    std::optional<QByteArray> restated = restatedJpegSize(jpeg, width, height);
    if (!restated)
        ADD_FAILURE() << "no frame header";
    return restated.value_or(jpeg);
}

QByteArray gifFile(const Picture& picture, const GifOptions& options)
{
    const std::vector<Colour> palette = paletteOf(picture);
    EXPECT_LE(palette.size(), 256u);
    // Smallest colour-map depth holding the palette, at least 1: two colours give 1, three or four
    // give 2, five give 3. Unused map entries stay zero.
    int bits = 1;
    while ((1u << bits) < palette.size())
        ++bits;
    std::vector<GifColorType> colours(std::size_t(1) << bits);
    for (std::size_t i = 0; i < palette.size(); ++i)
        colours[i] = {static_cast<GifByteType>(redOf(palette[i])), static_cast<GifByteType>(greenOf(palette[i])),
            static_cast<GifByteType>(blueOf(palette[i]))};
    ColorMapObject* map = GifMakeMapObject(1 << bits, colours.data());

    QByteArray out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendToBuffer, &error);
    EXPECT_NE(gif, nullptr);
    // GIF89a is needed for the graphics control extension written below.
    EGifSetGifVersion(gif, true);
    const int screenWidth = options.screenWidth ? options.screenWidth : picture.width();
    const int screenHeight = options.screenHeight ? options.screenHeight : picture.height();
    // The one map goes either global or local, depending on the option; the other slot gets
    // nullptr.
    EGifPutScreenDesc(gif, screenWidth, screenHeight, bits, 0, options.localColourMap ? nullptr : map);
    if (options.transparentIndex >= 0) {
        GraphicsControlBlock control {};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.DelayTime = 0;
        control.TransparentColor = options.transparentIndex;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension);
    }
    EGifPutImageDesc(gif, options.left, options.top, picture.width(), picture.height(), options.interlaced,
        options.localColourMap ? map : nullptr);
    std::vector<GifPixelType> line(static_cast<std::size_t>(picture.width()));
    auto putRow = [&](int y) {
        for (int x = 0; x < picture.width(); ++x)
            line[static_cast<std::size_t>(x)] = static_cast<GifPixelType>(indexIn(palette, picture.pixel(x, y)));
        EXPECT_EQ(EGifPutLine(gif, line.data(), picture.width()), GIF_OK);
    };
    if (options.interlaced) {
        // The four interlace passes in the order the file stores them, and EGifPutLine takes rows
        // in that order; a height of 5 writes rows 0, 4, 2, 1, 3.
        for (const auto& [start, step] : {std::pair {0, 8}, {4, 8}, {2, 4}, {1, 2}})
            for (int y = start; y < picture.height(); y += step)
                putRow(y);
    } else {
        for (int y = 0; y < picture.height(); ++y)
            putRow(y);
    }
    EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
    GifFreeMapObject(map);
    return out;
}

QByteArray bmpFile(const Picture& picture, int bits, bool topDown)
{
    // Only paletted depths collect colours; for 16, 24 and 32 bits the palette is empty, and the
    // check bounds it by 1 << 0.
    const std::vector<Colour> palette = bits <= 8 ? paletteOf(picture) : std::vector<Colour>();
    EXPECT_LE(palette.size(), std::size_t(1) << (bits <= 8 ? bits : 0)) << "too many colours for " << bits << " bits";
    // Rows are padded to 4 bytes: width 5 at 24 bits needs 15 bytes and gets 16; width 3 at 1 bit
    // gets 4.
    const quint32 stride = (quint32(picture.width()) * quint32(bits) + 31) / 32 * 4;
    // The 14-byte file header, the 40-byte info header, then 4 bytes per palette entry.
    const quint32 offset = 14 + 40 + quint32(palette.size()) * 4;
    QByteArray b;
    b.append("BM", 2);
    put32(b, offset + stride * quint32(picture.height()));
    put32(b, 0);
    put32(b, offset);
    put32(b, 40);
    put32(b, quint32(picture.width()));
    // A negative height marks a top-down bitmap; the cast keeps its two's-complement bits.
    put32(b, quint32(topDown ? -picture.height() : picture.height()));
    put16(b, 1);
    put16(b, unsigned(bits));
    // Then come: no compression, the pixel data's size, 2835 pixels per metre each way, the
    // colours used, and 0 important colours (meaning all).
    put32(b, 0);
    put32(b, stride * quint32(picture.height()));
    put32(b, 2835);
    put32(b, 2835);
    put32(b, quint32(palette.size()));
    put32(b, 0);
    for (const Colour c : palette)
        put32(b, quint32(blueOf(c)) | quint32(greenOf(c)) << 8 | quint32(redOf(c)) << 16);
    for (int i = 0; i < picture.height(); ++i) {
        // Bottom-up files store the picture's last row first.
        const int y = topDown ? i : picture.height() - 1 - i;
        QByteArray row(static_cast<qsizetype>(stride), '\0');
        for (int x = 0; x < picture.width(); ++x) {
            const Colour c = picture.pixel(x, y);
            if (bits <= 8) {
                // Indices fill each byte from its high bits: at 4 bits, x = 2 lands in byte 1
                // shifted by 4, and x = 3 lands in byte 1 shifted by 0.
                const int bitOffset = x * bits;
                row[bitOffset / 8] = static_cast<char>(
                    static_cast<unsigned char>(row[bitOffset / 8]) | indexIn(palette, c) << (8 - bits - bitOffset % 8));
            } else if (bits == 16) {
                // 5-5-5 with the top bit clear, keeping each channel's high five bits, e.g. red
                // 255 becomes 31 << 10.
                const unsigned v =
                    unsigned(redOf(c) >> 3) << 10 | unsigned(greenOf(c) >> 3) << 5 | unsigned(blueOf(c) >> 3);
                row[x * 2] = static_cast<char>(v & 0xFF);
                row[x * 2 + 1] = static_cast<char>(v >> 8);
            } else {
                // 24 and 32 bits store blue, green, red per pixel, 3 or 4 bytes apart.
                const int at = x * bits / 8;
                row[at] = static_cast<char>(blueOf(c));
                row[at + 1] = static_cast<char>(greenOf(c));
                row[at + 2] = static_cast<char>(redOf(c));
                if (bits == 32)
                    row[at + 3] = '\x7F'; // alpha, ignored
            }
        }
        b.append(row);
    }
    return b;
}

Picture halves(int width, int height, Colour left, Colour right)
{
    // Starts all right, then paints the columns below width / 2; an odd width gives the right half
    // the extra column, so width 5 has 2 left and 3 right.
    Picture picture(width, height, 24, right);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x)
            picture.setPixel(x, y, left);
    return picture;
}

void writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    // A failed ASSERT returns from this helper only; the calling test goes on unless it checks for
    // fatal failures.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(contents), contents.size());
}
