// ReadCustomPicture on files whose header states a huge picture, with or
// without the pixels to match: the memory a read takes at its peak stays
// small whatever the file states, and what is readable still comes out
// right.
#include "AllocationPeak.h"
#include "CustomPicture.h"
#include "PictureError.h"
#include "PictureReduction.h"
#include "TestFolder.h"
#include "TestPictures.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr Colour leftColour = rgb(200, 40, 40);
constexpr Colour rightColour = rgb(40, 60, 220);
constexpr Colour black = rgb(0, 0, 0);
constexpr Colour white = rgb(255, 255, 255);

// A 1-bit bitmap of flat halves, black then white, with all its pixels.
QByteArray oneBitHalvesBmp(int width, int height)
{
    const int stride = (width + 31) / 32 * 4;
    QByteArray file("BM", 2);
    const qint32 header[] = {14 + 40 + 8 + stride * height, 0, 14 + 40 + 8, 40, width, height};
    for (const qint32 value : header)
        appendLe32(file, value);
    appendLe32(file, 1 | 1 << 16); // one plane, one bit
    for (const qint32 value : {0, stride * height, 2835, 2835, 2, 0, 0x000000, 0xFFFFFF})
        appendLe32(file, value);
    QByteArray row(stride, '\0');
    for (int x = width / 2; x < width; ++x)
        row[x / 8] = static_cast<char>(static_cast<unsigned char>(row[x / 8]) | 0x80 >> (x % 8));
    for (int y = 0; y < height; ++y)
        file += row;
    return file;
}

QByteArray withLe16(QByteArray bytes, qsizetype at, int value)
{
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
    return bytes;
}

