/*
 * Works out the sizes and factors for showing a picture small, and reduces it as its rows arrive.
 * fittedSize and reductionFactor are plain calculations. ReducingCanvas keeps rows exactly when
 * the factor is 1. Otherwise it adds each row's channels into per-block sums, and take turns those
 * sums into means, counting rows never set as the fill colour. Rows go to setRow, and then take is
 * called once, which moves the picture out.
 */
#include "PictureReduction.h"

#include "Rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>

PictureSize fittedSize(PictureSize picture, PictureSize box)
{
    const double hr = picture.height / double(box.height);
    const double wr = picture.width / double(box.width);
    // The larger ratio decides. A 400 x 100 picture in a 130 x 80 box gives hr 1.25 and wr about
    // 3.08, so the result is 130 wide and 32.5 rounds to 32 high.
    if (hr > wr)
        return {roundHalfEven(picture.width / hr), box.height};
    return {box.width, roundHalfEven(picture.height / wr)};
}

namespace {

constexpr int anyFactor = std::numeric_limits<int>::max();

// The largest k with ceil(length / k) >= least: length > k * (least - 1).
// A side that needs at most 1 allows any factor.
int factorFor(int length, int least)
{
    if (least <= 1)
        return anyFactor;
    // For example, length 1000 with least 80 gives 999 / 79 = 12: ceil(1000 / 12) = 84 is at least
    // 80, but ceil(1000 / 13) = 77 is not. The max with 1 covers a length below least.
    return std::max((length - 1) / (least - 1), 1);
}

int ceilDiv(int a, int b)
{
    return (a + b - 1) / b;
}

} // namespace

int reductionFactor(PictureSize picture, PictureSize atLeast)
{
    const int factor = std::min(factorFor(picture.width, atLeast.width), factorFor(picture.height, atLeast.height));
    // When neither side needs more than 1, the picture may shrink to one pixel: the factor is its
    // longer side, and at least 1 for empty sizes.
    return factor == anyFactor ? std::max({picture.width, picture.height, 1}) : factor;
}

ReducingCanvas::ReducingCanvas(PictureSize size, int factor, int bitDepth, Colour fill)
    : _size(size)
    , _factor(std::max(factor, 1))
    , _fill(fill)
{
    if (_factor == 1) {
        // Filled first, so rows never set keep the fill colour.
        _exact = Picture(size.width, size.height, bitDepth, fill);
        return;
    }
    // Checks the size against the limits; the reduced picture is made now.
    _exact = Picture(ceilDiv(size.width, _factor), ceilDiv(size.height, _factor), bitDepth);
    _columns = _exact.width();
    // Three 64-bit sums per block, red, green and blue, all starting at zero.
    _sums.assign(static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_exact.height()) * 3, 0);
    _rowsSet.assign(static_cast<std::size_t>(_exact.height()), 0);
}

void ReducingCanvas::setRow(int y, const Colour* pixels)
{
    // Rows outside the picture are ignored and not counted.
    if (y < 0 || y >= _size.height)
        return;
    if (_factor == 1) {
        std::copy_n(pixels, _size.width, _exact.row(y));
        return;
    }
    const int band = y / _factor;
    // Counts the rows set per band, so take knows how many rows to fill.
    ++_rowsSet[static_cast<std::size_t>(band)];
    std::uint64_t* sum = _sums.data() + static_cast<std::size_t>(band) * static_cast<std::size_t>(_columns) * 3;
    for (int x = 0; x < _size.width; ++x) {
        std::uint64_t* block = sum + static_cast<std::size_t>(x / _factor) * 3;
        block[0] += static_cast<std::uint64_t>(redOf(pixels[x]));
        block[1] += static_cast<std::uint64_t>(greenOf(pixels[x]));
        block[2] += static_cast<std::uint64_t>(blueOf(pixels[x]));
    }
}

Picture ReducingCanvas::take()
{
    if (_factor == 1)
        return std::move(_exact);
    const int fillChannels[3] = {redOf(_fill), greenOf(_fill), blueOf(_fill)};
    for (int band = 0; band < _exact.height(); ++band) {
        // The last band may be short: with height 700 and factor 12, band 58 covers only 700 - 696
        // = 4 rows; columns are handled the same way.
        const int rows = std::min(_factor, _size.height - band * _factor);
        const int unsetRows = rows - _rowsSet[static_cast<std::size_t>(band)];
        Colour* out = _exact.row(band);
        for (int column = 0; column < _columns; ++column) {
            const int columns = std::min(_factor, _size.width - column * _factor);
            const std::uint64_t* sum =
                _sums.data() + (static_cast<std::size_t>(band) * static_cast<std::size_t>(_columns) + column) * 3;
            int channels[3];
            for (int c = 0; c < 3; ++c) {
                // Each unset row adds the fill colour once per column of the block, so the mean is
                // taken over the block's full area.
                const double total = double(sum[c]) + double(unsetRows) * columns * fillChannels[c];
                channels[c] = roundHalfEven(total / (double(rows) * columns));
            }
            out[column] = rgb(channels[0], channels[1], channels[2]);
        }
    }
    return std::move(_exact);
}