TEST(PictureMemory, AHugeStatedSizeTakesLittleMemoryAndReadablePicturesStayRight)
{
    // Beyond this a read holds memory that follows the stated size. The
    // largest case below, the 6 MB bitmap, is held whole as its file.
    constexpr std::int64_t bound = 24 << 20;

    const QByteArray smallJpeg = greyJpegFile(8, 8, 128);
    const QByteArray smallGif = gifFile(halves(8, 8, leftColour, rightColour));
    GifOptions hugeScreen;
    hugeScreen.screenWidth = 7000;
    hugeScreen.screenHeight = 7000;
    const qsizetype gifImage = smallGif.indexOf('\x2C', 13);
    ASSERT_GT(gifImage, 0);
    QByteArray hugeBmpHeader = bmpFile(halves(8, 8, leftColour, rightColour), 24);
    hugeBmpHeader.replace(18, 8, QByteArray(8, '\0'));
    hugeBmpHeader = withLe16(withLe16(hugeBmpHeader, 18, 7000), 22, 7000);

    struct Case {
        const char* what;
        const char* name;
        QByteArray file;
        std::optional<std::pair<Colour, Colour>> halves; // readable: its two colours
        int tolerance;
    };
    const Case cases[] = {
        {"baseline JPEG of 8 x 8 stating 7000 x 7000", "bomb.jpg", withStatedJpegSize(smallJpeg, 7000, 7000), {}, 0},
        {"progressive JPEG of 8 x 8 stating 7000 x 7000", "bomb-progressive.jpg",
            withStatedJpegSize(greyJpegFile(8, 8, 128, true), 7000, 7000), {}, 0},
        {"GIF frame of 8 x 8 stating 7000 x 7000", "bomb.gif",
            withLe16(withLe16(smallGif, gifImage + 5, 7000), gifImage + 7, 7000), {}, 0},
        {"GIF screen stating 65535 x 65535", "screen.gif", withLe16(withLe16(smallGif, 6, 65535), 8, 65535), {}, 0},
        {"bitmap of 8 x 8 stating 7000 x 7000", "bomb.bmp", hugeBmpHeader, {}, 0},
        {"JPEG of 6000 x 4000", "large.jpg", halvesJpegFile(6000, 4000, leftColour, rightColour),
            std::pair {leftColour, rightColour}, 8},
        {"progressive JPEG of 1600 x 1200", "large-progressive.jpg",
            halvesJpegFile(1600, 1200, leftColour, rightColour, true), std::pair {leftColour, rightColour}, 8},
        {"1-bit bitmap of 7000 x 7000", "large.bmp", oneBitHalvesBmp(7000, 7000), std::pair {black, white}, 0},
        {"GIF of 8 x 8 on a screen of 7000 x 7000", "screen-large.gif",
            gifFile(halves(8, 8, leftColour, rightColour), hugeScreen), std::pair {white, white}, 0},
    };
    TestFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = folder.file(c.name);
        writeFile(path, c.file);
        std::optional<Picture> result;
        std::string error;
        const std::int64_t peak = peakAllocationDuring([&] {
            try {
                result = ReadCustomPicture(path);
            } catch (const PictureError& e) {
                error = e.what();
            }
        });
        EXPECT_LT(peak, bound) << peak / 1024 << " kB at the peak";
        if (!c.halves) {
            EXPECT_FALSE(result) << "read although its pixels are not in the file";
            EXPECT_NE(error.find(path.toStdString()), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(result) << error;
        ASSERT_EQ(result->width(), 130);
        ASSERT_EQ(result->height(), 80);
        // Well inside each half, away from the split and the bands.
        for (const auto& [x, expected] : {std::pair {30, c.halves->first}, {100, c.halves->second}}) {
            const Colour got = result->pixel(x, 40);
            EXPECT_LE(std::max({std::abs(redOf(got) - redOf(expected)), std::abs(greenOf(got) - greenOf(expected)),
                          std::abs(blueOf(got) - blueOf(expected))}),
                c.tolerance)
                << "at " << x << ": " << std::hex << got;
        }
    }
}

TEST(PictureMemory, AProgressiveJpegBeyondTheCoefficientLimitIsRefusedSayingWhy)
{
    TestFolder folder;
    const QString path = folder.file("progressive.jpg");
    // 4:4:4 colour of 3000 x 3000: 3 x 375 x 375 blocks of 128 bytes, 54 MB.
    writeFile(path, withStatedJpegSize(halvesJpegFile(16, 16, leftColour, rightColour, true), 3000, 3000));
    try {
        ReadCustomPicture(path);
        ADD_FAILURE() << "read";
    } catch (const PictureError& e) {
        EXPECT_NE(std::string(e.what()).find("3000 x 3000 pixels in several scans (progressive) need 52 MB"),
            std::string::npos)
            << e.what();
    }
}

TEST(PictureReduction, TheFactorKeepsTheFitCoveredAndSmallPicturesWhole)
{
    struct Case {
        PictureSize picture;
        int factor;
    };
    const Case cases[] = {
        {{7000, 7000}, 88}, // fit 80 x 80: ceil(7000 / 88) = 80, ceil(7000 / 89) = 79
        {{260, 80}, 2}, // fit 130 x 40 exactly
        {{259, 80}, 2}, // halved 130 x 40, rounded up
        {{258, 80}, 1}, // halved 129 wide, narrower than its fit
        {{129, 80}, 1},
        {{32767, 2}, 254}, // fit 130 x 0: the height needs nothing
        {{1, 1}, 1},
    };
    const PictureSize box {130, 80};
    for (const Case& c : cases) {
        const int factor = reductionFactor(c.picture, fittedSize(c.picture, box));
        EXPECT_EQ(factor, c.factor) << c.picture.width << " x " << c.picture.height;
    }
}

TEST(PictureReduction, TheCanvasAveragesBlocksCountingUnsetRowsAsFill)
{
    const Colour fill = rgb(100, 100, 100);
    const auto grey = [](int v) { return rgb(v, v, v); };
    const Colour top[] = {grey(0), grey(10), grey(20), grey(30), grey(40)};
    const Colour bottom[] = {grey(50), grey(60), grey(70), grey(80), grey(90)};
    for (const int factor : {1, 2}) {
        ReducingCanvas canvas({5, 3}, factor, 8, fill); // row 1 is never set
        canvas.setRow(2, bottom);
        canvas.setRow(0, top);
        const Picture picture = canvas.take();
        EXPECT_EQ(picture.bitDepth(), 8);
        if (factor == 1) {
            ASSERT_EQ(picture.width(), 5);
            ASSERT_EQ(picture.height(), 3);
            for (int x = 0; x < 5; ++x) {
                EXPECT_EQ(picture.pixel(x, 0), top[x]);
                EXPECT_EQ(picture.pixel(x, 1), fill);
                EXPECT_EQ(picture.pixel(x, 2), bottom[x]);
            }
            continue;
        }
        ASSERT_EQ(picture.width(), 3);
        ASSERT_EQ(picture.height(), 2);
        // (0 + 10 + 100 + 100) / 4 = 52.5 and 62.5 round to even; the edge
        // blocks are one column or one row.
        const int expected[2][3] = {{52, 62, 70}, {55, 75, 90}};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(picture.pixel(x, y), grey(expected[y][x])) << x << "," << y;
    }
}

} // namespace
